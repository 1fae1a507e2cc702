#pragma once
// The install-attribution tracker. No attribution service is connected on the desktop: it is
// started with the advertiser id and conversion key (never logged), is told the advertising
// identifier only when tracking is allowed, and counts the sessions it measures.
#include <optional>
#include <string>
#include <vector>

namespace zel {

struct KPAdvertisingInfo;

class InstallAttributionTracker {
public:
    static InstallAttributionTracker& sharedTracker();

    // Either value empty leaves the tracker unstarted (logged).
    void initWithAdvertiser(const std::string& advertiserId, const std::string& conversionKey);
    bool isStarted() const { return started_; }
    // Keeps the identifier only when tracking is enabled.
    void setAdvertisingInfo(const KPAdvertisingInfo& info);
    bool hasAdvertisingIdentifier() const { return identifier_.has_value(); }
    void measureSession();
    int sessionsMeasured() const { return sessions_; }
    // An in-app action the tracker attributes ("Level 6 successfully completed").
    void trackAction(const std::string& action);
    const std::vector<std::string>& actionsTracked() const { return actions_; }

private:
    bool started_ = false;
    std::optional<std::string> identifier_;
    int sessions_ = 0;
    std::vector<std::string> actions_;
};

}  // namespace zel
