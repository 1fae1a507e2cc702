/*
 * Builds the call-to-action button: a green rounded background with a white title. Phone sizes are
 * doubled on iPad. Colours come from the default theme and fall back to white when missing. The
 * two-line form reuses the single-title setup with an empty title, then adds its own title and
 * subtitle labels at 65% and 35% of the button's height.
 */
#include "ui/KPCallToActionButton.h"

#include "fw/Label.h"
#include "fw/SpriteFrame.h"
#include "model/KPDeviceHelper.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {
constexpr float kPhoneFontSize = 14.0f;
constexpr fw::Size kPhoneBackground{180.0f, 36.0f};
constexpr float kTitleHeightShare = 0.65f;
constexpr float kSubtitleHeightShare = 0.35f;
}  // namespace

std::shared_ptr<KPCallToActionButton> KPCallToActionButton::create() { return std::make_shared<KPCallToActionButton>(); }

std::shared_ptr<KPCallToActionButton> KPCallToActionButton::callToActionButtonWithTitle(const std::string& title) {
    // On iPad both the font and the background are doubled: 28 pt on 360×72, against 14 pt on
    // 180×36 on phone.
    const float scale = KPDeviceHelper::isiPad() ? 2.0f : 1.0f;
    auto button = create();
    button->initWithTitle(title, kDefaultFont, kPhoneFontSize * scale, kPhoneBackground * scale);
    return button;
}

void KPCallToActionButton::initWithTitle(const std::string& title, std::shared_ptr<fw::SpriteFrame> frame) {
    fw::Button::initWithTitle(paddedTitle(title), std::move(frame));
}

void KPCallToActionButton::initWithTitle(const std::string& title, const std::string& fontName, float fontSize,
                                         fw::Size backgroundSize) {
    auto frame = fw::SpriteFrame::create(KPPolyTexture::makeButtonBackgroundOfSize(backgroundSize));
    fw::Button::initWithTitle(paddedTitle(title), frame);
    setTitleFont(fontName, fontSize);
    const KPTheme& theme = *KPThemeManager::sharedManager().defaultTheme();
    // The default theme is used rather than the current one, so the button looks the same under
    // any theme.
    const fw::Color4F green = themeColorOrWhite(theme.dotGreenColor);
    setBackgroundColor(green, State::Normal);
    // The highlighted background is the green mixed kHighlightMix of the way toward the theme
    // background.
    setBackgroundColor(mixColor(green, themeColorOrWhite(theme.backgroundColor), kHighlightMix),
                       State::Highlighted);
    const fw::Color4F white = themeColorOrWhite(theme.labelWhiteColor);
    // The title stays white when highlighted.
    setTitleColor(white, State::Normal);
    setTitleColor(white, State::Highlighted);
}

void KPCallToActionButton::initWithTitle(const std::string& title, const std::string& titleFontName,
                                         float titleFontSize, const std::string& subtitle,
                                         const std::string& subtitleFontName, float subtitleFontSize,
                                         fw::Size backgroundSize) {
    // The background and colours come from the single-title form with an empty title. The real
    // title and subtitle are added as separate labels.
    initWithTitle("", titleFontName, titleFontSize, backgroundSize);
    // The labels take the current theme's white, unlike the background, which uses default-theme
    // colours.
    const ThemeColor& white = KPThemeManager::sharedManager().currentTheme()->labelWhiteColor;
    const fw::Size size = contentSize();
    auto titleLabel = fw::Label::create(title, titleFontName, titleFontSize);
    tintNode(*titleLabel, white);
    // With a 36-high content size, the title sits at y=23.4 and the subtitle at y=12.6, both
    // centred horizontally.
    titleLabel->setPosition(size.width * 0.5f, size.height * kTitleHeightShare);
    addChild(titleLabel);
    auto subtitleLabel = fw::Label::create(subtitle, subtitleFontName, subtitleFontSize);
    tintNode(*subtitleLabel, white);
    subtitleLabel->setPosition(size.width * 0.5f, size.height * kSubtitleHeightShare);
    addChild(subtitleLabel);
}

}  // namespace zel
