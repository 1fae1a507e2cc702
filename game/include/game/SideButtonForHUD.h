#pragma once
// The square end piece of the top bar, in four kinds: the menu button, the lives counter, the
// level's limiter (moves or seconds left, "∞" on a fixed board) and the bomb counter.
//
// S by S (50 points, 100 on an iPad) with anchor (0, 0) and its children around its origin, its
// visual centre. The tappable part is `bgButton`, a plain framework button whose target the owner
// of the bar sets; the number sits over a small word, both centred.
#include <memory>

#include "ui/KPSprite.h"

namespace fw {
class Button;
class Label;
class Sprite;
}  // namespace fw

namespace zel {

class KivoPuzzle;

class SideButtonForHUD : public KPSprite {
public:
    static constexpr const char* kShapeName = "sideButtonShape.png";
    static constexpr const char* kMenuIconName = "menuIcon.png";
    static constexpr const char* kNumberFont = "GothamBook";
    static constexpr const char* kWordFont = "GothamMedium";

    static std::shared_ptr<SideButtonForHUD> sideButtonWithMenuButton();
    // The local player's lives over "LIVES".
    static std::shared_ptr<SideButtonForHUD> sideButtonWithLifeLimiter();
    // "1" over "BOMB".
    static std::shared_ptr<SideButtonForHUD> sideButtonWithBomb();
    // The level's limiter ("∞" on a fixed board) over "TIME" on a timed level, else "MOVES".
    static std::shared_ptr<SideButtonForHUD> sideButtonWithGameLimiterWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);

    // S by S, anchor (0, 0).
    void init() override;

    // The number in the default theme's red; it stays red until unhighlightNumber.
    void highlightNumber();
    // The number back in the current theme's dark label grey.
    void unhighlightNumber();

    const std::shared_ptr<fw::Button>& bgButton() const { return bgButton_; }
    const std::shared_ptr<fw::Label>& limiterNumberLabel() const { return limiterNumberLabel_; }
    const std::shared_ptr<fw::Label>& limiterTypeLabel() const { return limiterTypeLabel_; }
    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::shared_ptr<fw::Sprite>& menuIcon() const { return menuIcon_; }

private:
    static std::shared_ptr<SideButtonForHUD> create();
    void addBackground();
    // The number over the localized word.
    void addNumber(const std::string& number, const std::string& word);

    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<fw::Sprite> menuIcon_;
    std::shared_ptr<fw::Button> bgButton_;
    std::shared_ptr<fw::Label> limiterTypeLabel_;
    std::shared_ptr<fw::Label> limiterNumberLabel_;
};

}  // namespace zel
