#pragma once
// The hearts of the lives bars: small, big, and the big broken one of a lost life.
#include <memory>

#include "ui/KPIcon.h"

namespace zel {

class KPIconHeart : public KPIcon {
public:
    static std::shared_ptr<KPIconHeart> iconWithSmallHeart() { return plainIcon<KPIconHeart>("smallHeart.png"); }
    static std::shared_ptr<KPIconHeart> iconWithBigHeart() { return plainIcon<KPIconHeart>("bigHeart.png"); }
    static std::shared_ptr<KPIconHeart> iconWithBigBrokenHeart() {
        return plainIcon<KPIconHeart>("bigBrokenHeart.png");
    }
};

}  // namespace zel
