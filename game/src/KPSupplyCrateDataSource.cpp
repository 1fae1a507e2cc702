/*
 * Builds one information tile for a supply crate, chosen by its index among all supply crates. The
 * tile is a white card with the crate's spinner picture at half scale, its name, and its tutorial
 * message, centred and stacked from top to bottom. A bad index gives an error log and no tile.
 */
#include "game/KPSupplyCrateDataSource.h"

#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/Sprite.h"
#include "DeviceSized.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "platform/Log.h"
#include "ui/KPColor.h"
#include "ui/KPSpriteFrames.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

constexpr fw::Size kTileSize{300.0f, 160.0f};
constexpr fw::Size kTileSizeIpad{600.0f, 280.0f};
constexpr float kFontSize = 14.0f;
constexpr float kPictureRise = 40.0f;
constexpr float kDescriptionDrop = 24.0f;
constexpr float kPictureScale = 0.5f;

}  // namespace

std::shared_ptr<KPSupplyCrateDataSource> KPSupplyCrateDataSource::initSupplyCrateDataNodeAtIndex(int index) {
    auto tile = std::make_shared<KPSupplyCrateDataSource>();
    tile->powerups_ = KivoPuzzlePowerUpsManager::sharedManager().getAllSupplyCrates();
    // Indexes outside the crate list return null, so callers must check the result.
    if (index < 0 || index >= static_cast<int>(tile->powerups_.size())) {
        plat::logError("crates: no supply crate at index {}", index);
        return nullptr;
    }
    tile->build(index);
    return tile;
}

void KPSupplyCrateDataSource::build(int index) {
    isIpad_ = KPDeviceHelper::isiPad();
    const auto& crate = *powerups_[static_cast<std::size_t>(index)];
    crateType_ = crate.powerUpType();
    // The tile size depends only on whether the device is an iPad, while the font and offsets
    // below go through deviceSized.
    const fw::Size size = isIpad_ ? kTileSizeIpad : kTileSize;
    const float f = detail::deviceSized(kFontSize);
    setContentSize(size);
    setAnchorPoint({0.0f, 0.0f});

    auto ground = fw::LayerColor::create({255, 255, 255});
    ground->setContentSize(size);
    addChild(ground);

    const float w = size.width;
    const float h = size.height;
    auto picture = fw::Sprite::createWithSpriteFrame(spriteFrameNamed(crate.spinerImageName().value_or("")));
    picture->setScale(kPictureScale);
    // Where deviceSized returns its input unchanged on a 300×160 tile, the picture sits at y 80 +
    // 40 − 14 = 106, the name at 66, and the description at 80 − 24 − 14 = 42.
    picture->setPosition(w / 2, h / 2 + detail::deviceSized(kPictureRise) - f);
    addChild(picture);

    const auto& grey = KPThemeManager::sharedManager().currentTheme()->hudDarkGrey;
    auto name = fw::Label::create(crate.info(), kNameFont, f);
    tintNode(*name, grey);
    name->setPosition(w / 2, h / 2 - f);
    addChild(name);

    auto description = fw::Label::create(crate.tutorialBottomMessage().value_or(""), kDescriptionFont, f);
    description->setHorizontalAlignment(fw::TextAlignment::Center);
    tintNode(*description, grey);
    description->setPosition(w / 2, h / 2 - detail::deviceSized(kDescriptionDrop) - f);
    addChild(description);
}

}  // namespace zel
