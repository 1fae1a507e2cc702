/*
 * A function-local static holds the info. setCurrent overwrites it, and references from current()
 * then see the new value.
 */
#include "services/KPAdvertisingInfo.h"

namespace zel {
namespace {

KPAdvertisingInfo& stored() {
    static KPAdvertisingInfo info;
    return info;
}

}  // namespace

const KPAdvertisingInfo& KPAdvertisingInfo::current() { return stored(); }

void KPAdvertisingInfo::setCurrent(KPAdvertisingInfo info) { stored() = std::move(info); }

}  // namespace zel
