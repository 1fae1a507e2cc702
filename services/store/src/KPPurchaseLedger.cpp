/*
 * Makes a paid purchase take effect once per player record and ties follow-up work to a successful
 * save. grantOnce skips the grant for an ID the record already holds, records new ones and saves.
 * Any follow-up passed to afterGrantSaved while the grant runs is queued under that ID and runs
 * only after archiveMe succeeds. A failed save leaves the queue in waitingForASave for the next
 * grantOnce of the same ID, and outside a grant afterGrantSaved runs the follow-up at once.
 */
#include "services/KPPurchaseLedger.h"

#include <utility>

#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Log.h"

namespace zel {
namespace {

// The follow-ups of the grant that runs now (main thread only, like every grant).
std::vector<std::function<void()>>* collecting = nullptr;

}  // namespace

std::map<std::string, KPPurchaseLedger::FollowUps>& KPPurchaseLedger::waitingForASave() {
    static auto* waiting = new std::map<std::string, FollowUps>();
    return *waiting;
}

void KPPurchaseLedger::afterGrantSaved(std::function<void()> followUp) {
    if (!followUp) return;
    if (collecting) {
        collecting->push_back(std::move(followUp));
    } else {
        followUp();
    }
}

bool KPPurchaseLedger::grantOnce(const std::string& purchaseID, const std::function<void()>& grant) {
    const auto& player = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!player) return false;
    FollowUps& followUps = waitingForASave()[purchaseID];
    // Steps queued under another or vanished record are dropped, not run for this one.
    if (followUps.record.lock() != player) followUps = FollowUps{player, {}};
    if (player->hasGrantedPurchase(purchaseID)) {
        plat::logInfo("store: purchase {} was granted before; not again", purchaseID);
    } else {
        if (grant) {
            auto* outer = std::exchange(collecting, &followUps.steps);
            grant();
            collecting = outer;
        }
        player->recordGrantedPurchase(purchaseID);
        plat::logInfo("store: purchase {} granted", purchaseID);
    }
    // Saved again even when known: an earlier save of this purchase may have failed.
    const bool saved = player->archiveMe();
    if (!saved) {
        if (followUps.steps.empty()) waitingForASave().erase(purchaseID);
        return false;
    }
    const auto due = std::move(followUps.steps);
    waitingForASave().erase(purchaseID);
    for (const auto& followUp : due) followUp();
    return true;
}

}  // namespace zel
