/*
 * Holds install-attribution state in one process-wide tracker: a start flag set only when both
 * keys are given, the sendable advertising identifier, a count of measured sessions and the
 * actions tracked.
 */
#include "services/InstallAttributionTracker.h"

#include "platform/Log.h"
#include "services/KPAdvertisingInfo.h"

namespace zel {

InstallAttributionTracker& InstallAttributionTracker::sharedTracker() {
    static InstallAttributionTracker tracker;
    return tracker;
}

void InstallAttributionTracker::initWithAdvertiser(const std::string& advertiserId, const std::string& conversionKey) {
    if (advertiserId.empty() || conversionKey.empty()) {
        plat::logInfo("attribution tracker: no keys in the settings, not started");
        return;
    }
    started_ = true;
    plat::logInfo("attribution tracker: started");
}

void InstallAttributionTracker::setAdvertisingInfo(const KPAdvertisingInfo& info) {
    // Replaces any earlier identifier, so a later call with tracking off clears it.
    identifier_ = info.sendableIdentifier();
    plat::logInfo("attribution tracker: advertising identifier {}", identifier_ ? "given" : "withheld");
}

void InstallAttributionTracker::measureSession() {
    // Sessions before a successful start are not counted, while actions below are recorded either
    // way.
    if (started_) ++sessions_;
}

void InstallAttributionTracker::trackAction(const std::string& action) {
    plat::logDebug("attribution: action \"{}\"", action);
    actions_.push_back(action);
}

}  // namespace zel
