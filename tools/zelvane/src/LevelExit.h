#pragma once
// Where a finished level goes: through the loading scene to the map. The gameplay scene lies
// below the map's layer, so the programs that play levels tell it.
#include "app/KPLoadingScene.h"
#include "game/KivoGameDirector.h"

namespace zelvane {

inline void installLevelExit() {
    zel::KivoGameDirector::setExitSceneBuilder(
        [] { return zel::KPLoadingScene::sceneWithTargetScene(zel::KPLoadingScene::kTargetMap); });
}

}  // namespace zelvane
