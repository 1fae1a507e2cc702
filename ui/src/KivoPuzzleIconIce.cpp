/*
 * Makes a square icon, 36 points a side on phone and 72 on iPad, with the glass tile sprite
 * centred in it.
 */
#include "ui/KivoPuzzleIconIce.h"

#include "model/KPDeviceHelper.h"

namespace zel {
namespace {
constexpr float kPhoneSide = 36.0f;
}  // namespace

std::shared_ptr<KivoPuzzleIconIce> KivoPuzzleIconIce::iconWithIceIcon() {
    const float side = KPDeviceHelper::isiPad() ? kPhoneSide * 2.0f : kPhoneSide;
    auto icon = std::make_shared<KivoPuzzleIconIce>();
    icon->setContentSize({side, side});
    auto glass = fw::Sprite::create("glassTileIcon.png");
    // Centring at half the side puts the sprite at (18, 18) on phone and (36, 36) on iPad.
    glass->setPosition(side / 2.0f, side / 2.0f);
    icon->addChild(glass);
    return icon;
}

}  // namespace zel
