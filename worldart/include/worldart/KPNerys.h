#pragma once
// The character Nerys (see KPCharacter): 42 frames of idle and of look.
#include <memory>

#include "worldart/KPCharacter.h"

namespace zel {

class KPNerys : public KPCharacter {
public:
    static constexpr int kMotionFrames = 42;
    static std::shared_ptr<KPNerys> create();
    static std::shared_ptr<KPNerys> createWithBlinkingAbilityOnly();
    KPNerys() : KPCharacter("Nerys", kMotionFrames) {}
};

}  // namespace zel
