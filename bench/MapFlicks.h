#pragma once
// A finger flicking the map upward the way the traverse benchmark defines it: down at three
// quarters of the screen's height, 800 points down in 0.2 s, up; again every 0.25 s, on the scene's
// own frame steps. Flicks that come while the map loads (it takes no touches then) are lost, as a
// player's are. The map window test flicks the same way.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "fw/Director.h"
#include "fw/Scene.h"
#include "fw/TouchDispatcher.h"
#include "ui/KPPositionHelper.h"

namespace zelbench {

inline constexpr double kFlickPeriod = 0.25;  // a flick begins every 0.25 s
inline constexpr double kFlickSeconds = 0.2;  // and moves the finger 800 points in 0.2 s
inline constexpr float kFlickPoints = 800.0f;

// Schedules the finger on `scene` (under `key`, touch `touchId`); it stops with the scene.
inline void flickUpward(const std::shared_ptr<fw::Scene>& scene, const std::string& key, int touchId) {
    struct Finger {
        double clock = 0.0;
        bool down = false;
    };
    auto finger = std::make_shared<Finger>();
    scene->schedule(key, [finger, touchId](double dt) {
        fw::TouchDispatcher& touches = fw::Director::shared().touchDispatcher();
        const float x = zel::KPPositionHelper::getScreenWidth() * 0.04f;
        const float top = zel::KPPositionHelper::getScreenHeight() * 0.75f;
        const double before = finger->clock;
        finger->clock += dt;
        if (std::floor(before / kFlickPeriod) != std::floor(finger->clock / kFlickPeriod)) {
            if (finger->down) touches.touchEnded(touchId, {x, top - kFlickPoints});
            touches.touchBegan(touchId, {x, top});
            finger->down = true;
            return;
        }
        if (!finger->down) return;
        const double moved = std::min(std::fmod(finger->clock, kFlickPeriod) / kFlickSeconds, 1.0);
        const fw::Vec2 at{x, top - kFlickPoints * static_cast<float>(moved)};
        touches.touchMoved(touchId, at);
        if (moved >= 1.0) {
            touches.touchEnded(touchId, at);
            finger->down = false;
        }
    });
}

}  // namespace zelbench
