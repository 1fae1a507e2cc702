// A power-up bought at the out-of-moves offer gives what was paid for once, wherever the game is
// killed after Let's Play: before its board part acted (the bundle's extinguisher and ice pick act
// a moment after the save that put them in force; a bomb waits for its tap), as it lands, once the
// board rests after it, and later. A kill is the record read again from the disk: the next start
// restores the level and lets it play; the board it ends on must show the power-up's effect
// exactly as the unkilled round's board does (the ice cracked once, the fire gone), and what the
// ledger says was paid is held once (in force, kept, or given back as a crate).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OneMoveThenStuckBoard.h"
#include "SceneTestSupport.h"
#include "StoreTestSupport.h"
#include "board/DotSuperFire.h"
#include "board/PieceKinds.h"
#include "game/KivoPuzzleMode.h"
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
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace zeltest {
namespace {

using zel::kFixed;
using zel::kMoves;
using zel::kTimed;

// Where the path is killed, counted from Let's Play's tap.
enum class Instant {
    AtLetsPlay,        // the level saved with the power-up in force, its board part not acted
    AsItLands,         // the frame its effect (or its tap) acts, before the board rests
    OnceTheBoardRests,  // the board at rest after it
    Later,             // the round gone on or ended again
    NotKilled,
};

const char* nameOf(Instant instant) {
    switch (instant) {
        case Instant::AtLetsPlay: return "at Let's Play's save";
        case Instant::AsItLands: return "as its board part acts";
        case Instant::OnceTheBoardRests: return "once the board rests after it";
        case Instant::Later: return "later";
        case Instant::NotKilled: return "not killed";
    }
    return "?";
}

// What the board shows of the power-ups: each tile's class with how many there are, and the fire.
struct Effect {
    std::map<int, int> tiles;
    int fires = 0;
    bool operator==(const Effect&) const = default;
};

std::string describe(const Effect& effect) {
    std::string text = "fires " + std::to_string(effect.fires) + ", tiles";
    for (const auto& [code, count] : effect.tiles) text += " " + std::to_string(code) + "x" + std::to_string(count);
    return text;
}

class PaidPowerUpRestoreTest : public SceneTest {
protected:
    PaidPowerUpRestoreTest() {
        zel::registerModelArchiveClasses();
        // Every power-up is sold: the free first take is spent, as the saved record says.
        auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        for (int type = 1; type <= zel::kPowerUpMovesAndIceCracker; ++type) me.spendFreeTake(type);
        EXPECT_TRUE(me.archiveMe());
    }
    ~PaidPowerUpRestoreTest() override {
        for (int type = 0; type <= zel::kPowerUpSquaresMaker; ++type) {
            if (auto powerUp = zel::KivoPuzzlePowerUp::powerUpWithType(type)) powerUp->setTutorialNotWatched();
        }
    }

    static std::shared_ptr<zel::KivoPuzzle> lostLevel(int type, int bonus) {
        auto puzzle = level(type, type == kTimed ? 3 : 1, kOneMoveThenStuck);
        puzzle->setBonusPowerUpType(bonus);
        const auto tiles = zel::makeLayout(layoutTopFirst(kIceUnderTwoCells));
        puzzle->setInitialTileLayout(tiles);
        puzzle->setTileLayout(tiles);
        return puzzle;
    }

    bool offerIsOpen() const {
        const auto& card = scene->callItQuitsAndPowerUpsPopUp();
        return card && !card->powerUpButtons().empty() && card->powerUpButtons()[0]->isEnabled();
    }

    Effect effectOnBoard() const {
        Effect effect;
        for (const auto& tile : scene->gameBoard()->tiles()) ++effect.tiles[tile->classIndex()];
        for (const auto& dot : scene->gameBoard()->zezu()) effect.fires += zel::isExactly<zel::DotSuperFire>(dot) ? 1 : 0;
        return effect;
    }

    bool boardPartActed() const {
        const auto atWork = scene->gameBoard()->powerUpAtWork();
        return !atWork || !(atWork->effectToCome || scene->isPowerUpWaitingForTap());
    }

    int heldForPurchases(int cratesBefore) const {
        const auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        return me.supplyCrateQuantity() - cratesBefore + static_cast<int>(me.powerUpsForCurrentPuzzle().size()) +
               (me.paidPowerUpInForceForCurrentPuzzle() ? 1 : 0);
    }

    // The level lost, the power-up bought and Let's Play tapped; then the path on to `instant`.
    // False (with a failure) when the path went another way.
    void playTo(int levelType, int powerUpType, Instant instant) {
        StoreScope store;
        openAndStart(lostLevel(levelType, powerUpType));
        dragCells(kTheOnlyMove);
        ASSERT_TRUE(waitFor([&] { return offerIsOpen(); }, 8.0)) << "the offer";
        harness.advance(kSlideSettle);
        scene->purchasePowerUp(zel::KivoPuzzlePowerUp::powerUpWithType(powerUpType));
        ASSERT_TRUE(waitFor([&] { return scene->purchaseOverlay() && scene->purchaseOverlay()->successBox(); }, 4.0))
            << "paid";
        harness.advance(1.0);
        harness.tap(centreOf(*scene->purchaseOverlay()->successBox()->activeButton()));
        harness.step();
        ASSERT_TRUE(scene->powerUp()) << "Let's Play put it in force";
        if (instant == Instant::AtLetsPlay) return;
        if (zel::isTapOnBoardPowerUpType(powerUpType)) {
            harness.advance(1.0);
            harness.tap(pointOfCell(kTapRow, kTapColumn));
        }
        ASSERT_TRUE(waitFor([&] { return boardPartActed(); }, 4.0)) << "its board part acts";
        if (instant == Instant::AsItLands) return;
        ASSERT_TRUE(waitFor([&] { return scene->gameBoard()->isAtRest(); }, 4.0));
        harness.step();
        if (instant == Instant::OnceTheBoardRests) return;
        harness.advance(5.0);
    }

    // The next start: the record read again, the level restored and let play (a bomb still waiting
    // on it tapped once the board takes taps); its board once it rests.
    Effect restoreAndPlay() {
        const auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        if (!me.currentPuzzle()) return {};
        open(me.currentPuzzle(), true);
        // A restored board may be shuffled first: the tap comes once it takes one.
        waitForPlayableBoard();
        if (scene->isPowerUpWaitingForTap()) {
            harness.tap(pointOfCell(kTapRow, kTapColumn));
            harness.step();
        }
        harness.advance(4.0);
        return effectOnBoard();
    }

    // Each case starts from a player without a record.
    void forgetThePlayer() {
        harness.runScene(fw::Scene::create());
        scene.reset();
        harness.step();
        std::filesystem::remove_all(plat::documentsDirectory());
        zel::KivoPuzzlePlayerManager::resetSharedManager();
    }
};

TEST_F(PaidPowerUpRestoreTest, WhereverTheGameIsKilledThePowerUpActsOnceOnTheRestoredBoard) {
    struct Case {
        const char* board;
        int levelType;
        std::vector<int> powerUps;
    };
    using namespace zel;
    const Case cases[] = {
        {"a moves board", kMoves,
         {kPowerUpAddMoves, kPowerUpBombPlacer, kPowerUpExpander, kPowerUpMovesAndBomb,
          kPowerUpMovesAndFireExtinguisher, kPowerUpMovesAndIceCracker}},
        {"a timed board", kTimed, {kPowerUpAddTime, kPowerUpMovesAndFireExtinguisher, kPowerUpMovesAndIceCracker}},
        // Extra moves and time are not offered on a fixed board.
        {"a stuck fixed board", kFixed,
         {kPowerUpBombPlacer, kPowerUpExpander, kPowerUpMovesAndBomb, kPowerUpMovesAndFireExtinguisher,
          kPowerUpMovesAndIceCracker}},
    };
    for (const Case& c : cases) {
        for (const int powerUp : c.powerUps) {
            // The unkilled round, restored at its end as any start would: the board to match.
            forgetThePlayer();
            const int crates = zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->supplyCrateQuantity();
            SCOPED_TRACE(std::string(c.board) + ", power-up " + std::to_string(powerUp));
            playTo(c.levelType, powerUp, Instant::NotKilled);
            if (HasFatalFailure()) return;
            const Effect unkilled = effectOnBoard();
            for (const Instant instant :
                 {Instant::AtLetsPlay, Instant::AsItLands, Instant::OnceTheBoardRests, Instant::Later}) {
                SCOPED_TRACE(nameOf(instant));
                forgetThePlayer();
                playTo(c.levelType, powerUp, instant);
                if (HasFatalFailure()) return;
                // Killed: what the disk holds is all the next start has.
                zel::KivoPuzzlePlayerManager::resetSharedManager();
                const auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
                EXPECT_EQ(me.grantedPurchaseCount(), 1u) << "paid";
                // Held once while its level is in the record; a round that ended in play (the bomb
                // on a stuck board) took it with it, and the level is gone.
                const bool levelKept = me.currentPuzzle() != nullptr;
                EXPECT_EQ(heldForPurchases(crates), levelKept ? 1 : 0) << "more: doubled, fewer: lost";
                const Effect restored = restoreAndPlay();
                EXPECT_LE(heldForPurchases(crates), 1) << "not doubled by the restored round";
                // A tap's effect depends on where the restored board was shuffled and refilled; an
                // effect that acts by itself leaves the very same tiles and fire.
                if (levelKept && !zel::isTapOnBoardPowerUpType(powerUp)) {
                    EXPECT_EQ(describe(restored), describe(unkilled)) << "its effect on the restored board, once";
                }
            }
        }
    }
}

}  // namespace
}  // namespace zeltest
