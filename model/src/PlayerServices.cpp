/*
 * Holds one process-wide PlayerServices that setPlayerServices replaces. playerServices returns
 * it, or a shared default-built instance when none or nullptr is installed, so callers never get
 * null.
 */
#include "model/PlayerServices.h"

namespace zel {

namespace {

// A function-local static, built on first use whatever the order of static initialisation.
std::shared_ptr<PlayerServices>& installed() {
    static std::shared_ptr<PlayerServices> services;
    return services;
}

}  // namespace

void setPlayerServices(std::shared_ptr<PlayerServices> services) { installed() = std::move(services); }

std::shared_ptr<PlayerServices> playerServices() {
    static const auto none = std::make_shared<PlayerServices>();
    const auto& services = installed();
    return services ? services : none;
}

}  // namespace zel
