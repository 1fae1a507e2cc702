#pragma once
// A developer panel's column of three buttons (HUDwithDevMenu, HUDwithDevSaveLoadPuzzlesMenu): the
// panel makes them when it is built; the scene that shows it sets each button's action.
#include <memory>

#include "ui/HUD.h"

namespace zel {

class KPCallToActionButton;

class DevMenuHUD : public HUD {
public:
    const std::shared_ptr<KPCallToActionButton>& activeButton() const { return activeButton_; }
    void setActiveButton(std::shared_ptr<KPCallToActionButton> button) { activeButton_ = std::move(button); }
    const std::shared_ptr<KPCallToActionButton>& emailButton() const { return emailButton_; }
    void setEmailButton(std::shared_ptr<KPCallToActionButton> button) { emailButton_ = std::move(button); }
    const std::shared_ptr<KPCallToActionButton>& exitButton() const { return exitButton_; }
    void setExitButton(std::shared_ptr<KPCallToActionButton> button) { exitButton_ = std::move(button); }

private:
    std::shared_ptr<KPCallToActionButton> activeButton_;
    std::shared_ptr<KPCallToActionButton> emailButton_;
    std::shared_ptr<KPCallToActionButton> exitButton_;
};

}  // namespace zel
