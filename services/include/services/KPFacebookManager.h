#pragma once
// The social network and the score upload. No social-network client exists yet: nothing opens a
// session by itself. What the client will report comes in through sessionStateChanged and the
// profile answers, which post the same notifications the client's answers will lead to, so whatever
// listens (the connect module) is driven as it will be. The score upload goes through the score
// server's client (KPDatabaseConnectionManager); a failed one merges the cached friends-and-scores
// reply when there is one.
//
// Failure notifications carry the text to show under plat::kNotificationKeyMessage.
#include <optional>
#include <string>

#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Value.h"

namespace zel {

class KPFacebookManager {
public:
    enum class SessionState { Open, Closed, Failed };

    static KPFacebookManager& sharedManager();

    // True while a session is open.
    bool isConnected() const { return sessionOpen_; }
    // Whether the client holds a session created from a cached token; never yet.
    bool hasCachedTokenSession() const { return false; }
    // Opens a session (showing the login screen when `showingUI`); without a social-network
    // client nothing answers, and the player can cancel.
    void connectFacebookWithShowingUI(bool showingUI);
    // Closes the session, forgets its token and the friends (here and in the widget's feed); the
    // closed notification follows.
    void disconnectFacebook();
    // Drops the running request for the player's own profile: its answer, if it comes, is ignored.
    void cancelAllRequests();
    // The client's part of the application becoming active.
    void handleDidBecomeActive() {}
    // Starts the score upload of the levels changed since the last one; its answer ends in
    // uploadSucceeded or uploadFailed.
    void contactDB();

    // The client's report of the session: Open posts the opened notification, asks for the player's
    // own profile and starts the upload; Closed and Failed end the session and post theirs (Failed
    // with `message`). Analytics hears of every open and close ("Social Network Authenticated") and
    // of a failure ("App Error" "FB Session Failed").
    void sessionStateChanged(SessionState state, const std::string& message = {});
    // Answers to the request for the player's own profile: the name is stored; a failure posts
    // its text ("App Error" "FB User Info Failed / Connection Closed"). Answers to a cancelled
    // request are ignored.
    void myInfoReceived(const std::optional<std::string>& name);
    void myInfoFailed(const std::string& message);
    // Whether a request for the player's own profile is waiting for its answer.
    bool isRequestingMyInfo() const { return requestingMyInfo_; }

    // A reply to the upload that sent `uploaded`: clears what was sent (levels improved since stay),
    // merges and caches the reply, grants the postcards of the progress, issues the daily quest,
    // saves the player and posts the data-processed notification.
    void uploadSucceeded(const plat::Value& reply, const KivoPuzzlePlayerMe::UploadSnapshot& uploaded);
    // No reply: the cached one is merged instead when there is one; otherwise the failure is posted
    // and reported to analytics as "FB Data Process Failed / Database closed".
    void uploadFailed();

private:
    bool sessionOpen_ = false;
    bool requestingMyInfo_ = false;
};

}  // namespace zel
