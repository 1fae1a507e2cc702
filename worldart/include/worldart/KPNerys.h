#pragma once
// The character Nerys (see KPCharacter).
#include <memory>

#include "worldart/KPCharacter.h"

namespace zel {

class KPNerys : public KPCharacter {
public:
    static std::shared_ptr<KPNerys> create();
    KPNerys() : KPCharacter("Nerys") {}
};

}  // namespace zel
