// Nothing the player holds or spent is lost or doubled by a kill at any instant. Each case runs a
// path that spends or grants something while DataFolderCopies keeps every state the data folder
// passes through (a kill leaves one of them); each state is then started afresh (the record and
// the settings read again from the disk, the interrupted level restored and let play) and what
// was spent must be held exactly once: still the player's, in force in the restored round with
// its prize on the board, or used by a round that ended.
//
// The crate cases walk the whole crate start (the tap, the wheel, the prize landing, its effect
// at rest, a first move, the round lost and its life taken) for a crate bought in a pack, earned
// from a quest or given back for a paid power-up whose level went. A case restores some ten
// states: each is a test of its own, well inside the time-out under the sanitizers.
//
// The free first take of an offered power-up walks from its tap at the out-of-moves offer to its
// round's end (a move or the bomb's tap, the window hidden and shown, the round lost again and the
// paid offer declined): the take is still free (its flag clear, no round held) or in force in the
// restored round (flag set), never both and never neither.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/ChainPlayer.h"
#include "DataFolderCopies.h"
#include "SceneTestSupport.h"
#include "StoreTestSupport.h"
#include "board/PieceKinds.h"
#include "board/PowerUpPlanner.h"
#include "game/KPPowerUpSpinner.h"
#include "game/LivesRefill.h"
#include "game/PopUpCallItQuitsAndPowerUps.h"
#include "game/PopUpGameStartGoals.h"
#include "model/KPDefaultHelper.h"
#include "model/KPQuest.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/ModelArchive.h"
#include "model/PowerUpType.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "services/KPPurchaseButton.h"
#include "services/KPPurchaseGrant.h"
#include "services/KPPurchaseLedger.h"

namespace zeltest {
namespace {

using zel::kMoves;

// Where the crates come from.
enum class Source { BoughtInAPack, EarnedFromAQuest, GivenBack };
// What the crate holds (the level offers only that kind).
enum class Prize { Dynamite, FireFreeze };
// How its round ends: lost at its last move, or left through the menu after the first.
enum class End { Lost, LeftThroughTheMenu };

const char* nameOf(Source source) {
    switch (source) {
        case Source::BoughtInAPack: return "bought in a pack";
        case Source::EarnedFromAQuest: return "earned from a quest";
        case Source::GivenBack: return "given back for a paid power-up whose level went";
    }
    return "?";
}

std::vector<int> everyCrateBut(int kept) {
    std::vector<int> excluded;
    for (int code = 0; code < zel::kPowerUpTypeCount; ++code) {
        if (zel::isSupplyCrateType(code) && code != kept) excluded.push_back(code);
    }
    return excluded;
}

const std::vector<std::string> kPlayable = {"R R R", "P B G", "B G P"};
const std::vector<std::string> kWithFire = {"? ? ? ?", "? F ? ?", "? ? ? ?", "? ? ? ?"};
// Plain dots with one pair on top; row 3, column 3 (from the bottom left) holds a plain dot, the
// one the bomb's explanation names.
const std::vector<std::string> kFive = {"P P R G B", "B R G Y B", "R G P B R", "G P B R G", "P B R G P"};

class KillAtEveryWriteTest : public SceneTest {
protected:
    // The level whose win completes the first pack.
    static int lastLevelOfFirstPack() {
        const auto& packs = zel::KivoPuzzlePackFactory::sharedFactory();
        int level = 1;
        while (packs.getIndexOfPackWithPuzzleWithIndex(level + 1) == packs.getIndexOfPackWithPuzzleWithIndex(1)) ++level;
        return level;
    }

    KillAtEveryWriteTest() { zel::registerModelArchiveClasses(); }

    static zel::KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    static std::filesystem::path folder() { return plat::dataDirectory(); }

    // The game killed: only what the data folder holds is left for the next start.
    void kill() {
        harness.runScene(fw::Scene::create());
        scene.reset();
        harness.step();
        plat::UserDefaults::resetAll();
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }
    void startAfresh(const DataFolderCopies::Copy& copy) {
        kill();
        DataFolderCopies::restore(folder(), copy);
        kill();
    }

    static std::shared_ptr<zel::KivoPuzzle> crateLevel(Prize prize) {
        const bool fire = prize == Prize::FireFreeze;
        // Two moves: the second loses the round.
        auto puzzle = level(kMoves, 2, fire ? kWithFire : kPlayable);
        puzzle->setSupplyCratesToExclude(everyCrateBut(fire ? zel::kPowerUpFireFreeze : zel::kPowerUpDynamite));
        return puzzle;
    }

    void giveCrates(Source source) {
        switch (source) {
            case Source::BoughtInAPack:
                zel::KPPurchaseLedger::grantOnce("pack-1", [] {
                    zel::KPPurchaseGrant::grantFromCatalogue("SmallSupplyCratesPack", nullptr);
                });
                break;
            case Source::EarnedFromAQuest:
                me().setCurrentQuest(zel::KPQuest::questWithTitle("Collect Zezu", zel::kGoalAnyZezu, 1, 2, 1));
                zel::KPQuestManager::sharedManager().rewardPlayerMeAndMarkQuestCompletion();
                break;
            case Source::GivenBack: {
                const auto gone = level(kMoves, 5, kPlayable, 100, 1, 2);
                me().setCurrentPuzzle(gone);
                me().keepPowerUpForPuzzle(*gone, zel::kPowerUpAddMoves);
                me().archiveMe();
                me().setCurrentPuzzle(nullptr);
                me().archiveMe();
                break;
            }
        }
        kill();
    }

    bool playAMove() {
        const auto chain = nextChain(*scene->gameBoard(), *scene->puzzle());
        if (chain.empty()) return false;
        dragChain(harness, *scene->gameBoard(), chain);
        return waitFor([&] { return scene->gameBoard()->isAtRest(); }, 6.0);
    }

    bool takesMoves() const {
        const auto& board = scene->gameBoard();
        return board->touchesEnabled() && board->isAtRest() && !scene->isShuffleMessageShowing();
    }

    // The crate start to the round's end; `firstMove` is the number of writes made before the
    // first move (the copies up to that index hold the round before it).
    void playCrateStart(Prize prize, End end, DataFolderCopies& copies, std::size_t& firstMove) {
        open(crateLevel(prize));
        harness.advance(0.3 + kSlideSettle);
        const auto button = scene->startOfGameGoalPopUp()->randomPowerButton();
        ASSERT_TRUE(button) << "the card offers the crate";
        harness.tap(centreOf(*button));
        harness.step();
        ASSERT_TRUE(scene->powerUpSpinner()) << "the wheel spins";
        harness.advance(2.0);
        ASSERT_TRUE(waitFor([&] { return scene->powerUp() != nullptr; }, 4.0)) << "the prize lands";
        ASSERT_TRUE(waitFor([&] { return takesMoves(); }, 6.0)) << "its effect ends";
        harness.advance(0.5);
        firstMove = copies.count();
        ASSERT_TRUE(waitFor([&] { return takesMoves(); }, 6.0));
        ASSERT_TRUE(playAMove()) << "the first move";
        harness.advance(1.0);
        ASSERT_TRUE(waitFor([&] { return takesMoves(); }, 6.0));
        if (end == End::LeftThroughTheMenu) {
            // Exit warns once the level counts as started; confirming costs the life and leaves.
            scene->onExitGameTapped();
            harness.advance(1.0);
            ASSERT_TRUE(scene->isAttemptingExit()) << "the leave warning";
            scene->onActionPopUpButtonTapped();
            harness.advance(2.0);
            return;
        }
        ASSERT_TRUE(playAMove()) << "the last move";
        ASSERT_TRUE(waitFor([&] { return scene->callItQuitsAndPowerUpsPopUp() || scene->gameOverPopUp(); }, 6.0))
            << "the round ends";
        if (!scene->gameOverPopUp()) scene->onPowerUpGameEndButtonTapped();
        harness.advance(2.0);
    }

    // The next start on a state a kill left: the crate is held once, and a round holding it gets
    // its prize on the board.
    void expectCrateHeldOnce(const DataFolderCopies::Copy& copy, int crates, Prize prize, bool beforeFirstMove) {
        startAfresh(copy);
        const auto inForce = me().paidPowerUpInForceForCurrentPuzzle();
        const int held = me().currentPuzzle() && inForce && zel::isSupplyCrateType(*inForce) ? 1 : 0;
        if (me().lives()->currentNumberOfLives() < zel::KivoPuzzleLives::kMaximumLives) {
            // The life a lost or left round costs is saved with the round's end: the crate was
            // used, and the round is not restored to cost a life again.
            EXPECT_EQ(me().supplyCrateQuantity(), crates - 1) << "used by the round that ended";
            EXPECT_EQ(held, 0) << "the ended round is no longer held";
            return;
        }
        EXPECT_EQ(me().supplyCrateQuantity() + held, crates) << "more: doubled, fewer: lost";
        if (!held) return;
        const auto kept = me().powerUpOnBoardForCurrentPuzzle();
        open(me().currentPuzzle(), true);
        // The board is laid 0.5 s after the start, a prize still to come acts on it after that.
        harness.advance(1.0);
        ASSERT_TRUE(waitFor([&] { return takesMoves() && !scene->gameBoard()->zezu().empty(); }, 8.0))
            << "the restored round plays";
        if (prize == Prize::Dynamite) {
            int dynamite = 0;
            for (const auto& dot : scene->gameBoard()->zezu()) dynamite += dot->kind() == zel::DotKind::Dynamite ? 1 : 0;
            EXPECT_LE(dynamite, zel::PowerUpPlanner::kMaxDynamite) << "the prize acted twice";
            if (beforeFirstMove) {
                EXPECT_GE(dynamite, 1) << "the prize on the restored board";
            }
        } else {
            ASSERT_TRUE(scene->powerUp()) << "the fire freeze in force";
            EXPECT_EQ(scene->powerUp()->powerUpType(), zel::kPowerUpFireFreeze);
            EXPECT_EQ(scene->powerUp()->quantity(), beforeFirstMove ? 5 : 4) << "the moves it has left";
            const auto atWork = scene->gameBoard()->powerUpAtWork();
            EXPECT_TRUE(atWork && atWork->powerUpType == zel::kPowerUpFireFreeze) << "the board holds the fire";
            EXPECT_TRUE(kept) << "kept with the saved round";
        }
        // Killed again once the restored round rests: still once.
        kill();
        const auto again = me().paidPowerUpInForceForCurrentPuzzle();
        const int heldAgain = me().currentPuzzle() && again && zel::isSupplyCrateType(*again) ? 1 : 0;
        EXPECT_EQ(me().supplyCrateQuantity() + heldAgain, crates) << "a second kill of the restored round";
    }

    // ---- the free first take at the out-of-moves offer --------------------------------------------

    bool offerIsOpen() const {
        const auto& card = scene->callItQuitsAndPowerUpsPopUp();
        return card && !card->powerUpButtons().empty() && card->powerUpButtons()[0]->isEnabled();
    }

    // What the program does when its window is hidden (the running level saved with the record)
    // and shown again (the return to the front lets go of a level no round holds).
    void hideAndShowTheWindow() {
        scene->attemptToSaveLayout();
        me().archiveMe();
        me().letGoOfInterruptedLevelAtReturn();
    }

    // Moves until the round runs out again; then its offer (sold now) is declined and the fail
    // card takes the life.
    void playToTheRoundsEnd() {
        const auto ended = [&] { return offerIsOpen() || scene->gameOverPopUp() != nullptr; };
        for (int move = 0; move < 10 && !ended(); ++move) {
            // A board left without a move is shuffled first.
            const auto playable = [&] { return takesMoves() && !scene->gameBoard()->noMoreMoves(); };
            if (!waitFor([&] { return ended() || playable(); }, 6.0) || ended()) break;
            ASSERT_TRUE(playAMove()) << "a move";
            harness.advance(0.5);
        }
        ASSERT_TRUE(waitFor(ended, 8.0)) << "the round ends";
        if (!scene->gameOverPopUp()) {
            harness.advance(kSlideSettle);
            ASSERT_TRUE(scene->callItQuitsAndPowerUpsPopUp()->powerUpButtons()[0]->powerUp()->isTutorialWatched())
                << "the second offer sells it";
            scene->onPowerUpGameEndButtonTapped();
        }
        harness.advance(2.0);
    }

    // A moves level lost at its first move, its offer (the power-up of `type`) open and free; then
    // the path from the tap on, each write's state kept by `copies`.
    void playFreeTake(int type, std::vector<DataFolderCopies::Copy>& states) {
        auto puzzle = level(kMoves, 1, kFive);
        if (type != zel::kPowerUpAddMoves) puzzle->setBonusPowerUpType(type);
        open(puzzle);
        harness.advance(0.3 + kSlideSettle);
        tapScene();
        harness.advance(kSlideSettle);
        ASSERT_TRUE(waitFor([&] { return takesMoves() && !scene->gameBoard()->noMoreMoves(); }, 6.0));
        ASSERT_TRUE(playAMove()) << "the move that loses the round";
        ASSERT_TRUE(waitFor([&] { return offerIsOpen(); }, 8.0)) << "the offer";
        harness.advance(kSlideSettle);
        const auto& button = scene->callItQuitsAndPowerUpsPopUp()->powerUpButtons()[0];
        ASSERT_EQ(button->powerUp()->powerUpType(), type);
        ASSERT_FALSE(button->powerUp()->isTutorialWatched()) << "free";
        DataFolderCopies copies(folder());
        harness.tap(centreOf(*button));
        harness.step();
        ASSERT_TRUE(scene->powerUp()) << "taken";
        if (type == zel::kPowerUpAddMoves) {
            ASSERT_TRUE(waitFor([&] { return takesMoves() && !scene->gameBoard()->noMoreMoves(); }, 6.0));
            ASSERT_TRUE(playAMove()) << "the first move on the free moves";
            harness.advance(0.5);
            hideAndShowTheWindow();
        } else {
            harness.advance(1.0);
            ASSERT_TRUE(scene->isPowerUpWaitingForTap()) << "the bomb waits for its tap";
            hideAndShowTheWindow();
            harness.step();
            harness.tap(pointOfCell(3, 3));
            ASSERT_TRUE(waitFor([&] { return !scene->isPowerUpWaitingForTap(); }, 2.0)) << "the bomb placed";
        }
        playToTheRoundsEnd();
        states = copies.stop();
    }

    // The next start on a state a kill left: the take is held once, still free or in force in the
    // restored round; never given back as bought.
    void expectFreeTakeOnce(const DataFolderCopies::Copy& copy, int type) {
        startAfresh(copy);
        const auto heldNow = [&] {
            return me().currentPuzzle() != nullptr && me().freePowerUpInForceForCurrentPuzzle() == type;
        };
        const auto spent = [&] { return zel::KivoPuzzlePowerUp::powerUpWithType(type)->isTutorialWatched(); };
        const bool held = heldNow();
        if (type == zel::kPowerUpAddMoves) {
            // Taken together: extra time's free take is spent with that of extra moves.
            EXPECT_EQ(zel::KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpAddTime)->isTutorialWatched(), spent());
        }
        EXPECT_FALSE(me().paidPowerUpInForceForCurrentPuzzle()) << "not held as bought";
        EXPECT_EQ(me().supplyCrateQuantity(), 0) << "never given back as bought";
        if (me().lives()->currentNumberOfLives() < zel::KivoPuzzleLives::kMaximumLives) {
            // Saved with the round's end: the take was used by it.
            EXPECT_FALSE(held) << "the ended round is no longer held";
            EXPECT_TRUE(spent()) << "used by the round that ended";
            return;
        }
        EXPECT_EQ(spent(), held) << "spent: in force in the saved round; not held: still free";
        if (!held) return;
        const auto waiting = me().powerUpOnBoardForCurrentPuzzle();
        const int limiter = me().currentPuzzle()->limiterAmount();
        open(me().currentPuzzle(), true);
        harness.advance(1.0);
        ASSERT_TRUE(waitFor([&] { return scene->gameBoard()->isAtRest() && !scene->gameBoard()->zezu().empty(); }, 8.0))
            << "the restored round is laid";
        if (type == zel::kPowerUpAddMoves) {
            EXPECT_GT(limiter, 0) << "the moves it gave";
            EXPECT_TRUE(waitFor([&] { return takesMoves(); }, 6.0)) << "the restored round plays";
            EXPECT_EQ(scene->puzzle()->limiterAmount(), limiter);
        } else if (waiting) {
            EXPECT_FALSE(waiting->paid);
            const auto atWork = scene->gameBoard()->powerUpAtWork();
            ASSERT_TRUE(atWork) << "the bomb waits on the restored board";
            EXPECT_EQ(atWork->powerUpType, type);
            EXPECT_EQ(atWork->quantity, 1) << "once";
        }
        // Killed again once the restored round rests: still once.
        kill();
        EXPECT_EQ(spent(), heldNow()) << "a second kill of the restored round";
        EXPECT_EQ(me().supplyCrateQuantity(), 0);
    }

    void freeTakeCase(int type) {
        std::vector<DataFolderCopies::Copy> states;
        playFreeTake(type, states);
        if (HasFatalFailure()) return;
        ASSERT_GE(states.size(), 4u) << "the tap, the first move, the window, the end: each saves";
        for (std::size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE("killed before write " + std::to_string(i + 1) + " of " + std::to_string(states.size() - 1));
            expectFreeTakeOnce(states[i], type);
            if (HasFatalFailure()) return;
        }
    }

    void crateCase(Source source, Prize prize, End end = End::Lost) {
        SCOPED_TRACE(nameOf(source));
        giveCrates(source);
        const int crates = me().supplyCrateQuantity();
        ASSERT_GT(crates, 0);
        std::size_t firstMove = 0;
        std::vector<DataFolderCopies::Copy> states;
        {
            DataFolderCopies copies(folder());
            playCrateStart(prize, end, copies, firstMove);
            if (HasFatalFailure()) return;
            states = copies.stop();
        }
        ASSERT_GE(states.size(), 2u) << "the tap saves";
        for (std::size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE("killed before write " + std::to_string(i + 1) + " of " + std::to_string(states.size() - 1));
            expectCrateHeldOnce(states[i], crates, prize, i <= firstMove);
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(KillAtEveryWriteTest, ACrateBoughtInAPackIsHeldOnceAtEveryInstantOfItsRound) {
    crateCase(Source::BoughtInAPack, Prize::Dynamite);
}

TEST_F(KillAtEveryWriteTest, ACrateEarnedFromAQuestIsHeldOnceAtEveryInstantOfItsRound) {
    crateCase(Source::EarnedFromAQuest, Prize::Dynamite);
}

TEST_F(KillAtEveryWriteTest, ACrateGivenBackIsHeldOnceAtEveryInstantOfItsRound) {
    crateCase(Source::GivenBack, Prize::Dynamite);
}

TEST_F(KillAtEveryWriteTest, AFireFreezeFromACrateHoldsWithTheMovesItHasLeftAtEveryInstant) {
    crateCase(Source::BoughtInAPack, Prize::FireFreeze);
}

TEST_F(KillAtEveryWriteTest, ACrateRoundLeftThroughTheMenuCostsOneLifeAndIsNotRestored) {
    crateCase(Source::BoughtInAPack, Prize::Dynamite, End::LeftThroughTheMenu);
}

TEST_F(KillAtEveryWriteTest, AFreeTakeOfMovesIsHeldOnceAtEveryInstantOfItsRound) {
    freeTakeCase(zel::kPowerUpAddMoves);
}

TEST_F(KillAtEveryWriteTest, AFreeTakeOfABombIsHeldOnceAtEveryInstantOfItsRound) {
    freeTakeCase(zel::kPowerUpBombPlacer);
}

// The other grants whose two writes (the record and the settings) a kill may split, and the
// grants at a level's end, each read again at every state its path leaves.
TEST_F(KillAtEveryWriteTest, EveryOtherGrantIsHeldOnceAtEveryInstant) {
    struct Case {
        const char* what;
        std::function<void(KillAtEveryWriteTest&)> before;  // the state the path starts from
        std::function<void(KillAtEveryWriteTest&)> path;
        // The state a kill left, read afresh: whole (nothing lost, nothing doubled).
        std::function<void(KillAtEveryWriteTest&)> expectWhole;
    };
    const auto loseThreeLives = [](KillAtEveryWriteTest&) {
        for (int i = 0; i < 3; ++i) me().decreaseLife();
        me().archiveMe();
    };
    const Case cases[] = {
        {"the free lives refill", loseThreeLives,
         [](KillAtEveryWriteTest&) { zel::grantFreeLivesRefill(me()); },
         [](KillAtEveryWriteTest&) {
             const bool refilled = me().lives()->currentNumberOfLives() == zel::KivoPuzzleLives::kMaximumLives;
             EXPECT_EQ(refilled, me().haveUsedFreeLives()) << "spent with its lives, or not at all";
         }},
        {"a crate pack bought", [](KillAtEveryWriteTest&) {},
         [](KillAtEveryWriteTest&) {
             zel::KPPurchaseLedger::grantOnce(
                 "pack-2", [] { zel::KPPurchaseGrant::grantFromCatalogue("SmallSupplyCratesPack", nullptr); });
         },
         [](KillAtEveryWriteTest&) {
             const bool granted = me().hasGrantedPurchase("pack-2");
             EXPECT_EQ(me().supplyCrateQuantity(), granted ? 4 : 0) << "granted with its ledger entry";
             // The totals (settings) follow the record: never counted for goods it does not hold.
             EXPECT_LE(zel::KPDefaultHelper::getNumberOfPurchaces(), granted ? 1 : 0) << "a purchase counted twice";
         }},
        {"lives bought", loseThreeLives,
         [](KillAtEveryWriteTest&) {
             zel::KPPurchaseLedger::grantOnce("lives-1", [] { zel::KPPurchaseGrant::grantFromCatalogue("lives", nullptr); });
         },
         [](KillAtEveryWriteTest&) {
             const bool granted = me().hasGrantedPurchase("lives-1");
             const bool refilled = me().lives()->currentNumberOfLives() == zel::KivoPuzzleLives::kMaximumLives;
             EXPECT_EQ(refilled, granted) << "the lives with their ledger entry";
             const bool refillFlag =
                 zel::KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpLivesRefill)->isTutorialWatched();
             EXPECT_EQ(refillFlag, granted) << "the free refill spent with the lives bought, or not at all";
             EXPECT_LE(zel::KPDefaultHelper::getNumberOfPurchaces(), granted ? 1 : 0) << "a purchase counted twice";
         }},
        {"the first quest", [](KillAtEveryWriteTest&) { zel::KPDefaultHelper::completeTutorialPackWithName("Quests"); },
         [](KillAtEveryWriteTest&) { zel::KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false); },
         [](KillAtEveryWriteTest&) {
             const bool given = zel::KPDefaultHelper::didUserGotFirstQuest();
             EXPECT_EQ(me().currentQuest() != nullptr, given) << "the flag with the quest it stands for";
             // The map issues again: the first quest, whether it was given before the kill or not.
             zel::KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
             ASSERT_TRUE(me().currentQuest());
             EXPECT_EQ(me().currentQuest()->questTitle(), "First Quest") << "lost for a random daily quest";
         }},
        {"the first supply crates", [](KillAtEveryWriteTest&) {},
         [](KillAtEveryWriteTest&) { me().handOutFirstSupplyCrates(1); },
         [](KillAtEveryWriteTest&) {
             const bool flag = zel::KPDefaultHelper::didUserGotFirstSupplyCrates();
             EXPECT_EQ(me().supplyCrateQuantity(), flag ? 1 : 0) << "the flag with the crate it stands for";
             // The map hands them out again where the flag is clear: once in all.
             if (!flag) me().handOutFirstSupplyCrates(1);
             EXPECT_EQ(me().supplyCrateQuantity(), 1);
         }},
        {"a quest's reward", [](KillAtEveryWriteTest&) {
             me().setCurrentQuest(zel::KPQuest::questWithTitle("Collect Zezu", zel::kGoalAnyZezu, 1, 3, 1));
             me().currentQuest()->questGoal()->setCurrentAmount(1);
             me().archiveMe();
         },
         [](KillAtEveryWriteTest&) { zel::KPQuestManager::sharedManager().rewardPlayerMeAndMarkQuestCompletion(); },
         [](KillAtEveryWriteTest&) {
             // Not paid yet: still the completed quest, which the map pays at the next start.
             const bool paid = me().supplyCrateQuantity() == 3;
             EXPECT_EQ(paid, me().currentQuest() == nullptr) << "paid with the quest closed, or not at all";
             if (!paid) {
                 EXPECT_TRUE(zel::KPQuestManager::sharedManager().checkForCurrentQuestCompletion());
             }
         }},
        {"a won level: stars, score, progress and the pack's postcard",
         [](KillAtEveryWriteTest&) { me().setProgress(lastLevelOfFirstPack()); me().archiveMe(); },
         [](KillAtEveryWriteTest&) {
             zel::KivoPuzzlePlayerManager::sharedManager().updateMeWithCurrentScore(1000, lastLevelOfFirstPack());
         },
         [](KillAtEveryWriteTest&) {
             const int level = lastLevelOfFirstPack();
             const bool won = me().getProgress() == level + 1;
             EXPECT_EQ(me().getStarsViaGlobalPuzzleIndex(level) > 0, won) << "the stars with the progress";
             EXPECT_EQ(me().getTopScoreViaGlobalPuzzleIndex(level) == 1000, won) << "the score with the progress";
             EXPECT_EQ(me().postcards().size(), won ? 1u : 0u) << "the postcard with the progress";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh({});
        c.before(*this);
        kill();
        std::vector<DataFolderCopies::Copy> states;
        {
            DataFolderCopies copies(folder());
            c.path(*this);
            states = copies.stop();
        }
        for (std::size_t i = 0; i < states.size(); ++i) {
            SCOPED_TRACE("killed before write " + std::to_string(i + 1) + " of " + std::to_string(states.size() - 1));
            startAfresh(states[i]);
            (void)me();  // the start's own load, which sets the flags that follow the record
            c.expectWhole(*this);
        }
    }
}

}  // namespace
}  // namespace zeltest
