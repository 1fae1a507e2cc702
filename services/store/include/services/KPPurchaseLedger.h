#pragma once
// The purchase ledger: each store purchase is granted once, by its transaction id, and saved with
// the goods in the local player's record. The store's transaction may be finished only once that
// record is saved; until then the store hands it again at the next start, and the ledger tells
// whether its goods were already given.
//
// What a grant writes outside the record (the analytics' purchase totals) follows the save that
// holds the goods: a grant hands it to afterGrantSaved, and the ledger runs it once that save is
// made. So a kill between the two files never leaves the totals written for goods the record does
// not hold (a second grant at the next start would count the purchase twice); it may leave them
// unwritten. The flags that follow the record's grants (the free lives refill) follow its saves
// by themselves.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zel {

class KivoPuzzlePlayerMe;

class KPPurchaseLedger {
public:
    // Runs `grant` unless the record already holds the purchase, records the purchase and saves the
    // record. True when the saved record holds it: the transaction may be finished.
    static bool grantOnce(const std::string& purchaseID, const std::function<void()>& grant);
    // Called by a grant that grantOnce runs: `followUp` runs once the record holding the goods is
    // saved (at a later grantOnce of the same purchase when this save fails). Outside a grant, it
    // runs at once.
    static void afterGrantSaved(std::function<void()> followUp);

private:
    // What follows a purchase's grant, and the record that holds the grant: once that record is
    // gone (the player record loaded again), its follow-ups stand for goods no record holds.
    struct FollowUps {
        std::weak_ptr<const KivoPuzzlePlayerMe> record;
        std::vector<std::function<void()>> steps;
    };
    // Follow-ups of purchases whose save failed, by purchase id.
    static std::map<std::string, FollowUps>& waitingForASave();
};

}  // namespace zel
