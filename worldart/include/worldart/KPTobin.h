#pragma once
// The character Tobin (see KPCharacter).
#include <memory>

#include "worldart/KPCharacter.h"

namespace zel {

class KPTobin : public KPCharacter {
public:
    static std::shared_ptr<KPTobin> create();
    KPTobin() : KPCharacter("Tobin") {}
};

}  // namespace zel
