#pragma once
// The round button of one level on the world map: a ring with a cream disc, the level's global
// number, up to three stars above and the player's medal below. The map content places it, sets
// its target and its state (locked, unlocked, current); the button reads the player's stars and
// medal itself, hides while it is far off screen (on every map-scrolled notification) and plays
// the unlock animation when the player's pin reaches it.
//
// The node is named by the level's global index ("%ld"); the stars are "mapitem_star1".."3" and
// the medal "medalWithRibbon". Lengths are phone / iPad (× 2.4), font sizes × 2 on iPad.
#include <memory>
#include <optional>
#include <string>

#include "platform/ObserverToken.h"
#include "ui/KPBaseButton.h"

namespace fw {
class Sprite;
}

namespace zel {

class KivoPuzzle;

class KPMapItemButton : public KPBaseButton {
public:
    static constexpr unsigned kRingRed = 0xF35268;
    static constexpr unsigned kGrey = 0xA2A6A7;
    static constexpr unsigned kNumberDark = 0x3F3F61;
    static constexpr unsigned kDiscCream = 0xFAF5D8;
    static constexpr unsigned kStarInk = 0x2F2F58;
    static constexpr const char* kFontName = "GothamMedium";
    static constexpr const char* kStarImage = "mapitem_star.png";
    static constexpr const char* kMedalName = "medalWithRibbon";

    static std::shared_ptr<KPMapItemButton> mapItemButtonWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle);

    void showAsLocked();
    void showAsUnlocked();
    // Also sets the larger number size, which the other two states leave as it is.
    void showAsCurrentProgress();
    bool isCurProgress() const { return isCurProgress_; }

    // Replace the star sprites and the medal by the local player's current ones for the level.
    void updateStars();
    void updateMedal();
    // An overlay in the locked look turns into the unlocked look after `delay` and removes itself
    // (delay + 1.0 s in all).
    void unlockAnimationWithDelay(float delay);

    // The off-screen test.
    void mapScrolled();

    // Where the level's number is drawn, in the parent's coordinates, at the larger size of the
    // current level (the size the number keeps once the button has been current): what a pin on
    // the map must leave clear.
    fw::Rect numberExtent() const;

    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::shared_ptr<fw::Sprite>& innerCircle() const { return innerCircle_; }
    static std::string starName(int star) { return "mapitem_star" + std::to_string(star); }

private:
    void setToDefaultColors();
    void addStars(int count);
    void removeStars();

    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<fw::Sprite> innerCircle_;
    bool isCurProgress_ = false;
    // The number's size at the current level's font size, once measured.
    mutable std::optional<fw::Size> largerNumberSize_;
    plat::ObserverToken scrolledObserver_;
};

}  // namespace zel
