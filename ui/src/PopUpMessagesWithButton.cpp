/*
 * Builds a message pop-up in a fixed 232×162 rounded panel, sized for the device. It stacks a top
 * message, a call-to-action button and a bottom message vertically. init sets the size, background
 * and positions, and addTopLabel builds the content. Showing plays one of three warning sounds
 * picked at random, then runs the base PopUp transition; hiding slides the panel off the bottom.
 */
#include "ui/PopUpMessagesWithButton.h"

#include <cstdint>
#include <cstdio>

#include "fw/AudioEngine.h"
#include "fw/Label.h"
#include "platform/Random.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

constexpr fw::Size kSize{232.0f, 162.0f};
constexpr float kRadius = 10.0f;
constexpr float kTopFontSize = 14.0f;
constexpr float kBottomFontSize = 10.0f;
constexpr int kPadding = 20;
constexpr std::uint32_t kWarningSoundCount = 3;

}  // namespace

std::shared_ptr<PopUpMessagesWithButton> PopUpMessagesWithButton::popUpWithTopMessage(
    const std::string& topMessage, const std::string& bottomMessage, const std::string& buttonTitle) {
    return build<PopUpMessagesWithButton>(topMessage, bottomMessage, buttonTitle);
}

void PopUpMessagesWithButton::init() {
    PopUp::init();
    const fw::Size size{sized(kSize.width), sized(kSize.height)};
    setContentSize(size);
    setAnchorPoint({0.0f, 0.0f});
    // Sound is on by default.
    isSoundEnabled_ = true;
    addRoundedBackgroundOfSize(size, sized(kRadius), kAllCorners,
                               themeColorOrWhite(themeMngr().currentTheme()->hudLightGrey));
    setActivePosition(KPPositionHelper::getActivePosition(kScreenSideCenter, *this));
    setInactivePosition(KPPositionHelper::getInactivePosition(kScreenSideAboveTop, *this));
}

void PopUpMessagesWithButton::addTopLabel(const std::string& topMessage, const std::string& bottomMessage,
                                          const std::string& buttonTitle) {
    // Both messages share the theme's dark grey.
    const ThemeColor& grey = themeMngr().currentTheme()->labelDarkGrey;
    topMessageLabel_ = fw::Label::create(topMessage, "GothamBook", sized(kTopFontSize));
    tintNode(*topMessageLabel_, grey);
    activeButton_ = KPCallToActionButton::callToActionButtonWithTitle(buttonTitle);
    bottomeMessageLabel_ = fw::Label::create(bottomMessage, "GothamMedium", sized(kBottomFontSize));
    tintNode(*bottomeMessageLabel_, grey);
    // The stacking order is top label, button, bottom label, spaced by the sized padding of 20.
    KPPositionHelper::verticallyAlignSpritesFromArray({topMessageLabel_, activeButton_, bottomeMessageLabel_},
                                                      static_cast<int>(sized(kPadding)), *this);
}

void PopUpMessagesWithButton::transitionOnScreenWithDelay(float delay) {
    // The panel jumps to its inactive position before the base transition runs.
    placeToInactivePosition();
    if (isSoundEnabled_) {
        char file[32];
        // Not the seeded sequence: a sound must not shift what the board draws next.
        const auto pick = static_cast<int>(plat::arc4random() % kWarningSoundCount) + 1;
        std::snprintf(file, sizeof file, kWarningSoundFormat, pick);
        fw::audioEngine().playEffect(file);
    }
    PopUp::transitionOnScreenWithDelay(delay);
}

void PopUpMessagesWithButton::transitionOffScreenWithDelay(float delay) {
    KPTransitionHelper::transitionOffScreenBottom(*this, delay);
    // The showing flag clears at once, before the slide ends.
    setIsShowing(false);
}

}  // namespace zel
