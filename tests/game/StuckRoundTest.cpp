// A round that can no longer change ends, whatever acted last. Every bonus power-up a level can
// name is offered on a board left without a move (a fixed board, which never spawns or shuffles)
// and on a moves board whose moves ran out, taken, and let act: afterwards the round either goes
// on with a move to make or is over; it never waits for ever on a board nothing can change.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OneMoveThenStuckBoard.h"
#include "SceneTestSupport.h"
#include "StoreTestSupport.h"
#include "board/PieceKinds.h"
#include "game/PopUpCallItQuitsAndPowerUps.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/ModelArchive.h"
#include "model/PowerUpType.h"
#include "platform/Paths.h"
#include "services/KPPurchaseButton.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "ui/KPCallToActionButton.h"

namespace zeltest {
namespace {

using zel::kFixed;
using zel::kMoves;

enum class Outcome {
    NoOffer,  // nothing that could act is offered: the round ends as lost at once
    Ends,     // the power-up acts and the round ends again (no move left, or the moves out)
    GoesOn,   // the round goes on with a move to make
    Either,   // an effect drawn at random: whichever, but one of the two
};

struct StuckCase {
    const char* name;
    int levelType;
    int bonus;
    Outcome outcome;
    bool iceOnBoard = true;
};

class StuckRoundTest : public SceneTest {
protected:
    void TearDown() override {
        for (int type = 0; type <= zel::kPowerUpSquaresMaker; ++type) {
            if (auto powerUp = zel::KivoPuzzlePowerUp::powerUpWithType(type)) powerUp->setTutorialNotWatched();
        }
    }

    static std::shared_ptr<zel::KivoPuzzle> stuckLevel(int type, int bonus, bool iceOnBoard = true) {
        auto puzzle = level(type, 1, kOneMoveThenStuck);
        const auto tiles = zel::makeLayout(layoutTopFirst(iceOnBoard ? kIceUnderTwoCells : kPlainTiles));
        puzzle->setInitialTileLayout(tiles);
        puzzle->setTileLayout(tiles);
        puzzle->setBonusPowerUpType(bonus);
        return puzzle;
    }

    // The level's only move, the offer, the power-up taken and (when it waits for one) tapped,
    // and then the round: it must go on with a move to make or end, as the case says.
    void playToTheEndAfterThePowerUp(const StuckCase& c) {
        // Each case takes its power-up for free, as a first use: a new player, whose record (the
        // one word on free takes) and flags know no take spent.
        for (int type = 0; type <= zel::kPowerUpSquaresMaker; ++type) {
            if (auto powerUp = zel::KivoPuzzlePowerUp::powerUpWithType(type)) powerUp->setTutorialNotWatched();
        }
        std::filesystem::remove(plat::joinPath(plat::documentsDirectory(), zel::KivoPuzzlePlayerMe::kArchiveFileName));
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        auto puzzle = stuckLevel(c.levelType, c.bonus, c.iceOnBoard);
        openAndStart(puzzle);
        ASSERT_TRUE(boardTakesAMove());
        dragCells(kTheOnlyMove);
        const int endsBefore = scene->endSequencesShown();
        ASSERT_TRUE(waitFor([&] { return scene->endSequencesShown() > endsBefore; }, 5.0)) << "out of moves";

        if (c.outcome == Outcome::NoOffer) {
            harness.advance(kSlideSettle);
            EXPECT_FALSE(scene->callItQuitsAndPowerUpsPopUp());
            EXPECT_TRUE(scene->gameOverPopUp()) << "the fail card";
            return;
        }
        ASSERT_TRUE(waitFor([&] { return offerIsOpen(); }, 5.0)) << "the offer";
        harness.advance(kSlideSettle);
        harness.tap(centreOf(*scene->callItQuitsAndPowerUpsPopUp()->powerUpButtons()[0]));
        harness.step();
        ASSERT_TRUE(scene->powerUp()) << "taken for free";
        const int taken = scene->powerUp()->powerUpType();
        if (zel::isTapOnBoardPowerUpType(taken)) {
            harness.advance(1.0);
            harness.tap(pointOfCell(kTapRow, kTapColumn));
            harness.step();
        }
        const int endsAfterTaking = scene->endSequencesShown();
        // The effect runs (some, as the pyramid's light, for seconds, the board taking touches
        // meanwhile), the board settles, and the round ends or goes on: game time passes until it
        // ends, or long enough that an end would have come.
        const auto hasEnded = [&] { return scene->endSequencesShown() > endsAfterTaking && !roundIsLive(); };
        waitFor(hasEnded, 12.0);
        const bool ended = hasEnded();
        const bool goesOn = scene->endSequencesShown() == endsAfterTaking && boardTakesAMove();
        EXPECT_TRUE(ended || goesOn) << "the round neither went on nor ended";
        if (c.outcome == Outcome::Ends) {
            EXPECT_TRUE(ended) << "the round ended again";
        } else if (c.outcome == Outcome::GoesOn) {
            EXPECT_TRUE(goesOn) << "the round goes on";
        }
    }

    bool offerIsOpen() const {
        const auto& card = scene->callItQuitsAndPowerUpsPopUp();
        return card && !card->powerUpButtons().empty() && card->powerUpButtons()[0]->isEnabled();
    }

    bool roundIsLive() const { return !scene->gameMode()->gameIsOver() && !scene->gameMode()->gameIsWaitingToBeOver(); }

    bool boardTakesAMove() const {
        const auto& board = *scene->gameBoard();
        return roundIsLive() && board.touchesEnabled() && board.isAtRest() && !board.noMoreMoves();
    }
};

TEST_F(StuckRoundTest, EveryBonusPowerUpLeavesARoundThatGoesOnOrEnds) {
    using O = Outcome;
    const StuckCase cases[] = {
        {"fixed: no bonus set (extra moves)", kFixed, 0, O::NoOffer},
        {"fixed: extra moves", kFixed, zel::kPowerUpAddMoves, O::NoOffer},
        {"fixed: extra time", kFixed, zel::kPowerUpAddTime, O::NoOffer},
        // The bomb placer ends the round once used, as it does with the moves out, though here
        // the bomb opens a move.
        {"fixed: bomb, which ends the round once used", kFixed, zel::kPowerUpBombPlacer, O::Ends},
        {"fixed: expander, which opens a move", kFixed, zel::kPowerUpExpander, O::GoesOn},
        {"fixed: moves and bomb, which opens a move", kFixed, zel::kPowerUpMovesAndBomb, O::GoesOn},
        {"fixed: moves and extinguisher, the fire gone and a move open", kFixed,
         zel::kPowerUpMovesAndFireExtinguisher, O::GoesOn},
        {"fixed: moves and ice pick, the ice cracked and still no move", kFixed, zel::kPowerUpMovesAndIceCracker,
         O::Ends},
        {"fixed: moves and ice pick with no ice left (extra moves)", kFixed, zel::kPowerUpMovesAndIceCracker,
         O::NoOffer, false},
        {"fixed: fire freeze, which no move will ever use up", kFixed, zel::kPowerUpFireFreeze, O::Ends},
        {"fixed: ice pick", kFixed, zel::kPowerUpIceCracker, O::Ends},
        {"fixed: sledge hammer without blocks", kFixed, zel::kPowerUpBlockBreaker, O::Ends},
        {"fixed: dynamite", kFixed, zel::kPowerUpDynamite, O::Either},
        {"fixed: waterfall, one colour everywhere", kFixed, zel::kPowerUpWaterfall, O::GoesOn},
        {"fixed: shuffle dot", kFixed, zel::kPowerUpShuffleDot, O::Either},
        {"fixed: pyramid", kFixed, zel::kPowerUpPyramid, O::Either},
        {"fixed: anchor grab without anchors", kFixed, zel::kPowerUpAnchorSmash, O::Ends},
        {"fixed: sure shot", kFixed, zel::kPowerUpSureShot, O::Either},
        {"fixed: bomb drop", kFixed, zel::kPowerUpRandomBombs, O::Either},
        {"fixed: force flood", kFixed, zel::kPowerUpSquaresMaker, O::Either},

        {"moves: extra moves", kMoves, zel::kPowerUpAddMoves, O::GoesOn},
        {"moves: extra time, counted as moves", kMoves, zel::kPowerUpAddTime, O::GoesOn},
        {"moves: bomb, the moves still out", kMoves, zel::kPowerUpBombPlacer, O::Ends},
        {"moves: expander, the moves still out", kMoves, zel::kPowerUpExpander, O::Ends},
        {"moves: moves and bomb", kMoves, zel::kPowerUpMovesAndBomb, O::GoesOn},
        {"moves: moves and extinguisher", kMoves, zel::kPowerUpMovesAndFireExtinguisher, O::GoesOn},
        {"moves: moves and ice pick", kMoves, zel::kPowerUpMovesAndIceCracker, O::GoesOn},
        {"moves: fire freeze, the moves still out", kMoves, zel::kPowerUpFireFreeze, O::Ends},
        {"moves: ice pick", kMoves, zel::kPowerUpIceCracker, O::Ends},
        {"moves: sledge hammer", kMoves, zel::kPowerUpBlockBreaker, O::Ends},
        {"moves: dynamite", kMoves, zel::kPowerUpDynamite, O::Ends},
        {"moves: waterfall", kMoves, zel::kPowerUpWaterfall, O::Ends},
        {"moves: shuffle dot", kMoves, zel::kPowerUpShuffleDot, O::Ends},
        {"moves: pyramid", kMoves, zel::kPowerUpPyramid, O::Ends},
        {"moves: anchor grab", kMoves, zel::kPowerUpAnchorSmash, O::Ends},
        {"moves: sure shot", kMoves, zel::kPowerUpSureShot, O::Ends},
        {"moves: bomb drop", kMoves, zel::kPowerUpRandomBombs, O::Ends},
        {"moves: force flood", kMoves, zel::kPowerUpSquaresMaker, O::Ends},
    };
    for (const StuckCase& c : cases) {
        SCOPED_TRACE(c.name);
        playToTheEndAfterThePowerUp(c);
    }
}

// Killed with the ice pick bought on a stuck fixed board and the success box
// still up, the game restores the level with the power-up kept for it: it acts
// on the restored board, the board is still without a move, and the round ends
// there, with nothing given back (it was played) and nothing kept for a later
// start.
TEST_F(StuckRoundTest, AStuckFixedBoardRestoredWithItsPaidPowerUpEndsOnceItActed) {
    zel::registerModelArchiveClasses();
    int crates = 0;
    {
        StoreScope store;
        auto puzzle = stuckLevel(kFixed, zel::kPowerUpMovesAndIceCracker);
        openAndStart(puzzle);
        dragCells(kTheOnlyMove);
        ASSERT_TRUE(waitFor([&] { return offerIsOpen(); }, 5.0)) << "the offer";
        crates = zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->supplyCrateQuantity();
        scene->purchasePowerUp(zel::KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpMovesAndIceCracker));
        harness.advance(1.0);
        ASSERT_TRUE(scene->purchaseOverlay()->successBox()) << "paid; the game is killed here";
    }
    zel::KivoPuzzlePlayerManager::resetSharedManager();
    auto& next = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    const auto restored = next.currentPuzzle();
    ASSERT_TRUE(restored) << "the level was saved with the power-up";
    ASSERT_EQ(next.powerUpsForCurrentPuzzle(), std::vector<int>{zel::kPowerUpMovesAndIceCracker});

    open(restored, true);
    // The restored board is stuck: its end puts the kept power-up on it, which cracks the ice
    // once; the board still stuck, the round ends again. Ice is left, so the offer is back, and
    // the player calls it quits.
    ASSERT_TRUE(waitFor([&] { return scene->endSequencesShown() >= 2 && !roundIsLive(); }, 15.0))
        << "the round ended once the ice pick acted";
    EXPECT_EQ(scene->powerUp()->powerUpType(), zel::kPowerUpMovesAndIceCracker);
    ASSERT_TRUE(waitFor([&] { return offerIsOpen(); }, 5.0)) << "the offer, ice being left";
    harness.advance(kSlideSettle);
    harness.tap(centreOf(*scene->callItQuitsAndPowerUpsPopUp()->gameEndButton()));
    harness.advance(kSlideSettle);
    EXPECT_TRUE(scene->gameOverPopUp()) << "the fail card";

    zel::KivoPuzzlePlayerManager::resetSharedManager();
    const auto& after = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    EXPECT_FALSE(after.currentPuzzle()) << "nothing left to restore";
    EXPECT_TRUE(after.powerUpsForCurrentPuzzle().empty());
    EXPECT_EQ(after.supplyCrateQuantity(), crates) << "nothing given back: it was played";
}

}  // namespace
}  // namespace zeltest
