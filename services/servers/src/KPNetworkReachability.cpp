/*
 * Keeps the reachability flag in a function-local static that starts false and changes only
 * through setInternetReachable.
 */
#include "services/KPNetworkReachability.h"

namespace zel {
namespace {

bool& reachableFlag() {
    static bool reachable = false;
    return reachable;
}

}  // namespace

bool KPNetworkReachability::isInternetReachable() { return reachableFlag(); }

void KPNetworkReachability::setInternetReachable(bool reachable) { reachableFlag() = reachable; }

}  // namespace zel
