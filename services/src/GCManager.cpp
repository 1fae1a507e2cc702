/*
 * Keeps Game Center achievements in step with play through a replaceable GameCenter backend, by
 * default LocalGameCenter. Reports go through submitAchievement, which loads the
 * earned-achievement cache when needed and skips anything already cached at that percent or above.
 * Otherwise it caches and reports the achievement, and shows a congratulation banner once the
 * backend confirms. A change to signed in submits each postcard's achievement, and a pending list
 * lets achievements be queued and later submitted at 100 percent. setGameCenter swaps the backend
 * on the shared manager and clears all state tied to the old one.
 */
#include "services/GCManager.h"

#include <algorithm>
#include <utility>

#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePostcard.h"
#include "platform/Log.h"
#include "platform/Localization.h"

namespace zel {
namespace {

// No Game Center on the desktop: a store of what was reported, which confirms every report.
class LocalGameCenter : public GCManager::GameCenter {
public:
    // Available but never signed in, so authenticateLocalUser installs a handler that is never
    // called and authenticationChanged never syncs.
    bool isAvailable() const override { return true; }
    bool isLocalPlayerAuthenticated() const override { return false; }
    void setAuthenticateHandler(std::function<void()>) override {}
    // done is called at once with the stored map, possibly empty but never nullopt, so the cache
    // load in submitAchievement always succeeds here.
    void loadAchievements(std::function<void(std::optional<GCManager::Achievements>)> done) override { done(stored_); }
    void reportAchievement(const std::string& id, double percent, std::function<void(bool)> done) override {
        stored_[id] = percent;
        done(true);
    }
    void loadAchievementDescriptions(
        std::function<void(const std::map<std::string, std::string>&, bool)> done) override {
        // An empty title map with failed false means no error is logged and the banner names the
        // achievement by its identifier.
        done({}, false);
    }
    void showBanner(const std::string& title, const std::string& message) override {
        plat::logInfo("Game Center: {} {}", title, message);
    }
    bool hasAchievementsScreen() const override { return false; }
    void presentAchievementsScreen() override {}
    void dismissAchievementsScreen() override {}
    void resetAchievements() override { stored_.clear(); }

private:
    GCManager::Achievements stored_;
};

}  // namespace

GCManager::GCManager() : gameCenter_(std::make_unique<LocalGameCenter>()) {
    gameCenterAvailable_ = gameCenter_->isAvailable();
}

GCManager& GCManager::sharedManager() {
    static GCManager manager;
    return manager;
}

void GCManager::setGameCenter(std::unique_ptr<GameCenter> gameCenter) {
    GCManager& manager = sharedManager();
    // A null argument installs LocalGameCenter, so gameCenter_ is never left null.
    manager.gameCenter_ = gameCenter ? std::move(gameCenter) : std::make_unique<LocalGameCenter>();
    manager.gameCenterAvailable_ = manager.gameCenter_->isAvailable();
    // The sign-in flag, cache and pending list all belonged to the old backend and start over.
    manager.userAuthenticated_ = false;
    manager.earnedAchievementCache_.reset();
    manager.pending_.clear();
}

bool GCManager::isLocalPlayerAuthenticated() const {
    return gameCenterAvailable_ && gameCenter_->isLocalPlayerAuthenticated();
}

void GCManager::authenticateLocalUser() {
    if (!gameCenterAvailable_) return;
    plat::logInfo("Authenticating local user...");
    if (gameCenter_->isLocalPlayerAuthenticated()) {
        plat::logInfo("Already authenticated!");
        return;
    }
    // The sign-in screen the platform may offer is not shown; only a completed sign-in counts.
    gameCenter_->setAuthenticateHandler([this] {
        if (gameCenter_->isLocalPlayerAuthenticated()) submitAchievement(kConnectAchievement, 100.0);
    });
}

void GCManager::authenticationChanged() {
    if (!gameCenterAvailable_) return;
    const bool authenticated = gameCenter_->isLocalPlayerAuthenticated();
    // Only a change in state acts; repeated calls with the same sign-in state do nothing.
    if (authenticated && !userAuthenticated_) {
        plat::logInfo("Authentication changed: player authenticated.");
        userAuthenticated_ = true;
        syncPostcards();
    } else if (!authenticated && userAuthenticated_) {
        plat::logInfo("Authentication changed: player not authenticated");
        userAuthenticated_ = false;
    }
}

void GCManager::getGameCenterAchievementsWithCompletion(std::function<void()> completion) {
    if (!gameCenterAvailable_) return;
    gameCenter_->loadAchievements([this, completion = std::move(completion)](std::optional<Achievements> loaded) {
        // When the load fails, the cache stays unloaded and completion is not called.
        if (!loaded) return;
        earnedAchievementCache_ = std::move(*loaded);
        if (completion) completion();
    });
}

void GCManager::submitAchievement(const std::string& achievementId, double percentComplete) {
    if (!gameCenterAvailable_) return;
    // The retry runs after a successful load, when the cache is present, so it falls through to
    // the check below.
    if (!earnedAchievementCache_) {
        // A failed load drops the report.
        getGameCenterAchievementsWithCompletion(
            [this, achievementId, percentComplete] { submitAchievement(achievementId, percentComplete); });
        return;
    }
    const auto cached = earnedAchievementCache_->find(achievementId);
    // Achievements cached at 50 skip a report of 40 but report 75, which then becomes the cached
    // value.
    if (cached != earnedAchievementCache_->end() && (cached->second >= 100.0 || cached->second >= percentComplete)) {
        return;
    }
    reportAndCache(achievementId, percentComplete);
}

void GCManager::reportAndCache(const std::string& achievementId, double percentComplete) {
    // Cached before the answer: a failed report is not tried again until the cache is reloaded.
    (*earnedAchievementCache_)[achievementId] = percentComplete;
    gameCenter_->reportAchievement(achievementId, percentComplete, [this, achievementId](bool confirmed) {
        if (confirmed) showBannerFor(achievementId);
    });
}

void GCManager::showBannerFor(const std::string& achievementId) {
    gameCenter_->loadAchievementDescriptions(
        [this, achievementId](const std::map<std::string, std::string>& titles, bool failed) {
            if (failed) plat::logError("Error getting achievement descriptions: {}", "load failed");
            // Without a description the identifier stands for the title.
            const auto title = titles.find(achievementId);
            const std::string named = title != titles.end() ? title->second : achievementId;
            gameCenter_->showBanner(plat::localized("Congratulations!"),
                                    plat::localized("You got") + " " + std::to_string(kBannerPoints) + " " +
                                        plat::localized("points for") + ": " + named);
        });
}

void GCManager::addPendingAchievementWithId(const std::string& achievementId) {
    if (std::find(pending_.begin(), pending_.end(), achievementId) != pending_.end()) return;
    // Anything already in the cache, at any percent, is not queued.
    if (earnedAchievementCache_ && earnedAchievementCache_->count(achievementId) != 0) return;
    pending_.push_back(achievementId);
}

void GCManager::submitPendingAchievements() {
    // The list is taken before submitting and then cleared, so pending_ is reliably empty rather
    // than in a moved-from state.
    const std::vector<std::string> queued = std::move(pending_);
    pending_.clear();
    for (const auto& achievementId : queued) submitAchievement(achievementId, 100.0);
}

void GCManager::syncPostcards() {
    const auto me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me) return;
    for (const auto& postcard : me->postcards()) {
        // Null postcards are skipped; each remaining postcard's achievement is submitted as
        // complete.
        if (postcard) submitAchievement(postcard->achievementId(), 100.0);
    }
}

bool GCManager::showAchievementsViewController() {
    // Every call is counted, including those on a backend with no achievements screen.
    ++achievementsScreensShown_;
    if (!gameCenter_->hasAchievementsScreen()) {
        plat::logInfo("Game Center: no achievements screen on this platform");
        return false;
    }
    gameCenter_->presentAchievementsScreen();
    return true;
}

void GCManager::gameCenterViewControllerDidFinish() { gameCenter_->dismissAchievementsScreen(); }

void GCManager::resetAchievements() {
    // Dropping the cache makes the next submitAchievement reload it from the backend.
    earnedAchievementCache_.reset();
    gameCenter_->resetAchievements();
}

}  // namespace zel
