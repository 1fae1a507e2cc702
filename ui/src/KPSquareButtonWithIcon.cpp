/*
 * Builds a button whose background is a rounded-rectangle texture tinted with the default theme's
 * red, with an icon sprite centred on it.
 */
#include "ui/KPSquareButtonWithIcon.h"

#include "fw/Sprite.h"
#include "fw/SpriteFrame.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPThemeManager.h"

namespace zel {

std::shared_ptr<KPSquareButtonWithIcon> KPSquareButtonWithIcon::squareButtonContentSize(fw::Size size,
                                                                                        const std::string& iconName) {
    // Zero radius and no corners give square corners.
    return roundedSquareButtonContentSize(size, 0.0f, 0u, iconName);
}

std::shared_ptr<KPSquareButtonWithIcon> KPSquareButtonWithIcon::roundedSquareButtonContentSize(
    fw::Size size, float radius, unsigned corners, const std::string& iconName) {
    auto button = std::make_shared<KPSquareButtonWithIcon>();
    button->initWithSize(size, radius, corners, iconName);
    return button;
}

void KPSquareButtonWithIcon::initWithSize(fw::Size size, float radius, unsigned corners, const std::string& iconName) {
    auto frame = fw::SpriteFrame::create(KPPolyTexture::makeRoundedRectOfSize(size, radius, 0.0f, corners));
    fw::Button::initWithTitle("", frame);
    // The red is read from the default theme, so it does not follow world switches.
    setBackgroundToColor(themeColorOrWhite(KPThemeManager::sharedManager().defaultTheme()->dotRedColor));
    icon_ = fw::Sprite::create(iconName);
    icon_->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(icon_);
    setContentSize(size);
}

void KPSquareButtonWithIcon::setBackgroundToColor(fw::Color4F color) {
    setBackgroundColor(color, State::Normal);
    const fw::Color4F toward = themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->backgroundColor);
    // The highlighted state mixes the colour toward the current theme's background by the shared
    // highlight mix, so it does follow the current world.
    setBackgroundColor(mixColor(color, toward, kIconButtonHighlightMix), State::Highlighted);
}

}  // namespace zel
