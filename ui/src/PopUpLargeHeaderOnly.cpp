/*
 * Shows a header-only banner pop-up. makeBanner runs PopUp::init and sizes the panel: 268 wide and
 * 80 or 120 high on phone, doubled on iPad. It gives the panel a rounded light-grey background and
 * centre and above-top positions, then runs the builder to add a title, or a title with a
 * subtitle. The banner leaves by sliding off the bottom.
 */
#include "ui/PopUpLargeHeaderOnly.h"

#include "fw/Label.h"
#include "platform/Localization.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPRect.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"

namespace zel {
namespace {

constexpr float kWidth = 268.0f;
constexpr float kTitleOnlyHeight = 80.0f;
constexpr float kTitleAndSubtitleHeight = 120.0f;
constexpr float kRadius = 15.0f;
constexpr float kTitleFontSize = 26.0f;
constexpr float kSubtitleFontSize = 18.0f;
constexpr int kTitleSubtitlePadding = 25;
constexpr const char* kLightFont = "Gotham-XLight";
constexpr const char* kChineseTitleFont = "GothamBook";

template <class Build>
std::shared_ptr<PopUpLargeHeaderOnly> makeBanner(float phoneHeight, Build build) {
    auto popUp = std::make_shared<PopUpLargeHeaderOnly>();
    // The qualified call runs the base init, which sets the iPad flag read on the next line.
    popUp->PopUp::init();
    const float scale = popUp->isIpad() ? 2.0f : 1.0f;
    popUp->initWithWidth(kWidth * scale, phoneHeight * scale);
    build(*popUp);
    return popUp;
}

}  // namespace

std::string PopUpLargeHeaderOnly::titleFontName() {
    // Simplified Chinese gets the book-weight font; every other language gets the extra-light one.
    return plat::firstPreferredLanguage() == "zh-Hans" ? kChineseTitleFont : kLightFont;
}

std::shared_ptr<PopUpLargeHeaderOnly> PopUpLargeHeaderOnly::popUpWithTitle(const std::string& title) {
    // The lambda captures title by reference; it runs inside makeBanner while title is still in
    // scope.
    return makeBanner(kTitleOnlyHeight, [&](PopUpLargeHeaderOnly& popUp) { popUp.addTitle(title); });
}

std::shared_ptr<PopUpLargeHeaderOnly> PopUpLargeHeaderOnly::popUpWithTitle(const std::string& title,
                                                                           const std::string& subtitle) {
    return makeBanner(kTitleAndSubtitleHeight,
                      [&](PopUpLargeHeaderOnly& popUp) { popUp.addTitle(title, subtitle); });
}

void PopUpLargeHeaderOnly::initWithWidth(float width, float height) {
    setContentSize({width, height});
    setAnchorPoint({0.0f, 0.0f});
    addRoundedBackgroundOfSize({width, height}, sized(kRadius), kAllCorners,
                               themeColorOrWhite(themeMngr().currentTheme()->hudLightGrey));
    // The active and inactive positions are computed after the size is set, since they depend on
    // this node's size.
    setActivePosition(KPPositionHelper::getActivePosition(kScreenSideCenter, *this));
    setInactivePosition(KPPositionHelper::getInactivePosition(kScreenSideAboveTop, *this));
}

std::shared_ptr<fw::Label> PopUpLargeHeaderOnly::makeTitleLabel(const std::string& title) {
    auto label = fw::Label::create(title, titleFontName(), sized(kTitleFontSize));
    tintNode(*label, themeMngr().currentTheme()->labelDarkGrey);
    return label;
}

void PopUpLargeHeaderOnly::addTitle(const std::string& title) {
    titleLabel_ = makeTitleLabel(title);
    // A lone title is added at its default position, while the two-line variant aligns both
    // labels.
    addChild(titleLabel_);
}

void PopUpLargeHeaderOnly::addTitle(const std::string& title, const std::string& subtitle) {
    titleLabel_ = makeTitleLabel(title);
    subtitleLabel_ = fw::Label::create(subtitle, kLightFont, sized(kSubtitleFontSize));
    tintNode(*subtitleLabel_, themeMngr().currentTheme()->labelDarkGrey);
    // Stacks title then subtitle inside this node, with the padding passed through sized and
    // truncated to int.
    KPPositionHelper::verticallyAlignSpritesFromArray({titleLabel_, subtitleLabel_},
                                                      static_cast<int>(sized(kTitleSubtitlePadding)), *this);
}

void PopUpLargeHeaderOnly::transitionOffScreenWithDelay(float delay) {
    KPTransitionHelper::transitionOffScreenBottom(*this, delay);
    // The showing flag clears at once, before the slide finishes.
    setIsShowing(false);
}

}  // namespace zel
