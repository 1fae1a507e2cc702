/*
 * Keeps crash-report context in one process-wide reporter. Starting only records a flag, and only
 * when a key is given. Custom values live in a map where the last write wins, and log lines are
 * kept in order and echoed to the program's log.
 */
#include "services/CrashReporter.h"

#include "platform/Log.h"

namespace zel {

CrashReporter& CrashReporter::sharedReporter() {
    static CrashReporter reporter;
    return reporter;
}

void CrashReporter::startWithAPIKey(const std::string& apiKey) {
    if (apiKey.empty()) {
        plat::logInfo("crash reporter: no key in the settings, not started");
        return;
    }
    started_ = true;
    plat::logInfo("crash reporter: started");
}

void CrashReporter::setObjectValue(const std::string& value, const std::string& key) { values_[key] = value; }

// A key never set reads as an empty string.
std::string CrashReporter::valueForKey(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

void CrashReporter::log(const std::string& line) {
    logLines_.push_back(line);
    plat::logInfo("crash reporter log: {}", line);
}

}  // namespace zel
