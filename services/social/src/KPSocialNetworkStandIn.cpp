/*
 * Records what the app asks of the social network, and answers only when its answerMe, failMe or
 * refusal paths run. openActiveSession counts opens, keeps the permissions, UI flag and handler,
 * and moves the session to Opening when a login screen or cached token would start it. With
 * refusesLogins_ set, refuseOpeningSoon reports a failed login on a later run-loop turn.
 * reportState sets state_ and then calls the stored handler, or the shared KPFacebookManager when
 * no handler is set. requestForMe queues MeRequest objects, and answerMe and failMe settle them
 * one at a time, oldest first.
 */
#include "services/KPSocialNetworkStandIn.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"
#include "platform/RunLoop.h"

namespace zel {

// A "/me" request waiting for its answer; a cancelled one never hears it.
class KPSocialNetworkStandIn::MeRequest : public KPFacebookManager::Request {
public:
    // cancel empties the completion, which is how both waiting() and take() recognise a cancelled
    // request.
    explicit MeRequest(KPFacebookManager::MeCompletion done) : done_(std::move(done)) {}
    void cancel() override { done_ = nullptr; }
    // The completion is handed out at most once; a second take, or a take after cancel, yields an
    // empty one.
    KPFacebookManager::MeCompletion take() { return std::exchange(done_, nullptr); }
    bool waiting() const { return static_cast<bool>(done_); }

private:
    KPFacebookManager::MeCompletion done_;
};

void KPSocialNetworkStandIn::openActiveSession(const std::vector<std::string>& readPermissions, bool showingUI,
                                               KPFacebookManager::StateHandler handler) {
    ++opens_;
    lastOpenShowedUI_ = showingUI;
    lastReadPermissions_ = readPermissions;
    handler_ = std::move(handler);
    const bool open = state_ == SessionState::Open || state_ == SessionState::OpenTokenExtended;
    // The login screen (or a cached token) starts the opening; the answer never comes by itself.
    if (!open && (showingUI || state_ == SessionState::CreatedTokenLoaded)) state_ = SessionState::Opening;
    // Only logins that showed UI and actually reached Opening are refused; a silent open is left
    // waiting.
    if (refusesLogins_ && showingUI && state_ == SessionState::Opening) {
        plat::logInfo("social network: no client here, the login fails");
        refuseOpeningSoon();
        return;
    }
    plat::logInfo("social network: no client here, no answer to the login{}", showingUI ? "" : " (silent)");
}

int KPSocialNetworkStandIn::nextIdentity() {
    // One counter is shared by all instances, so successive calls return 1, 2, 3 across every
    // instance.
    static int identities = 0;
    return ++identities;
}

void KPSocialNetworkStandIn::refuseOpeningSoon() {
    // The identity and open count are captured by value rather than this, so the deferred check
    // looks the network up again. A later open, or a different instance, makes the queued refusal
    // do nothing.
    const int identity = identity_;
    const int open = opens_;
    plat::RunLoop::main().performAfterDelay(0.0, [identity, open] {
        // Only this open of this stand-in, if it is still opening.
        KPSocialNetworkStandIn* network = KPFacebookManager::standIn();
        if (!network || network->identity_ != identity || network->opens_ != open ||
            network->state_ != SessionState::Opening) {
            return;
        }
        SessionError refused;
        refused.userShouldBeNotified = true;
        network->reportState(SessionState::ClosedLoginFailed, refused);
    });
}

void KPSocialNetworkStandIn::closeAndClearTokenInformation() {
    ++closes_;
    // The token is cleared on every call, but Closed is reported only from an open or opening
    // session, so closing twice reports once.
    token_.clear();
    const bool wasLive = state_ == SessionState::Open || state_ == SessionState::OpenTokenExtended ||
                         state_ == SessionState::Opening;
    if (wasLive) reportState(SessionState::Closed);
}

std::shared_ptr<KPFacebookManager::Request> KPSocialNetworkStandIn::requestForMe(KPFacebookManager::MeCompletion done) {
    // Every request is counted here, including ones that are later cancelled.
    ++meRequestsMade_;
    auto request = std::make_shared<MeRequest>(std::move(done));
    meRequests_.push_back(request);
    return request;
}

void KPSocialNetworkStandIn::reportState(SessionState state, const std::optional<SessionError>& error) {
    // state_ is updated before the handler runs, so a handler that reads the state sees the new
    // value.
    state_ = state;
    if (handler_) {
        const auto handler = handler_;  // the handler may open the session again
        handler(state, error);
    } else {
        KPFacebookManager::sharedManager().sessionStateChanged(state, error);
    }
}

int KPSocialNetworkStandIn::waitingMeRequests() const {
    // Cancelled requests still in the list are not counted.
    return static_cast<int>(std::count_if(meRequests_.begin(), meRequests_.end(),
                                          [](const auto& request) { return request->waiting(); }));
}

bool KPSocialNetworkStandIn::finishMe(const plat::Value& result, const std::optional<SessionError>& error) {
    // Requests are visited oldest first. Cancelled ones met before the first waiting request are
    // erased by the loop step; the first waiting one is erased and answered. Nothing waiting gives
    // false.
    for (auto it = meRequests_.begin(); it != meRequests_.end(); it = meRequests_.erase(it)) {
        if (auto done = (*it)->take()) {
            meRequests_.erase(it);
            done(result, error);
            return true;
        }
    }
    return false;
}

bool KPSocialNetworkStandIn::answerMe(const plat::Value& result) { return finishMe(result, std::nullopt); }

bool KPSocialNetworkStandIn::failMe(const SessionError& error) { return finishMe(plat::Value(), error); }

}  // namespace zel
