/*
 * Builds a node holding a sprite of a rectangle texture and colours it by tinting that sprite,
 * from 0–255 components, a colour or a theme dot index.
 */
#include "ui/KPRect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Log.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

std::uint8_t toByte(float unit) {
    // Clamps to 0..1 and rounds, so 0.5 gives 128 and 1.2 gives 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

std::shared_ptr<KPRect> KPRect::kpRect(fw::Size size, float strokeWeight) {
    auto rect = std::make_shared<KPRect>();
    rect->setContentSize(size);
    auto sprite = fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize(size, strokeWeight));
    const fw::Size spriteSize = sprite->contentSize();
    // Offset by half the sprite's own size, which for a stroked rect includes the stroke on both
    // sides.
    sprite->setPosition(spriteSize.width / 2.0f, spriteSize.height / 2.0f);
    rect->addChild(sprite);
    rect->rectSprite_ = std::move(sprite);
    return rect;
}

void KPRect::setColorToRed(float red, float green, float blue) {
    setColorToRGBA({red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f});
}

void KPRect::setColorToRGBA(fw::Color4F color) {
    rectColor_ = color;
    // The tint carries the colour; the opacity of the sprite is its own.
    if (rectSprite_) rectSprite_->setColor({toByte(color.r), toByte(color.g), toByte(color.b)});
}

void KPRect::setToColorIndex(int colorIndex) {
    // The index is stored even when the theme has no colour for it.
    colorIndex_ = colorIndex;
    if (const auto color = KPThemeManager::sharedManager().getDotColorViaIndex(colorIndex)) {
        setColorToRGBA(*color);
    } else {
        plat::logWarning("KPRect: dot colour index {} has no theme colour; the colour stays as it was", colorIndex);
    }
}

}  // namespace zel
