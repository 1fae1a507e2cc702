/*
 * Follows the social session and, when it opens, uploads the player's high scores and merges the
 * server's reply into friend and player data. sessionStateChanged drives everything: Open starts a
 * profile request and contactDB, while Closed and Failed clear the flags. The profile answer comes
 * back through myInfoReceived or myInfoFailed, gated by requestingMyInfo_. The upload's callbacks
 * reach back through sharedManager(). Both a fresh reply and an archived one end in afterMerge;
 * without an archive, a failure notification goes out instead.
 */
#include "services/KPFacebookManager.h"

#include "model/KPQuestManager.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {

namespace {

// What a merged reply (fresh or cached) leads to.
void afterMerge(KivoPuzzlePlayerManager& players) {
    // Postcards are rebuilt, a daily quest is offered without forcing and the player is archived
    // before the DB-processed notification is posted last.
    players.playerMe()->getAllPostcardsForCurrentProgress();
    KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
    players.playerMe()->archiveMe();
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
}

// Puts the message under the notification message key; this is the payload of the failure
// notifications.
plat::Value messageInfo(const std::string& message) {
    return plat::Value(plat::Value::Map{{plat::kNotificationKeyMessage, plat::Value(message)}});
}

}  // namespace

KPFacebookManager& KPFacebookManager::sharedManager() {
    static KPFacebookManager manager;
    return manager;
}

void KPFacebookManager::connectFacebookWithShowingUI(bool showingUI) {
    // No session is opened here, so this call never reaches sessionStateChanged; showingUI only
    // changes the log text.
    plat::logInfo("social network: no client here, no session opened{}", showingUI ? "" : " (silent)");
}

// Goes through the Closed branch, so the token and friends data are cleared and the closed
// notification posted even when no session was open.
void KPFacebookManager::disconnectFacebook() { sessionStateChanged(SessionState::Closed); }

// With the flag cleared, a later profile answer or failure is ignored by the guards in
// myInfoReceived and myInfoFailed.
void KPFacebookManager::cancelAllRequests() { requestingMyInfo_ = false; }

void KPFacebookManager::sessionStateChanged(SessionState state, const std::string& message) {
    auto& center = plat::NotificationCenter::defaultCenter();
    switch (state) {
        case SessionState::Open:
            sessionOpen_ = true;
            center.post(plat::kNotificationFBSessionOpened);
            LocalyticsEventsManager::sharedManager().tagEventSocialAuthentication();
            // Set before contactDB, so a profile answer is accepted while the upload is still
            // running.
            requestingMyInfo_ = true;
            plat::logInfo("social network: asking for the player's own profile");
            contactDB();
            return;
        case SessionState::Closed: {
            sessionOpen_ = false;
            requestingMyInfo_ = false;
            auto& players = KivoPuzzlePlayerManager::sharedManager();
            players.playerMe()->setFacebookAccessToken(std::nullopt);
            players.clearFriendsData();
            center.post(plat::kNotificationFBSessionClosed);
            LocalyticsEventsManager::sharedManager().tagEventSocialAuthentication();
            return;
        }
        case SessionState::Failed:
            sessionOpen_ = false;
            requestingMyInfo_ = false;
            center.post(plat::kNotificationFBSessionFailed, this, messageInfo(message));
            LocalyticsEventsManager::sharedManager().tagEventErrorOfType("FB Session Failed");
            return;
    }
}

void KPFacebookManager::myInfoReceived(const std::optional<std::string>& name) {
    // The flag is cleared before acting, so a duplicate answer, or one arriving after a cancel or
    // close, does nothing.
    if (!requestingMyInfo_) return;
    requestingMyInfo_ = false;
    // Without a name the stored name is kept, but the processed notification is still posted.
    if (name) KivoPuzzlePlayerManager::sharedManager().playerMe()->setFacebookName(name);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBMyInfoProcessed);
}

void KPFacebookManager::myInfoFailed(const std::string& message) {
    if (!requestingMyInfo_) return;
    requestingMyInfo_ = false;
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBMyInfoFailed, this, messageInfo(message));
    LocalyticsEventsManager::sharedManager().tagEventErrorOfType("FB User Info Failed / Connection Closed");
}

void KPFacebookManager::contactDB() {
    // The levels sent are those of now: the ones improved while the upload is under way stay listed.
    const auto uploaded = KivoPuzzlePlayerManager::sharedManager().playerMe()->snapshotPuzzlesChangedDuringSession();
    // The callbacks go through sharedManager() instead of capturing this, and the snapshot is
    // captured by value for the purge.
    KPDatabaseConnectionManager::sharedClient().sendHighScoresWithSuccess(
        [uploaded](const plat::Value& reply) { sharedManager().uploadSucceeded(reply, uploaded); },
        [] { sharedManager().uploadFailed(); });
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
    // An archived copy stands in for the lost reply, so the player still goes through the same
    // merge steps; only without one is the failure posted.
    if (players.hasArchivedFriends()) {
        players.unArchiveFriendsAndMe();
        afterMerge(players);
        return;
    }
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessFailed);
    LocalyticsEventsManager::sharedManager().tagEventErrorOfType("FB Data Process Failed / Database closed");
}

}  // namespace zel
