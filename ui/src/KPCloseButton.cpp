/*
 * Builds an untitled button from a cached image, with the enlarged finger hit area and the current
 * theme's dark grey behind its normal and selected states.
 */
#include "ui/KPCloseButton.h"

#include "fw/SpriteFrame.h"
#include "fw/TextureCache.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"

namespace zel {

std::shared_ptr<KPCloseButton> KPCloseButton::closeButton() {
    auto button = std::make_shared<KPCloseButton>();
    button->fw::Button::initWithTitle("", fw::SpriteFrame::create(fw::TextureCache::shared().addImage(kImageName)));
    button->setIsFatFingerEffectNeeded(true);
    const fw::Color4F grey = themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->hudDarkGrey);
    button->setBackgroundColor(grey, State::Normal);
    button->setBackgroundColor(grey, State::Selected);
    return button;
}

}  // namespace zel
