#pragma once
// Game Center: signs the local player in, reports achievements (always at 100 %), keeps the
// player's achievements as Game Center knows them so that nothing is reported twice, queues the
// achievements earned during play until the map is shown again, shows a "Congratulations!" banner
// after each confirmed report and reports the postcards' achievements again at each sign-in.
//
// Game Center itself is behind `GCManager::GameCenter`. The desktop has none: the stand-in installed
// at start (GameCenterStandIn) answers later, as Game Center does, and keeps achievements per
// player in the data folder; it has no achievements screen. A program or a test installs another.
//
// Answers come later: one load of the achievements is in flight at a time and the reports made
// meanwhile wait on it; the cache takes a report only once Game Center confirmed it, and a report
// already on its way is not sent again. A report that fails is queued again for the next flush.
// A change of the signed-in player drops the cache and whatever was on its way for the last one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel {

class GameCenterStandIn;

class GCManager {
public:
    // Percent complete per achievement identifier.
    using Achievements = std::map<std::string, double>;
    static constexpr const char* kConnectAchievement = "gameCenterConnect";
    static constexpr int kBannerPoints = 10;

    // The platform's Game Center as the manager uses it. Completions run on the main thread.
    class GameCenter {
    public:
        virtual ~GameCenter() = default;
        virtual bool isAvailable() const = 0;
        virtual bool isLocalPlayerAuthenticated() const = 0;
        // Called by the platform every time the sign-in state may have changed.
        virtual void setAuthenticateHandler(std::function<void()> handler) = 0;
        // The player's achievements; nullopt when the load failed.
        virtual void loadAchievements(std::function<void(std::optional<Achievements>)> done) = 0;
        // `done(true)` when Game Center confirmed the report.
        virtual void reportAchievement(const std::string& id, double percent, std::function<void(bool)> done) = 0;
        // Titles per identifier; `failed` when the load reported an error.
        virtual void loadAchievementDescriptions(
            std::function<void(const std::map<std::string, std::string>& titles, bool failed)> done) = 0;
        virtual void showBanner(const std::string& title, const std::string& message) = 0;
        // Whether the platform has an achievements screen to present.
        virtual bool hasAchievementsScreen() const { return true; }
        virtual void presentAchievementsScreen() = 0;
        virtual void dismissAchievementsScreen() = 0;
        virtual void resetAchievements() = 0;
    };

    static GCManager& sharedManager();
    // Replaces Game Center and starts the manager afresh, as at a launch (nothing cached or
    // queued, nobody seen signed in). nullptr: the desktop stand-in.
    static void setGameCenter(std::unique_ptr<GameCenter> gameCenter);
    // The installed stand-in, or nullptr when another Game Center is installed.
    static GameCenterStandIn* standIn();

    bool gameCenterAvailable() const { return gameCenterAvailable_; }
    bool userAuthenticated() const { return userAuthenticated_; }
    bool isLocalPlayerAuthenticated() const;

    // At launch: signs the local player in; each sign-in reports "gameCenterConnect".
    void authenticateLocalUser();
    // The platform's notice that the sign-in state changed: a sign-in reports the postcards again.
    void authenticationChanged();

    // Loads the achievements (one load at a time: a call while one is under way waits on it) and
    // calls `completion` after a successful load; a failed load drops the waiting completions.
    void getGameCenterAchievementsWithCompletion(std::function<void()> completion);
    void submitAchievement(const std::string& achievementId, double percentComplete);
    // Queues an achievement unless it is queued already or Game Center holds it at any percent.
    void addPendingAchievementWithId(const std::string& achievementId);
    const std::vector<std::string>& pendingAchievements() const { return pending_; }
    // Reports every queued achievement at 100 % and empties the queue (a report that fails comes back).
    void submitPendingAchievements();
    // Reports at 100 % the achievement of every postcard the local player holds.
    void syncPostcards();

    // Presents the achievements screen; false (and nothing presented) where the platform has none.
    bool showAchievementsViewController();
    void gameCenterViewControllerDidFinish();
    // How often the screen was asked for, shown or not.
    int achievementsScreensShown() const { return achievementsScreensShown_; }
    void resetAchievements();

    // The player's achievements as Game Center reported them plus those it confirmed since; nullopt
    // until the first successful load (and again after the signed-in player changed).
    const std::optional<Achievements>& earnedAchievementCache() const { return earnedAchievementCache_; }

private:
    GCManager();
    void report(const std::string& achievementId, double percentComplete);
    void reportAnswered(const std::string& achievementId, double percentComplete, bool confirmed);
    void showBannerFor(const std::string& achievementId);
    // Forgets the cache and everything on its way for it (another player, another Game Center);
    // reports waiting on a load wait on a fresh one.
    void dropCache();

    std::unique_ptr<GameCenter> gameCenter_;
    bool gameCenterAvailable_ = false;
    bool userAuthenticated_ = false;
    std::optional<Achievements> earnedAchievementCache_;
    std::vector<std::string> pending_;
    bool loadInFlight_ = false;
    std::vector<std::function<void()>> waitingOnLoad_;
    // Percent per achievement whose report has no answer yet.
    Achievements reportsInFlight_;
    // Bumped by dropCache: answers to requests made before are ignored.
    std::uint64_t generation_ = 0;
    int achievementsScreensShown_ = 0;
};

}  // namespace zel
