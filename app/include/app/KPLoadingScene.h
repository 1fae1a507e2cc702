#pragma once
// The screen between home, map and a finished level: the logo, one random tip and a spinner on
// cream. On entry it purges the framework's caches; 0.3 s later it builds its target scene (code 1
// the map, 2 home) and changes to it, through white in 0.1 s, once 1.2 s have passed since the
// build began (at once when the build took longer). Any other code is a caller's fault: it is
// logged and home is built instead, so the player never stays on a dead screen.
//
// A plain framework scene, not a KPBaseScene: no fade-in of its own, the music left alone.
#include <functional>
#include <memory>
#include <string>

#include "fw/Scene.h"

namespace fw {
class Label;
}

namespace zel {

class KPLoadingSpinner;

class KPLoadingScene : public fw::Scene {
public:
    static constexpr int kTargetMap = 1;
    static constexpr int kTargetHome = 2;
    static constexpr double kBuildDelaySeconds = 0.3;
    static constexpr double kShortestShowSeconds = 1.2;
    static constexpr double kFadeSeconds = 0.1;
    static constexpr unsigned kBackgroundColour = 0xFEF2DC;
    static constexpr const char* kScreenName = "Loading Screen";
    static constexpr int kTipCount = 9;
    static constexpr int kNotificationsTip = 7;

    // Builds the scene of a target code (the map or home scene by default; tests put their own).
    using TargetBuilder = std::function<std::shared_ptr<fw::Scene>(int targetCode)>;

    static std::shared_ptr<KPLoadingScene> sceneWithTargetScene(int targetCode);
    explicit KPLoadingScene(int targetCode) : targetScene_(targetCode) {}

    // nullptr: the default builders.
    static void setTargetBuilder(TargetBuilder builder);

    // A localized tip; the anchor tip only from progress 12, the ice tip only from progress 37, the
    // notifications tip only where the side menu holds the notifications switch.
    static std::string getRandomTip();
    // The English text (the localisation key) of tip r (0..8), and whether it may be shown at
    // that progress (and on this system).
    static const char* tipText(int r);
    static bool isTipAllowed(int r, int progress);

    void onEnter() override;
    void transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next);

    int targetCode() const { return targetScene_; }
    const std::shared_ptr<fw::Scene>& actualTargetScene() const { return actualTargetScene_; }
    const std::shared_ptr<KPLoadingSpinner>& spinner() const { return spinner_; }
    const std::shared_ptr<fw::Label>& tipLabel() const { return tipLabel_; }

private:
    void init();
    void startHeadingToNextScene();
    // Builds the target scene; returns the seconds the build took on the process clock.
    double preloadScene();
    void getNextScene();
    void performAfterDelay(double seconds, void (KPLoadingScene::*step)());

    int targetScene_;
    std::shared_ptr<fw::Scene> actualTargetScene_;
    std::shared_ptr<KPLoadingSpinner> spinner_;
    std::shared_ptr<fw::Label> tipLabel_;
};

}  // namespace zel
