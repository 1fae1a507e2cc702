#pragma once
// The character Tobin (see KPCharacter): 48 frames of idle and of look.
#include <memory>

#include "worldart/KPCharacter.h"

namespace zel {

class KPTobin : public KPCharacter {
public:
    static constexpr int kMotionFrames = 48;
    static std::shared_ptr<KPTobin> create();
    static std::shared_ptr<KPTobin> createWithBlinkingAbilityOnly();
    KPTobin() : KPCharacter("Tobin", kMotionFrames) {}
};

}  // namespace zel
