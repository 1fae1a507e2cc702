#include "ui/KPSprite.h"

#include "ui/KPPositionHelper.h"

namespace zel {

// Makes a sprite whose active place is the screen centre and whose inactive place is just below
// the bottom, and puts it at the active place.
std::shared_ptr<KPSprite> KPSprite::create() {
    auto sprite = std::make_shared<KPSprite>();
    sprite->init();
    return sprite;
}

void KPSprite::init() {
    activePosition_ = KPPositionHelper::getCenterPoint();
    inactivePosition_ = KPPositionHelper::getInactivePosition(kScreenSideBelowBottom, *this);
    placeToActivePosition();
}

}  // namespace zel
