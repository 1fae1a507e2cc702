#pragma once
// The crash reporter. No crash-reporting service is connected on the desktop: it is started with
// its key (never logged) and keeps the custom values ("Current Screen", "Level Number") it is
// given and the log lines written to it, for the service to be connected behind the same calls.
#include <map>
#include <string>
#include <vector>

namespace zel {

class CrashReporter {
public:
    static CrashReporter& sharedReporter();

    // An empty key leaves the reporter unstarted (logged).
    void startWithAPIKey(const std::string& apiKey);
    bool isStarted() const { return started_; }

    void setObjectValue(const std::string& value, const std::string& key);
    std::string valueForKey(const std::string& key) const;

    // A line of the log that goes with a crash report (also written to the program's log).
    void log(const std::string& line);
    const std::vector<std::string>& logLines() const { return logLines_; }
    // No log lines (tests).
    void resetLog() { logLines_.clear(); }

private:
    bool started_ = false;
    std::map<std::string, std::string> values_;
    std::vector<std::string> logLines_;
};

}  // namespace zel
