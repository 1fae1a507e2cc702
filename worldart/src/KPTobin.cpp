/*
 * Factories that make a Tobin node and run either its full character setup or its blinking-only
 * setup.
 */
#include "worldart/KPTobin.h"

namespace zel {

std::shared_ptr<KPTobin> KPTobin::create() {
    auto node = std::make_shared<KPTobin>();
    node->initCharacter();
    return node;
}

std::shared_ptr<KPTobin> KPTobin::createWithBlinkingAbilityOnly() {
    auto node = std::make_shared<KPTobin>();
    node->initWithBlinkingAbilityOnly();
    return node;
}

}  // namespace zel
