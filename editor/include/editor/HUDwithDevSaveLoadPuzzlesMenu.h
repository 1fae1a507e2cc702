#pragma once
// The developer panel over the map: "Add Puzzles", "Email Puzzles", "Exit" (titles through the
// localized-string lookup), a column of three call-to-action buttons (green, purple, red) on a
// slate panel (#89909A) of HUDwithDevMenu's geometry. Unlike the base panel it always slides at
// once, whatever delay it is given. The scene that shows it sets each button's action.
#include <memory>

#include "ui/HUD.h"

namespace zel {

class KPCallToActionButton;

class HUDwithDevSaveLoadPuzzlesMenu : public HUD {
public:
    static constexpr fw::Color3B kBackgroundColour{137, 144, 154};

    // A new, fully built panel in no scene; it enters a scene at its inactive position.
    static std::shared_ptr<HUDwithDevSaveLoadPuzzlesMenu> create();

    // Both slide with no delay.
    void transitionOnScreenWithDelay(float delay) override;
    void transitionOffScreenWithDelay(float delay) override;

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
