#pragma once
// The social network's client where there is none (the desktop): a session that an open moves to
// "opening" (with the login screen, or from a cached token) and that otherwise stays where it is
// until the program or a test reports a state for it, with the token it is given, and "/me"
// requests that wait until they are answered or failed. Nothing reaches a network.
#include <memory>
#include <string>
#include <vector>

#include "services/KPFacebookManager.h"

namespace zel {

class KPSocialNetworkStandIn : public KPFacebookManager::Client {
public:
    using SessionState = KPFacebookManager::SessionState;
    using SessionError = KPFacebookManager::SessionError;

    SessionState activeSessionState() const override { return state_; }
    void openActiveSession(const std::vector<std::string>& readPermissions, bool showingUI,
                           KPFacebookManager::StateHandler handler) override;
    void closeAndClearTokenInformation() override;
    std::string accessToken() const override { return token_; }
    std::shared_ptr<KPFacebookManager::Request> requestForMe(KPFacebookManager::MeCompletion done) override;

    // Driving it: the session moves to `state` and its handler (the manager's when the session was
    // never opened here) hears of it.
    void reportState(SessionState state, const std::optional<SessionError>& error = std::nullopt);
    void setAccessToken(std::string token) { token_ = std::move(token); }
    // Answers or fails the oldest waiting "/me" request; false when none waits.
    bool answerMe(const plat::Value& result);
    bool failMe(const SessionError& error);
    int waitingMeRequests() const;
    int meRequestsMade() const { return meRequestsMade_; }

    // Where nothing will ever answer a login (the programs on the desktop): a login with the login
    // screen is refused on the next run-loop pass, as the social network refuses a failed login,
    // instead of opening for ever. Off at first: tests and the sandbox answer for the network.
    void setRefusesLogins(bool refuses) { refusesLogins_ = refuses; }

    // What the last open asked for.
    int opens() const { return opens_; }
    bool lastOpenShowedUI() const { return lastOpenShowedUI_; }
    const std::vector<std::string>& lastReadPermissions() const { return lastReadPermissions_; }
    int closes() const { return closes_; }

private:
    class MeRequest;
    bool finishMe(const plat::Value& result, const std::optional<SessionError>& error);
    void refuseOpeningSoon();

    SessionState state_ = SessionState::Created;
    KPFacebookManager::StateHandler handler_;
    std::string token_;
    std::vector<std::shared_ptr<MeRequest>> meRequests_;
    int meRequestsMade_ = 0;
    int opens_ = 0;
    bool lastOpenShowedUI_ = false;
    std::vector<std::string> lastReadPermissions_;
    int closes_ = 0;
    bool refusesLogins_ = false;
    // Tells this stand-in's refusals from those of one installed before it.
    const int identity_ = nextIdentity();
    static int nextIdentity();
};

}  // namespace zel
