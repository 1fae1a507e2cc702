#pragma once
// Where a finished level goes: through the loading scene to the map. The gameplay scene lies
// below the map's layer, so the programs that play levels tell it. A tutorial pack with no scene
// to hand over to goes the same way.
#include "app/KPLoadingScene.h"
#include "game/KivoGameDirector.h"
#include "game/KivoTutorialDirector.h"

namespace zelvane {

inline void installLevelExit() {
    zel::KivoGameDirector::setExitSceneBuilder(
        [] { return zel::KPLoadingScene::sceneWithTargetScene(zel::KPLoadingScene::kTargetMap); });
    zel::KivoTutorialDirector::setFallbackSceneBuilder(
        [] { return zel::KPLoadingScene::sceneWithTargetScene(zel::KPLoadingScene::kTargetMap); });
}

}  // namespace zelvane
