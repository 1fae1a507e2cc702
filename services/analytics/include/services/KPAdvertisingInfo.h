#pragma once
// The platform's advertising identifier and whether the user lets it be used for tracking. The
// desktop has neither: no identifier, tracking limited. The identifier is never logged.
#include <optional>
#include <string>

namespace zel {

struct KPAdvertisingInfo {
    std::optional<std::string> identifier;
    bool trackingEnabled = false;

    // The identifier only when tracking is allowed: nothing else may be sent.
    std::optional<std::string> sendableIdentifier() const {
        return trackingEnabled ? identifier : std::nullopt;
    }

    static const KPAdvertisingInfo& current();
    // What the platform reports (tests, or a platform that has one).
    static void setCurrent(KPAdvertisingInfo info);
};

}  // namespace zel
