#pragma once
// Game Center. There is no Game Center on the desktop: achievements are kept as reported, so a
// lower or repeated report of a completed one is not sent again, and each report is one log line.
#include <map>
#include <string>
#include <vector>

namespace zel {

class GCManager {
public:
    static GCManager& sharedManager();

    // Signs the local player in; without Game Center nobody is signed in (logged).
    void authenticateLocalUser();
    bool isLocalPlayerAuthenticated() const { return false; }
    // The platform's achievements screen; none on the desktop (counted and logged).
    void showAchievementsViewController();
    int achievementsScreensShown() const { return achievementsScreensShown_; }

    void submitAchievement(const std::string& achievementId, double percentComplete);
    // Queues an achievement to be submitted later, unless it is already queued or earned (reported
    // at 100 %).
    void addPendingAchievementWithId(const std::string& achievementId);
    const std::vector<std::string>& pendingAchievements() const { return pending_; }
    // Reports every queued achievement as completed and empties the queue.
    void submitPendingAchievements();

    // The highest percentage reported per achievement id.
    const std::map<std::string, double>& reportedAchievements() const { return reported_; }

private:
    std::map<std::string, double> reported_;
    std::vector<std::string> pending_;
    int achievementsScreensShown_ = 0;
};

}  // namespace zel
