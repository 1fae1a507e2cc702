#pragma once
// The green banner that tells of a newer version of the game: it waits just above the screen,
// slides down 3.0 s after the map shows it, and goes back up and out of the scene after either of
// its buttons. "Update" also opens the game's store page. Built at most once per run of the
// process (the map keeps that flag, ServerConfigManager::hasShownNewVersionMessage).
//
// Screen width by 165 points (330 on an iPad), anchor (0, 0), children around its origin.
#include <memory>

#include "ui/HUD.h"

namespace fw {
class Button;
class Label;
}

namespace zel {

class KPCallToActionButton;

class HUDWithUpdateAvailableInfo : public HUD {
public:
    static constexpr float kPhoneHeight = 165.0f;
    static constexpr double kShowDelay = 3.0;

    static std::shared_ptr<HUDWithUpdateAvailableInfo> create();

    void init() override;

    void okButtonTapped(fw::Button& button);
    void nopeButtonTapped(fw::Button& button);
    // Stops any slide, then after the delay goes up to the hidden position (1.5 s, elastic) and
    // removes itself from its parent.
    void transitionOffScreenWithDelay(float delay) override;

    const std::shared_ptr<fw::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<fw::Label>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<KPCallToActionButton>& okBtn() const { return okBtn_; }
    const std::shared_ptr<KPCallToActionButton>& nopeBtn() const { return nopeBtn_; }

private:
    std::shared_ptr<KPCallToActionButton> makeButton(const std::string& title, fw::Vec2 position);

    std::shared_ptr<fw::Label> titleLabel_;
    std::shared_ptr<fw::Label> subtitleLabel_;
    std::shared_ptr<KPCallToActionButton> okBtn_;
    std::shared_ptr<KPCallToActionButton> nopeBtn_;
};

}  // namespace zel
