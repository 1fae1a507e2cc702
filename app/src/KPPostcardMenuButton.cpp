/*
 * Makes a postcard button that shows the postcard's thumbnail, or a disabled "?" tile when there
 * is no postcard or it has no thumbnail name. Each path initialises the base button once, and
 * postcard_ is left set only on the thumbnail path.
 */
#include "app/KPPostcardMenuButton.h"

#include "fw/SpriteFrame.h"
#include "fw/TextureCache.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePostcard.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPThemeManager.h"

namespace zel {

std::shared_ptr<KPPostcardMenuButton> KPPostcardMenuButton::buttonWithPostcard(
    std::shared_ptr<KivoPuzzlePostcard> postcard) {
    auto button = std::make_shared<KPPostcardMenuButton>();
    if (postcard) {
        button->initWithPostcard(std::move(postcard));
    } else {
        button->initLocked();
    }
    return button;
}

void KPPostcardMenuButton::initWithPostcard(std::shared_ptr<KivoPuzzlePostcard> postcard) {
    // An empty thumbnail name also falls back to the locked tile, so no image is ever loaded from
    // an empty path.
    if (!postcard || postcard->thumbnailName().empty()) {
        initLocked();
        return;
    }
    fw::Button::initWithTitle("", fw::SpriteFrame::create(fw::TextureCache::shared().addImage(postcard->thumbnailName())));
    postcard_ = std::move(postcard);
}

void KPPostcardMenuButton::initLocked() {
    const bool pad = KPDeviceHelper::isiPad();
    // The locked tile is a square, 90 points on a phone and 180 on an iPad.
    const float side = pad ? 180.0f : 90.0f;
    fw::Button::initWithTitle("?", fw::SpriteFrame::create(KPPolyTexture::makeRectOfSize({side, side}, 0.0f)));
    setTitleFont("GothamMedium", pad ? 60.0f : 30.0f);
    setTitleColor(themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->hudDarkGrey), State::Disabled);
    // The same opacity in all four states keeps the locked tile from changing look in any state.
    for (State state : {State::Normal, State::Highlighted, State::Disabled, State::Selected}) {
        setBackgroundOpacity(kLockedOpacity, state);
    }
    setEnabled(false);
    // A locked button never holds a postcard, even when initWithPostcard fell back here.
    postcard_.reset();
}

}  // namespace zel
