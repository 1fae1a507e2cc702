#pragma once
// The social network and the score upload: opens and closes the social network's session, turns
// each of its state changes into the local player's social identity and the program's
// notifications, asks for the player's own profile ("/me") when the weekly re-check is due or the
// identity is incomplete, turns the client's errors into alert and notification texts, and then
// has the player's changed scores uploaded; the reply (friends and their scores) is merged by the
// player model.
//
// The social network's client is behind `KPFacebookManager::Client`. The desktop has none: the
// stand-in installed at start (KPSocialNetworkStandIn) opens nothing by itself and is driven by
// the program or a test. The score upload goes through the score server's client
// (KPDatabaseConnectionManager); a failed one merges the cached friends-and-scores reply when there
// is one.
//
// Failure notifications carry their text under plat::kNotificationKeyMessage.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Value.h"

namespace zel {

class KPSocialNetworkStandIn;

class KPFacebookManager {
public:
    // The client's session states.
    enum class SessionState { Created, CreatedTokenLoaded, Opening, Open, OpenTokenExtended, ClosedLoginFailed, Closed };
    // An error as the client classifies it.
    struct SessionError {
        bool userShouldBeNotified = false;
        // Cancelled by the user, or the session has to be opened again.
        bool cancelledOrReopen = false;
        // With a failed request: the social network's reply, parsed.
        plat::Value reply;
    };
    using StateHandler = std::function<void(SessionState, const std::optional<SessionError>&)>;
    using MeCompletion = std::function<void(const plat::Value& result, const std::optional<SessionError>& error)>;

    class Request {
    public:
        virtual ~Request() = default;
        virtual void cancel() = 0;
    };
    // The social network's client as the manager uses it. Handlers run on the main thread.
    class Client {
    public:
        virtual ~Client() = default;
        virtual SessionState activeSessionState() const = 0;
        // Every later state change of the opened session goes to `handler`.
        virtual void openActiveSession(const std::vector<std::string>& readPermissions, bool showingUI,
                                       StateHandler handler) = 0;
        // A session that was open or opening reports its closed state afterwards.
        virtual void closeAndClearTokenInformation() = 0;
        virtual std::string accessToken() const = 0;
        // The graph request for "/me"; its answer holds "id", "name" and "email".
        virtual std::shared_ptr<Request> requestForMe(MeCompletion done) = 0;
    };
    // A system alert with one button.
    using AlertPresenter =
        std::function<void(const std::string& title, const std::string& message, const std::string& button)>;

    static constexpr const char* kExpirationCheckDateKey = "facebookExpirationCheckDate";
    static constexpr double kExpirationCheckSeconds = 604800.0;
    static constexpr int kTokenRejectedRetries = 3;
    static constexpr std::int64_t kTokenRejectedCode = 190;
    static constexpr const char* kCrashValueConnected = "Facebook connected";

    static KPFacebookManager& sharedManager();
    // nullptr: a fresh stand-in.
    static void setClient(std::unique_ptr<Client> client);
    // The installed stand-in, or nullptr when a real client is installed.
    static KPSocialNetworkStandIn* standIn();
    // nullptr: alerts are logged.
    static void setAlertPresenter(AlertPresenter presenter);

    // True while the client's session is open (open, or open with an extended token).
    bool isConnected() const;
    // Whether the client holds a session created from a cached token (opened at launch without UI).
    bool hasCachedTokenSession() const;
    // Opens the client's session with the read permissions, with or without the login screen.
    void connectFacebookWithShowingUI(bool showingUI);
    // The single handler of the session's state changes.
    void sessionStateChanged(SessionState state, const std::optional<SessionError>& error = std::nullopt);
    void disconnectFacebook();
    // The profile check: "/me" when due or when the identity is incomplete, else straight to the upload.
    void getFacebookMe();
    // Cancels the most recent "/me" request, if one was ever started.
    void cancelAllRequests();
    // The client's part of the application becoming active.
    void handleDidBecomeActive() {}
    // Starts the score upload of the levels changed since the last one; its answer ends in
    // uploadSucceeded or uploadFailed.
    void contactDB();

    void handleAuthError(const SessionError& error);
    void handleAPICallError(const SessionError& error);
    // Clears the local player's social identity (not saved here) and drops what that account
    // fetched (dropWhatTheAccountFetched).
    void cleanMeUp();
    // Throws away the friends' medals.
    void cleanFriendsUp();
    // Whether the weekly "/me" check is due; sets the reconnects allowed after a rejected token.
    // The check that follows a reconnect made after a rejected token keeps the reconnects left
    // instead, so that a token rejected every time ends in the alert.
    bool shouldCheckIfFacebookTokenExpired();
    void storeNextFacebookExpirationCheckDate();
    int tokenExpirationCheckRetryCount() const { return tokenExpirationCheckRetryCount_; }

    // A reply to the upload that sent `uploaded`: clears what was sent (levels improved since stay),
    // merges and caches the reply, grants the postcards of the progress, issues the daily quest,
    // saves the player and posts the data-processed notification.
    void uploadSucceeded(const plat::Value& reply, const KivoPuzzlePlayerMe::UploadSnapshot& uploaded);
    // No reply: the cached one is merged instead when it is the current account's; otherwise the
    // friends held (another account's) are forgotten and the failure is posted and reported to
    // analytics as "FB Data Process Failed / Database closed".
    void uploadFailed();

private:
    KPFacebookManager();
    void myInfoReceived(const plat::Value& result);
    // The friends, their scores and medals, and the player's own medals handed out among them,
    // belong to the account whose upload fetched them: they go, in memory and in the widget's feed,
    // when its session closes or the social id changes, before anything of the next account is
    // posted, and an upload of that account that is still under way is no longer merged. The
    // cached reply stays, kept under its owner's id (merged again only for that account).
    void dropWhatTheAccountFetched();
    void showLoginFailedAlert(const std::string& message);

    std::unique_ptr<Client> client_;
    std::shared_ptr<Request> meConn_;
    int tokenExpirationCheckRetryCount_ = 0;
    // A reconnect after a rejected token is under way: its profile check counts against the same retries.
    bool reconnectingAfterRejectedToken_ = false;
    // Bumped whenever the account ends or changes; an upload answers only for the one it was sent in.
    std::uint64_t accountGeneration_ = 0;
};

}  // namespace zel
