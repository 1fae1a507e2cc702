#include "services/KPFacebookManager.h"

#include "model/KPQuestManager.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {

namespace {

// What a merged reply (fresh or cached) leads to.
void afterMerge(KivoPuzzlePlayerManager& players) {
    players.playerMe()->getAllPostcardsForCurrentProgress();
    KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
    players.playerMe()->archiveMe();
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
}

}  // namespace

KPFacebookManager& KPFacebookManager::sharedManager() {
    static KPFacebookManager manager;
    return manager;
}

void KPFacebookManager::connectFacebookWithShowingUI(bool showingUI) {
    plat::logInfo("social network: no client here, no session opened{}", showingUI ? "" : " (silent)");
}

void KPFacebookManager::contactDB() {
    plat::logInfo("Score upload: no score server client yet");
    uploadFailed();
}

void KPFacebookManager::uploadSucceeded(const plat::Value& reply, const KivoPuzzlePlayerMe::UploadSnapshot& uploaded) {
    auto& players = KivoPuzzlePlayerManager::sharedManager();
    players.playerMe()->purgePuzzlesChangedDuringSession(uploaded);
    players.parseFriendsAndMe(reply);
    players.archiveFriendsAndMe(reply);
    afterMerge(players);
}

void KPFacebookManager::uploadFailed() {
    auto& players = KivoPuzzlePlayerManager::sharedManager();
    if (players.hasArchivedFriends()) {
        players.unArchiveFriendsAndMe();
        afterMerge(players);
        return;
    }
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessFailed);
    LocalyticsEventsManager::sharedManager().tagEventErrorOfType("FB Data Process Failed");
}

}  // namespace zel
