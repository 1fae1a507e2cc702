#pragma once
// What every tappable control of the game shares: background colours per state derived from one
// colour, a click sound on every touch, a 0.3 s lock after each touch against double taps, and an
// optional permanently enlarged touch area (70 points on every side) for small targets.
//
// Buttons of this family are made only through their own factories or initialisers: the
// framework button's factories return none here.
#include <memory>
#include <optional>
#include <string>

#include "fw/Button.h"

namespace zel {

class KPBaseButton : public fw::Button {
public:
    static constexpr double kTouchLockSeconds = 0.3;
    static constexpr float kFatFingerExpansion = 70.0f;  // points on every side
    static constexpr const char* kDefaultClickSound = "buttonClick.caf";
    // Share of the way the highlighted background moves towards the highlight colour.
    static constexpr float kHighlightMix = 0.25f;

    static std::shared_ptr<fw::Button> buttonWithTitle(const std::string&) { return nullptr; }
    static std::shared_ptr<fw::Button> buttonWithTitle(const std::string&, const std::string&, float) { return nullptr; }
    static std::shared_ptr<fw::Button> buttonWithTitle(const std::string&, std::shared_ptr<fw::SpriteFrame>) {
        return nullptr;
    }
    static std::shared_ptr<fw::Button> buttonWithTitle(const std::string&, std::shared_ptr<fw::SpriteFrame>,
                                                       std::shared_ptr<fw::SpriteFrame>,
                                                       std::shared_ptr<fw::SpriteFrame>) {
        return nullptr;
    }

    // Normal background `color`; highlighted the same moved a quarter towards the current theme's
    // background colour, or towards `highlight`.
    void setToColor(fw::Color4F color);
    void setToColor(fw::Color4F color, fw::Color4F highlight);
    void setToColor(fw::Color4F color, fw::Color4F highlight, fw::Color4F selected);

    // The normal title colour; on a white button the pressed title turns the default theme's dark
    // grey, so it stays readable on the lighter pressed background.
    void setColor(fw::Color3B color) override;
    using fw::Button::setColor;

    // Once true, the touch area is 70 points larger on every side for good.
    void setIsFatFingerEffectNeeded(bool needed);
    bool isFatFingerEffectNeeded() const { return isFatFingerEffectNeeded_; }

    // Takes no new touches for `seconds` (the touch in progress still completes).
    void lockButtonForTime(double seconds);
    void unlockUserInteraction();

    // Every touch entry locks the button, plays the click (disabled buttons too), and, on an
    // enabled button, highlights it without growing the touch area while held.
    void touchEntered(const fw::Touch& touch) override;

    const std::optional<std::string>& soundForClickURL() const { return soundForClickURL_; }
    void setSoundForClickURL(std::optional<std::string> sound) { soundForClickURL_ = std::move(sound); }

private:
    std::optional<std::string> soundForClickURL_;
    bool isFatFingerEffectNeeded_ = false;
};

}  // namespace zel
