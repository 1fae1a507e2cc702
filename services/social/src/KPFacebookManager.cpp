#include "services/KPFacebookManager.h"

#include <utility>

#include "model/KPQuestManager.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "services/CrashReporter.h"
#include "services/KPDatabaseConnectionManager.h"
#include "services/KPSocialNetworkStandIn.h"
#include "services/KPWidgetDataProxy.h"
#include "services/LocalyticsEventsManager.h"

namespace zel {

namespace {

constexpr const char* kLoginFailedTitle = "Could not login with Facebook";
constexpr const char* kLoginFailedCheckSettings = "Facebook login failed. Please check your Facebook settings on your device.";
constexpr const char* kLoginFailedCheckInternet = "Facebook login failed. Please connect the Internet and try again.";

// A function-local static that starts empty; with no presenter set, showLoginFailedAlert writes
// the alert to the log instead.
KPFacebookManager::AlertPresenter& alertPresenter() {
    static KPFacebookManager::AlertPresenter presenter;
    return presenter;
}

// The token-extended state counts as open, and the login-failed state counts as closed.
bool isOpen(KPFacebookManager::SessionState state) {
    return state == KPFacebookManager::SessionState::Open || state == KPFacebookManager::SessionState::OpenTokenExtended;
}

bool isClosed(KPFacebookManager::SessionState state) {
    return state == KPFacebookManager::SessionState::Closed ||
           state == KPFacebookManager::SessionState::ClosedLoginFailed;
}

// Assumes the player manager always holds a local player.
KivoPuzzlePlayerMe& playerMe() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }

// What a merged reply (fresh or cached) leads to.
void afterMerge(KivoPuzzlePlayerManager& players) {
    // Postcards and the daily quest are worked out from the merged progress before the player is
    // archived. The "data processed" notification is posted last, after the archiving.
    players.playerMe()->getAllPostcardsForCurrentProgress();
    KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
    players.playerMe()->archiveMe();
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessed);
}

plat::Value messageInfo(const std::string& message) {
    // The text goes under the notification message key, where the connect module's messageOf reads
    // it.
    return plat::Value(plat::Value::Map{{plat::kNotificationKeyMessage, plat::Value(message)}});
}

// A text field of a reply; nothing when it is missing or not a text (an id may come as a number).
std::optional<std::string> textField(const plat::Value& result, const std::string& key) {
    const plat::Value* field = result.find(key);
    if (!field || field->isNull()) return std::nullopt;
    // A numeric id becomes its decimal text; for example 12345 becomes "12345".
    if (field->isInteger()) return std::to_string(field->asInteger());
    if (!field->isString()) return std::nullopt;
    return field->asString();
}

// The first blank-separated word; the whole name when it has no blank.
std::optional<std::string> firstName(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    // With no blank, find returns npos and substr keeps the whole name. An empty name gives an
    // empty text, not nothing.
    return name->substr(0, name->find(' '));
}

// The error code of the social network's reply ("body", "error", "code"), as a number.
std::optional<std::int64_t> replyErrorCode(const plat::Value& reply) {
    // A missing level at any step along body, error, code gives nothing. A text code is read with
    // stoll, so "42" gives 42, "42x" also gives 42 (leading digits), and text with no leading
    // number gives nothing.
    const plat::Value* body = reply.find("body");
    const plat::Value* error = body ? body->find("error") : nullptr;
    const plat::Value* code = error ? error->find("code") : nullptr;
    if (!code) return std::nullopt;
    if (code->isNumber()) return code->asInteger();
    if (code->isString()) {
        try {
            return std::stoll(code->asString());
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

KPFacebookManager::KPFacebookManager() : client_(std::make_unique<KPSocialNetworkStandIn>()) {}

KPFacebookManager& KPFacebookManager::sharedManager() {
    static KPFacebookManager manager;
    return manager;
}

void KPFacebookManager::setClient(std::unique_ptr<Client> client) {
    KPFacebookManager& manager = sharedManager();
    manager.client_ = client ? std::move(client) : std::make_unique<KPSocialNetworkStandIn>();
    manager.meConn_.reset();
}

KPSocialNetworkStandIn* KPFacebookManager::standIn() {
    // nullptr when another client is installed.
    return dynamic_cast<KPSocialNetworkStandIn*>(sharedManager().client_.get());
}

void KPFacebookManager::setAlertPresenter(AlertPresenter presenter) { alertPresenter() = std::move(presenter); }

bool KPFacebookManager::isConnected() const { return isOpen(client_->activeSessionState()); }

bool KPFacebookManager::hasCachedTokenSession() const {
    return client_->activeSessionState() == SessionState::CreatedTokenLoaded;
}

void KPFacebookManager::connectFacebookWithShowingUI(bool showingUI) {
    // The handler reaches the manager through sharedManager, not a captured pointer, so it is
    // bound to the single shared instance.
    client_->openActiveSession({"basic_info", "email"}, showingUI,
                               [](SessionState state, const std::optional<SessionError>& error) {
                                   sharedManager().sessionStateChanged(state, error);
                               });
}

void KPFacebookManager::sessionStateChanged(SessionState state, const std::optional<SessionError>& error) {
    auto& center = plat::NotificationCenter::defaultCenter();
    auto& analytics = LocalyticsEventsManager::sharedManager();
    if (isOpen(state)) {
        // An error that comes with an open state is ignored.
        playerMe().setFacebookAccessToken(client_->accessToken());
        getFacebookMe();
        center.post(plat::kNotificationFBSessionOpened);
        analytics.tagEventSocialAuthentication();
        CrashReporter::sharedReporter().setObjectValue("true", kCrashValueConnected);
        return;
    }
    // A closed state that carries an error runs both this block and the error path below. A state
    // that is neither open nor closed, and has no error, changes nothing.
    if (isClosed(state)) {
        // A reconnect that ends closed (the login screen cancelled) leaves no retries behind.
        reconnectingAfterRejectedToken_ = false;
        cleanMeUp();
        center.post(plat::kNotificationFBSessionClosed);
        analytics.tagEventSocialAuthentication();
        CrashReporter::sharedReporter().setObjectValue("false", kCrashValueConnected);
    }
    if (!error) return;
    handleAuthError(*error);
    // After a failed login the alert asks the user to check the device's settings, and the session
    // is then ended through disconnectFacebook.
    if (state == SessionState::ClosedLoginFailed) showLoginFailedAlert(kLoginFailedCheckSettings);
    disconnectFacebook();
}

void KPFacebookManager::showLoginFailedAlert(const std::string& message) {
    const std::string title = plat::localized(kLoginFailedTitle);
    const std::string text = plat::localized(message);
    if (alertPresenter()) {
        alertPresenter()(title, text, "OK");
    } else {
        plat::logInfo("alert: {}: {}", title, text);
    }
}

void KPFacebookManager::disconnectFacebook() {
    // An already closed client reports no further state, so the clean-up and the closed
    // notification are done here directly.
    if (client_->activeSessionState() == SessionState::Closed) {
        cleanMeUp();
        cleanFriendsUp();
        KPWidgetDataProxy::sharedProxy().storeFriendsAndMe(plat::Value());
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBSessionClosed);
        LocalyticsEventsManager::sharedManager().tagEventErrorOfType("FB Session Closed");
        return;
    }
    // An open or opening session reports its closed state, which clears the player.
    client_->closeAndClearTokenInformation();
    KPWidgetDataProxy::sharedProxy().storeFriendsAndMe(plat::Value());
}

// gcc 12 at -O3 with -fsanitize=undefined takes the payload of each empty std::optional<std::string>
// passed here for read (a false -Wmaybe-uninitialized).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
void KPFacebookManager::cleanMeUp() {
    // The four account fields are cleared first; dropWhatTheAccountFetched then drops everything
    // fetched for the account.
    auto& me = playerMe();
    me.setFacebookAccessToken(std::nullopt);
    me.setFacebookId(std::nullopt);
    me.setFacebookName(std::nullopt);
    me.setFacebookEmail(std::nullopt);
    dropWhatTheAccountFetched();
}

void KPFacebookManager::dropWhatTheAccountFetched() {
    // Raising the generation makes every upload still under way (see contactDB) drop its answer.
    ++accountGeneration_;
    // The player's medals were handed out among that account's friends.
    playerMe().throwAwayAllMedals();
    auto& players = KivoPuzzlePlayerManager::sharedManager();
    players.forgetFriends();
    // The widget's copy may be older than this run (friends not merged yet): it goes either way.
    KPWidgetDataProxy::sharedProxy().storeFriendsAndMe(plat::Value());
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void KPFacebookManager::cleanFriendsUp() {
    // Only the friends' medals go; the friends themselves stay listed.
    for (const auto& friendPlayer : KivoPuzzlePlayerManager::sharedManager().playerFriends()) {
        if (friendPlayer) friendPlayer->throwAwayAllMedals();
    }
}

bool KPFacebookManager::shouldCheckIfFacebookTokenExpired() {
    const auto stored = plat::UserDefaults::standard().objectForKey(kExpirationCheckDateKey);
    // A check is due when no date is stored, the stored value is not a date, or its time has
    // passed.
    const bool due = !stored || !stored->isDate() || plat::processClock().now() > stored->asDate();
    // Without a successful reply no date is stored, so every check after a reconnect would be due
    // again and allow the reconnects anew, without end.
    if (!std::exchange(reconnectingAfterRejectedToken_, false)) {
        // The retry count is reset to kTokenRejectedRetries when a check is due, or to 0 when it
        // is not. Right after a reconnect caused by a rejected token, the flag is used up and the
        // count left as it was, so the retries keep running down.
        tokenExpirationCheckRetryCount_ = due ? kTokenRejectedRetries : 0;
    }
    return due;
}

void KPFacebookManager::storeNextFacebookExpirationCheckDate() {
    auto& defaults = plat::UserDefaults::standard();
    // The next check falls kExpirationCheckSeconds from now and is written out at once. It is only
    // stored after a successful profile reply.
    defaults.setObject(plat::Value::date(plat::processClock().now() + kExpirationCheckSeconds), kExpirationCheckDateKey);
    defaults.synchronize();
}

void KPFacebookManager::getFacebookMe() {
    // The due check runs first, always: it also sets the reconnects allowed.
    const bool due = shouldCheckIfFacebookTokenExpired();
    // The profile is requested when a check is due or the player lacks the data the score server
    // needs. Otherwise the stored profile is announced as processed and the upload starts at once.
    // meConn_ is kept so cancelAllRequests can stop the request.
    if (due || !playerMe().hasSufficientDataToContactDB()) {
        meConn_ = client_->requestForMe([](const plat::Value& result, const std::optional<SessionError>& error) {
            if (error) {
                sharedManager().handleAPICallError(*error);
            } else {
                sharedManager().myInfoReceived(result);
            }
        });
        return;
    }
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBMyInfoProcessed, &playerMe());
    contactDB();
}

void KPFacebookManager::myInfoReceived(const plat::Value& result) {
    auto& me = playerMe();
    // The id is compared before and after the reply. If the profile belongs to another account, or
    // is the first id after none, the friends and medals fetched for the earlier account are
    // dropped before the new name is set.
    const auto previousId = me.facebookId();
    me.setFacebookEmail(textField(result, "email"));
    me.setFacebookId(textField(result, "id"));
    if (me.facebookId() != previousId) dropWhatTheAccountFetched();
    me.setFacebookName(firstName(textField(result, "name")));
    storeNextFacebookExpirationCheckDate();
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBMyInfoProcessed, &me);
    // Without enough data for the score server nothing is uploaded, and no "data processed"
    // notification follows.
    if (me.hasSufficientDataToContactDB()) contactDB();
}

void KPFacebookManager::cancelAllRequests() {
    // Only the "/me" request is cancelled; the connect module cancels the score requests
    // separately.
    if (meConn_) meConn_->cancel();
}

void KPFacebookManager::handleAuthError(const SessionError& error) {
    std::string title = "Please try again later.";
    // "Session Error" is chosen only when the user need not be told and the login was cancelled or
    // reopened; every other case gets "Please try again later."
    if (!error.userShouldBeNotified && error.cancelledOrReopen) title = "Session Error";
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBSessionFailed, nullptr,
                                                   messageInfo(plat::localized(title)));
    LocalyticsEventsManager::sharedManager().tagEventErrorOfType("FB Session Failed");
}

void KPFacebookManager::handleAPICallError(const SessionError& error) {
    // With two retries allowed, a first rejection leaves 1 and logs in again with the login
    // screen. A second rejection leaves 0 and shows the alert. The failed notification below is
    // posted in every case.
    if (replyErrorCode(error.reply) == kTokenRejectedCode) {
        --tokenExpirationCheckRetryCount_;
        if (tokenExpirationCheckRetryCount_ >= 1) {
            reconnectingAfterRejectedToken_ = true;
            connectFacebookWithShowingUI(true);
        } else {
            showLoginFailedAlert(kLoginFailedCheckInternet);
        }
    }
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationFBMyInfoFailed, nullptr,
                                                   messageInfo("Connection closed."));
    LocalyticsEventsManager::sharedManager().tagEventErrorOfType("FB User Info Failed / Connection Closed");
}

void KPFacebookManager::contactDB() {
    // The levels sent are those of now: the ones improved while the upload is under way stay listed.
    const auto uploaded = KivoPuzzlePlayerManager::sharedManager().playerMe()->snapshotPuzzlesChangedDuringSession();
    // The generation is captured at the call; an answer that arrives after the account changed is
    // logged and dropped.
    auto sentIn = [generation = accountGeneration_] {
        if (generation == sharedManager().accountGeneration_) return true;
        plat::logInfo("score server: the answer to an upload of an account that has signed out is dropped");
        return false;
    };
    KPDatabaseConnectionManager::sharedClient().sendHighScoresWithSuccess(
        [uploaded, sentIn](const plat::Value& reply) {
            if (sentIn()) sharedManager().uploadSucceeded(reply, uploaded);
        },
        [sentIn] {
            if (sentIn()) sharedManager().uploadFailed();
        });
}

void KPFacebookManager::uploadSucceeded(const plat::Value& reply, const KivoPuzzlePlayerMe::UploadSnapshot& uploaded) {
    auto& players = KivoPuzzlePlayerManager::sharedManager();
    players.playerMe()->purgePuzzlesChangedDuringSession(uploaded);
    // The reply is parsed into the players and archived, so a later failed upload can fall back to
    // it.
    players.parseFriendsAndMe(reply);
    players.archiveFriendsAndMe(reply);
    afterMerge(players);
}

void KPFacebookManager::uploadFailed() {
    auto& players = KivoPuzzlePlayerManager::sharedManager();
    // A failed upload with an archived reply still ends as processed, using the old friends data.
    // Without one, the friends are forgotten and the failure is posted.
    if (players.hasArchivedFriends()) {
        players.unArchiveFriendsAndMe();
        afterMerge(players);
        return;
    }
    players.forgetFriends();
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationDBDataProcessFailed, nullptr,
                                                   messageInfo("Database closed."));
    LocalyticsEventsManager::sharedManager().tagEventErrorOfType("FB Data Process Failed / Database closed");
}

}  // namespace zel
