/*
 * Two factories. Each builds a shared node first and then runs the matching KPCharacter setup,
 * full or blink-only.
 */
#include "worldart/KPNerys.h"

namespace zel {

std::shared_ptr<KPNerys> KPNerys::create() {
    auto node = std::make_shared<KPNerys>();
    node->initCharacter();
    return node;
}

std::shared_ptr<KPNerys> KPNerys::createWithBlinkingAbilityOnly() {
    auto node = std::make_shared<KPNerys>();
    node->initWithBlinkingAbilityOnly();
    return node;
}

}  // namespace zel
