#pragma once
// The analytics names of the screens, decided by the class of the running scene: the map, the
// gameplay scene and the tutorial name their own screens; the home and loading scenes have fixed
// names; any other scene (a transition between two scenes included) is "Unknown". The analytics
// layer lies below the scenes, so the program installs this as its source at start-up.
#include "services/LocalyticsEventsManager.h"

namespace fw {
class Scene;
}

namespace zel {

// The screen of `scene` (nullptr: no scene yet), with the level when it is the gameplay scene.
LocalyticsEventsManager::RunningScreen analyticsScreenOfScene(const fw::Scene* scene);

// Makes the director's running scene the analytics layer's source of screen names.
void installAnalyticsScreens();

}  // namespace zel
