#pragma once
// The social network and the score upload. No social-network session and no score server client
// exist yet: the player is never connected, and an upload fails at once, which merges the cached
// friends-and-scores reply when there is one. The success path merges a reply as the server's client
// will hand it over.
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Value.h"

namespace zel {

class KPFacebookManager {
public:
    static KPFacebookManager& sharedManager();

    // True while a session is open; never yet.
    bool isConnected() const { return false; }
    // Whether the client holds a session created from a cached token; never yet.
    bool hasCachedTokenSession() const { return false; }
    // Opens a session (showing the login screen when `showingUI`); without a social-network
    // client it reports nothing.
    void connectFacebookWithShowingUI(bool showingUI);
    // The client's part of the application becoming active.
    void handleDidBecomeActive() {}
    // Starts the score upload of the levels changed since the last one.
    void contactDB();

    // A reply to the upload that sent `uploaded`: clears what was sent (levels improved since stay),
    // merges and caches the reply, grants the postcards of the progress, issues the daily quest,
    // saves the player and posts the data-processed notification.
    void uploadSucceeded(const plat::Value& reply, const KivoPuzzlePlayerMe::UploadSnapshot& uploaded);
    // No reply: the cached one is merged instead when there is one; otherwise the failure is posted
    // and reported to analytics as "FB Data Process Failed".
    void uploadFailed();
};

}  // namespace zel
