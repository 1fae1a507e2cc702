#include "services/GCManager.h"

#include <algorithm>

#include "platform/Log.h"

namespace zel {

GCManager& GCManager::sharedManager() {
    static GCManager manager;
    return manager;
}

void GCManager::authenticateLocalUser() { plat::logInfo("Game Center: no Game Center here, nobody signed in"); }

void GCManager::submitAchievement(const std::string& achievementId, double percentComplete) {
    const auto found = reported_.find(achievementId);
    if (found != reported_.end() && found->second >= percentComplete) return;
    reported_[achievementId] = percentComplete;
    plat::logDebug("Game Center: achievement \"{}\" at {}%", achievementId, percentComplete);
}

void GCManager::addPendingAchievementWithId(const std::string& achievementId) {
    const auto earned = reported_.find(achievementId);
    if (earned != reported_.end() && earned->second >= 100.0) return;
    if (std::find(pending_.begin(), pending_.end(), achievementId) != pending_.end()) return;
    pending_.push_back(achievementId);
}

void GCManager::showAchievementsViewController() {
    ++achievementsScreensShown_;
    plat::logInfo("Game Center: no achievements screen on this platform");
}

void GCManager::submitPendingAchievements() {
    const std::vector<std::string> queued = std::move(pending_);
    pending_.clear();
    for (const auto& achievementId : queued) submitAchievement(achievementId, 100.0);
}

}  // namespace zel
