/*
 * Reports achievements to Game Center through a cache of what the player holds. submitAchievement
 * needs that cache; until it exists, the report waits on a single shared load and is retried when
 * the load succeeds. report records each request as in flight, and reportAnswered either adds a
 * confirmed report to the cache and shows a banner, or queues a failed one again in pending_.
 * dropCache moves generation_, so answers to requests made before are ignored in the callbacks.
 */
#include "services/GCManager.h"

#include <algorithm>
#include <utility>

#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePostcard.h"
#include "platform/Log.h"
#include "platform/Localization.h"
#include "services/GameCenterStandIn.h"

namespace zel {

GCManager::GCManager() : gameCenter_(std::make_unique<GameCenterStandIn>()) {
    // Availability is read once per installed Game Center and is not queried again.
    gameCenterAvailable_ = gameCenter_->isAvailable();
}

GCManager& GCManager::sharedManager() {
    static GCManager manager;
    return manager;
}

void GCManager::setGameCenter(std::unique_ptr<GameCenter> gameCenter) {
    GCManager& manager = sharedManager();
    manager.gameCenter_ = gameCenter ? std::move(gameCenter) : std::make_unique<GameCenterStandIn>();
    manager.gameCenterAvailable_ = manager.gameCenter_->isAvailable();
    manager.userAuthenticated_ = false;
    // Cleared before dropCache so that dropCache has no waiting completions to replay for the old
    // Game Center.
    manager.waitingOnLoad_.clear();
    manager.dropCache();
    manager.pending_.clear();
}

GameCenterStandIn* GCManager::standIn() {
    return dynamic_cast<GameCenterStandIn*>(sharedManager().gameCenter_.get());
}

void GCManager::dropCache() {
    ++generation_;
    earnedAchievementCache_.reset();
    reportsInFlight_.clear();
    // Must be cleared so that the first waiter replayed below starts a fresh load instead of
    // returning early; the others then wait on that load.
    loadInFlight_ = false;
    auto waiting = std::exchange(waitingOnLoad_, {});
    for (auto& completion : waiting) getGameCenterAchievementsWithCompletion(std::move(completion));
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
        // Completions run on the main thread; the handler may fire several times, and each one
        // while signed in reports the achievement again, subject to the cache check.
        if (gameCenter_->isLocalPlayerAuthenticated()) submitAchievement(kConnectAchievement, 100.0);
    });
}

void GCManager::authenticationChanged() {
    if (!gameCenterAvailable_) return;
    const bool authenticated = gameCenter_->isLocalPlayerAuthenticated();
    // Only a change from the last seen state acts; repeated notices with the same state do
    // nothing.
    if (authenticated && !userAuthenticated_) {
        plat::logInfo("Authentication changed: player authenticated.");
        userAuthenticated_ = true;
        // The cache may be another player's, loaded before.
        dropCache();
        syncPostcards();
    } else if (!authenticated && userAuthenticated_) {
        plat::logInfo("Authentication changed: player not authenticated");
        userAuthenticated_ = false;
        dropCache();
    }
}

void GCManager::getGameCenterAchievementsWithCompletion(std::function<void()> completion) {
    // Without Game Center the completion is discarded, not queued.
    if (!gameCenterAvailable_) return;
    if (completion) waitingOnLoad_.push_back(std::move(completion));
    if (loadInFlight_) return;
    loadInFlight_ = true;
    gameCenter_->loadAchievements([this, generation = generation_](std::optional<Achievements> loaded) {
        // A stale answer leaves loadInFlight_ alone, since it belongs to the newer load.
        if (generation != generation_) return;
        loadInFlight_ = false;
        auto waiting = std::exchange(waitingOnLoad_, {});
        if (!loaded) return;  // what waited on the load is dropped
        earnedAchievementCache_ = std::move(*loaded);
        // The cache is set first, so each retried submitAchievement finds it.
        for (auto& waiter : waiting) waiter();
    });
}

namespace {

// Whether `held` has the achievement at `percent` or more (or complete).
bool holdsAtLeast(const GCManager::Achievements& held, const std::string& achievementId, double percent) {
    const auto found = held.find(achievementId);
    // A held 100 % always counts, even against a request above 100. Held 50 against a request of
    // 100 does not count.
    return found != held.end() && (found->second >= 100.0 || found->second >= percent);
}

}  // namespace

void GCManager::submitAchievement(const std::string& achievementId, double percentComplete) {
    if (!gameCenterAvailable_) return;
    if (!earnedAchievementCache_) {
        // A failed load drops the report.
        getGameCenterAchievementsWithCompletion(
            [this, achievementId, percentComplete] { submitAchievement(achievementId, percentComplete); });
        return;
    }
    // Checked against confirmed holdings first, then against reports still waiting for an answer,
    // so the same report is not sent twice.
    if (holdsAtLeast(*earnedAchievementCache_, achievementId, percentComplete)) return;
    if (holdsAtLeast(reportsInFlight_, achievementId, percentComplete)) return;
    report(achievementId, percentComplete);
}

void GCManager::report(const std::string& achievementId, double percentComplete) {
    // Recorded before the call, so an answer that arrives during the call still finds and clears
    // it.
    reportsInFlight_[achievementId] = percentComplete;
    gameCenter_->reportAchievement(
        achievementId, percentComplete,
        [this, achievementId, percentComplete, generation = generation_](bool confirmed) {
            if (generation != generation_) {
                // Made for the player before: only a failure matters, as an achievement still to report.
                if (!confirmed) addPendingAchievementWithId(achievementId);
                return;
            }
            reportAnswered(achievementId, percentComplete, confirmed);
        });
}

void GCManager::reportAnswered(const std::string& achievementId, double percentComplete, bool confirmed) {
    const auto inFlight = reportsInFlight_.find(achievementId);
    // Cleared only when the percentages match. With 50 and then 100 in flight, the answer for 50
    // leaves the 100 entry in place.
    if (inFlight != reportsInFlight_.end() && inFlight->second == percentComplete) reportsInFlight_.erase(inFlight);
    if (!confirmed) {
        plat::logWarning("Game Center: report of {} failed; kept for the next flush", achievementId);
        addPendingAchievementWithId(achievementId);
        return;
    }
    // The cache is present here: only dropCache empties it, and dropCache also moves the
    // generation. max keeps a higher cached percent.
    double& cached = (*earnedAchievementCache_)[achievementId];
    cached = std::max(cached, percentComplete);
    showBannerFor(achievementId);
}

void GCManager::showBannerFor(const std::string& achievementId) {
    gameCenter_->loadAchievementDescriptions(
        [this, achievementId](const std::map<std::string, std::string>& titles, bool failed) {
            // A failed load still shows the banner, using whatever titles came back.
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
    // Without a cache, nothing is known to be held, so the achievement is queued.
    if (earnedAchievementCache_ && earnedAchievementCache_->count(achievementId) != 0) return;
    pending_.push_back(achievementId);
}

void GCManager::submitPendingAchievements() {
    const std::vector<std::string> queued = std::move(pending_);
    // The queue is emptied before submitting, so failures queued again by the answers land in a
    // fresh queue.
    pending_.clear();
    for (const auto& achievementId : queued) submitAchievement(achievementId, 100.0);
}

void GCManager::syncPostcards() {
    const auto me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me) return;
    for (const auto& postcard : me->postcards()) {
        // Null postcards are skipped.
        if (postcard) submitAchievement(postcard->achievementId(), 100.0);
    }
}

bool GCManager::showAchievementsViewController() {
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
    // Dropped first, so answers to earlier requests are ignored and the next submit loads afresh.
    dropCache();
    gameCenter_->resetAchievements();
}

}  // namespace zel
