/*
 * Maps the running scene to the screen name that analytics events are tagged with, and adds the
 * puzzle index for a gameplay scene. installAnalyticsScreens gives the events manager a callback
 * that reads the director's running scene each time it is called, so the name follows scene
 * changes without any scene reporting itself.
 */
#include "app/AnalyticsScreens.h"

#include "app/KPHomeScene.h"
#include "app/KPLoadingScene.h"
#include "app/KPMapScene.h"
#include "fw/Director.h"
#include "game/KivoGameDirector.h"
#include "game/KivoTutorialDirector.h"
#include "model/KivoPuzzle.h"

namespace zel {

// Scene types are tried in order. A null scene or an unmatched type gives an empty RunningScreen.
// A gameplay scene without a puzzle gives its screen name with no index.
LocalyticsEventsManager::RunningScreen analyticsScreenOfScene(const fw::Scene* scene) {
    if (const auto* map = dynamic_cast<const KPMapScene*>(scene)) return {map->getCurrentScene(), std::nullopt};
    if (dynamic_cast<const KPHomeScene*>(scene)) return {"Home Screen", std::nullopt};
    if (const auto* tutorial = dynamic_cast<const KivoTutorialDirector*>(scene)) {
        return {tutorial->getCurrentScreen(), std::nullopt};
    }
    if (const auto* game = dynamic_cast<const KivoGameDirector*>(scene)) {
        const auto& puzzle = game->puzzle();
        return {game->getCurrentScreen(), puzzle ? std::optional<int>(puzzle->puzzleIndex()) : std::nullopt};
    }
    if (dynamic_cast<const KPLoadingScene*>(scene)) return {"Loading Screen", std::nullopt};
    return {};
}

void installAnalyticsScreens() {
    LocalyticsEventsManager::setRunningScreenSource(
        [] { return analyticsScreenOfScene(fw::Director::shared().runningScene().get()); });
}

}  // namespace zel
