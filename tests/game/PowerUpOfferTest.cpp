// The out-of-moves offer: the card (header by level type, one large button, first-time texts or
// the price, touches off and on), taking the power-up free the first time and through the
// purchase overlay afterwards, what each grant does to the round, the power-up used up on the
// board, and the bomb explanation's dot.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SceneTestSupport.h"
#include "StoreTestSupport.h"
#include "board/Dot.h"
#include "board/PieceKinds.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "game/HUDTopBar.h"
#include "game/KivoPuzzlePowerUpTutorialOverlay.h"
#include "game/PopUpCallItQuitsAndPowerUps.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoStarScore.h"
#include "model/ModelArchive.h"
#include "model/PowerUpType.h"
#include "services/KPPurchaseButton.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace zeltest {
namespace {

using zel::KivoPuzzlePowerUp;
using zel::kFixed;
using zel::kMoves;
using zel::kTimed;

const std::vector<std::string> kPlayable = {"R R R", "P B G", "B G P"};
// 5 x 5 of plain dots with one pair on top; row 3, column 3 (from the bottom left) is the yellow one.
const std::vector<std::string> kFive = {"P P R G B", "B R G Y B", "R G P B R", "G P B R G", "P B R G P"};

class PowerUpOfferTest : public SceneTest {
protected:
    void TearDown() override {
        for (const int type : {1, 2, 3, 4, 5, 6, 7}) KivoPuzzlePowerUp::powerUpWithType(type)->setTutorialNotWatched();
    }
    // A started round whose moves ran out: the rules over, the offer 0.5 s away.
    void loseAndOffer(const std::shared_ptr<zel::KivoPuzzle>& puzzle) {
        openAndStart(puzzle);
        puzzle->setLimiterAmount(0);
        scene->gameBoardDoneAnimating();
        ASSERT_TRUE(scene->gameMode()->gameIsOver());
        harness.advance(0.3);
        scene->offerPowerUpOnLostRound();
        harness.advance(0.6 + kSlideSettle);
    }
    zel::PopUpCallItQuitsAndPowerUps& card() { return *scene->callItQuitsAndPowerUpsPopUp(); }
    static zel::KivoPuzzlePlayerMe& player() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    // The record as the next start reads it.
    static zel::KivoPuzzlePlayerMe& savedPlayer() {
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        return player();
    }
    void tapNode(const fw::Node& node) {
        harness.tap(centreOf(node));
        harness.step();
    }
};

TEST_F(PowerUpOfferTest, HeaderSaysWhyTheLevelStopped) {
    const std::pair<int, const char*> cases[] = {{kMoves, "Out of Moves"}, {kTimed, "Out of Time"}};
    for (const auto& [type, header] : cases) {
        SCOPED_TRACE(header);
        openAndStart(level(type, 10, kPlayable));
        scene->addPowerUpsPopUp();
        EXPECT_EQ(card().headerLabel()->string(), header);
    }
}

// Two fingers lift off the card in one frame: the first answer ends the offer, the other does
// nothing (no fail card over a round that goes on, no life taken for a round that goes on).
TEST_F(PowerUpOfferTest, TwoTapsInOneFrameGetOneAnswer) {
    for (const bool powerUpFirst : {true, false}) {
        SCOPED_TRACE(powerUpFirst ? "power-up first" : "Call It Quits first");
        KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpAddMoves)->setTutorialNotWatched();
        auto& lives = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->lives();
        const int livesBefore = lives.currentNumberOfLives();
        auto puzzle = level(kMoves, 10, kPlayable);
        loseAndOffer(puzzle);
        ASSERT_TRUE(scene->callItQuitsAndPowerUpsPopUp());
        ASSERT_EQ(card().powerUpButtons().size(), 1u);
        fw::Vec2 taps[] = {centreOf(*card().powerUpButtons().front()), centreOf(*card().gameEndButton())};
        if (!powerUpFirst) std::swap(taps[0], taps[1]);
        harness.touchBegan(taps[0], 0);
        harness.touchBegan(taps[1], 1);
        harness.step();
        harness.touchEnded(taps[0], 0);
        harness.touchEnded(taps[1], 1);
        harness.advance(1.0);

        if (powerUpFirst) {
            EXPECT_FALSE(scene->gameMode()->gameIsOver());
            EXPECT_FALSE(scene->gameOverPopUp()) << "no fail card over the round that goes on";
            EXPECT_GT(puzzle->limiterAmount(), 0);
            EXPECT_EQ(lives.currentNumberOfLives(), livesBefore);
        } else {
            EXPECT_TRUE(scene->gameMode()->gameIsOver());
            EXPECT_TRUE(scene->gameOverPopUp());
            EXPECT_FALSE(scene->powerUp()) << "the power-up is not granted after quitting";
            EXPECT_EQ(puzzle->limiterAmount(), 0);
            EXPECT_EQ(lives.currentNumberOfLives(), livesBefore - 1);
        }
    }
}

TEST_F(PowerUpOfferTest, TheFirstTakeIsFreeAndTheNextGoesThroughTheStore) {
    StoreScope store;
    auto puzzle = level(kMoves, 10, kPlayable);
    loseAndOffer(puzzle);
    ASSERT_TRUE(scene->callItQuitsAndPowerUpsPopUp());
    EXPECT_EQ(card().position(), zel::KPPositionHelper::getCenterPoint());
    ASSERT_EQ(card().powerUpButtons().size(), 1u);
    auto button = card().powerUpButtons()[0];
    EXPECT_EQ(button->contentSize().width, 90.0f) << "one offer: the large button";
    EXPECT_EQ(button->powerUp()->powerUpType(), zel::kPowerUpAddMoves);
    EXPECT_EQ(button->infoLabel()->string(), "Dang! You were so close!");
    EXPECT_EQ(button->ctaLabel()->string(), "Tap for some free bonus moves.");

    tapNode(*button);
    EXPECT_EQ(effectsNamed("powerupPurchase.caf"), 1);
    EXPECT_EQ(store.store->paymentCount(), 0) << "free the first time";
    EXPECT_EQ(puzzle->limiterAmount(), 5);
    EXPECT_FALSE(scene->gameMode()->gameIsOver());
    EXPECT_FALSE(scene->gameMode()->gameIsWaitingToBeOver());
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
    EXPECT_TRUE(KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpAddMoves)->isTutorialWatched());
    EXPECT_TRUE(KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpAddTime)->isTutorialWatched());
    harness.advance(kSlideSettle);
    EXPECT_GT(card().position().x, 320.0f) << "the card slid off";

    // The moves run out again: the offer now sells, with the cached price until the store's comes.
    zel::KPDefaultHelper::setPriceString("USD 0.99", "powerUpMoves");
    puzzle->setLimiterAmount(0);
    scene->gameBoardDoneAnimating();
    ASSERT_TRUE(scene->gameMode()->gameIsOver());
    scene->offerPowerUpOnLostRound();
    harness.advance(0.6 + kSlideSettle);
    button = card().powerUpButtons()[0];
    EXPECT_EQ(button->infoLabel()->string(), "$0.99") << "the store's price in its own locale";

    // Cancelled in the store: the card's buttons come back. (The store's sheet cancels this
    // payment too: a paid one would grant the power-up and answer the offer.)
    store.script({zel::KPDesktopStore::SheetStep::Cancel});
    tapNode(*button);
    const auto overlay = scene->purchaseOverlay();
    ASSERT_TRUE(overlay && overlay->loadingBox());
    EXPECT_EQ(overlay->parent(), scene.get());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(card().gameEndButton()->isEnabled());
    scene->purchaseOverlay()->cancelLoad();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(card().gameEndButton()->isEnabled());
    EXPECT_EQ(puzzle->limiterAmount(), 0);

    // Bought: granted after Let's Play.
    harness.advance(1.0);  // the cancelled purchase's late outcome shows its box again
    if (overlay->failureBox()) overlay->cancelPurchase();
    EXPECT_EQ(puzzle->limiterAmount(), 0);
    EXPECT_TRUE(card().powerUpButtons()[0]->isEnabled()) << "the refused purchase leaves the offer open";
    const int before = store.store->paymentCount();
    tapNode(*card().powerUpButtons()[0]);
    harness.advance(1.0);
    EXPECT_EQ(store.store->paymentCount(), before + 1);
    ASSERT_TRUE(overlay->successBox());
    tapNode(*overlay->successBox()->activeButton());
    EXPECT_EQ(puzzle->limiterAmount(), 5);
    EXPECT_FALSE(scene->gameMode()->gameIsOver());
}

// A power-up bought at the end of a level was recorded as granted and finished but reached the
// board only at Let's Play: a game that ended with the success box up took the money and gave
// nothing. The grant keeps it with the level in the record; it reaches the board once.
TEST_F(PowerUpOfferTest, APaidPowerUpReachesTheBoardOnceEvenWhenTheGameEndsBeforeLetsPlay) {
    const struct {
        const char* name;
        int type;
        bool letsPlay;  // else the game ends with the success box up
        int limiter;
    } cases[] = {
        {"extra moves, Let's Play", zel::kPowerUpAddMoves, true, 5},
        {"extra moves, the game ends", zel::kPowerUpAddMoves, false, 5},
        {"a bomb, the game ends", zel::kPowerUpBombPlacer, false, 0},
        {"moves and a bomb, the game ends", zel::kPowerUpMovesAndBomb, false, 5},
    };
    zel::registerModelArchiveClasses();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int crates = 0;
        {
            StoreScope store;
            auto puzzle = level(kMoves, 10, kFive);
            loseAndOffer(puzzle);
            crates = player().supplyCrateQuantity();
            scene->purchasePowerUp(KivoPuzzlePowerUp::powerUpWithType(c.type));
            harness.advance(1.0);
            ASSERT_TRUE(scene->purchaseOverlay()->successBox());
            EXPECT_TRUE(store.store->unfinishedTransactions().empty()) << "granted and finished";
            EXPECT_EQ(puzzle->limiterAmount(), 0) << "not on the board before Let's Play";
            if (c.letsPlay) {
                tapNode(*scene->purchaseOverlay()->successBox()->activeButton());
                EXPECT_EQ(scene->powerUp()->powerUpType(), c.type);
                EXPECT_EQ(puzzle->limiterAmount(), c.limiter);
            }
        }
        auto& next = savedPlayer();  // the next start
        if (!c.letsPlay) {
            ASSERT_TRUE(next.currentPuzzle()) << "the level was saved with the power-up";
            EXPECT_EQ(next.powerUpsForCurrentPuzzle(), std::vector<int>{c.type});
            const auto restored = next.currentPuzzle();
            open(restored, true);
            harness.advance(1.5);
            ASSERT_TRUE(scene->powerUp());
            EXPECT_EQ(scene->powerUp()->powerUpType(), c.type) << "on the restored board";
            EXPECT_EQ(restored->limiterAmount(), c.limiter);
            EXPECT_FALSE(scene->gameMode()->gameIsOver());
        }
        // On the board, it stays saved with the level until the round ends: once, applied.
        auto& after = savedPlayer();
        ASSERT_TRUE(after.currentPuzzle()) << "a kill now restores the round with the power-up";
        EXPECT_TRUE(after.powerUpsForCurrentPuzzle().empty()) << "no longer kept: it is on the board once";
        EXPECT_EQ(after.paidPowerUpInForceForCurrentPuzzle(), c.type);
        EXPECT_EQ(after.currentPuzzle()->limiterAmount(), c.limiter) << "saved with what it gave";
        if (zel::isTapOnBoardPowerUpType(c.type)) {
            EXPECT_EQ(after.powerUpOnBoardForCurrentPuzzle(), (zel::KivoPuzzlePlayerMe::PowerUpOnBoard{c.type, true}));
        }
        EXPECT_EQ(after.supplyCrateQuantity(), crates) << "nothing given back";
        after.endRoundOfCurrentPuzzle();  // the round ends; the next case starts on a clean record
        ASSERT_TRUE(after.archiveMe());
    }
}

// Once on the board, a paid power-up's round stays saved: each settle of the live round saves the
// level again (the moves it gave counting down), and the round's end in play takes the level from
// the record with nothing given back: won, lost for good, left, or played again.
TEST_F(PowerUpOfferTest, ARoundOnAPaidPowerUpStaysSavedUntilItEndsInPlay) {
    const struct {
        const char* name;
        std::function<void(zel::KivoGameDirector&)> end;
    } ends[] = {
        {"won",
         [](zel::KivoGameDirector& game) {
             for (const auto& goal : game.puzzle()->goalsList()) goal->setCurrentAmount(goal->targetAmount());
             game.puzzle()->stars()->setCurrentScore(100);
             game.puzzle()->stars()->checkForStarUnlock();
             ASSERT_TRUE(game.puzzle()->checkForPuzzleWin());
             game.showGameOverPopUps();
         }},
        {"lost for good", [](zel::KivoGameDirector& game) { game.showFailCard(); }},
        {"left", [](zel::KivoGameDirector& game) { game.exitGame(); }},
        {"played again", [](zel::KivoGameDirector& game) { game.restartRound(); }},
    };
    zel::registerModelArchiveClasses();
    zel::KivoGameDirector::setExitSceneBuilder([] { return fw::Scene::create(); });
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        StoreScope store;
        auto puzzle = level(kMoves, 10, kFive);
        loseAndOffer(puzzle);
        const int crates = player().supplyCrateQuantity();
        scene->purchasePowerUp(KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpAddMoves));
        harness.advance(1.0);
        ASSERT_TRUE(scene->purchaseOverlay()->successBox());
        tapNode(*scene->purchaseOverlay()->successBox()->activeButton());
        ASSERT_EQ(puzzle->limiterAmount(), 5);

        puzzle->setLimiterAmount(3);  // two moves made
        scene->gameBoardDoneAnimating();
        auto saved = zel::KivoPuzzlePlayerMe::player();
        ASSERT_TRUE(saved->currentPuzzle());
        EXPECT_EQ(saved->currentPuzzle()->limiterAmount(), 3) << "saved again at the settle";
        EXPECT_EQ(saved->paidPowerUpInForceForCurrentPuzzle(), zel::kPowerUpAddMoves);

        end.end(*scene);
        harness.step();
        saved = zel::KivoPuzzlePlayerMe::player();
        EXPECT_FALSE(saved->currentPuzzle()) << "nothing left to restore";
        EXPECT_FALSE(saved->paidPowerUpInForceForCurrentPuzzle());
        EXPECT_EQ(saved->supplyCrateQuantity(), crates) << "nothing given back: it was played";
    }
    zel::KivoGameDirector::setExitSceneBuilder(nullptr);
}

// A restored level that ends for good before its kept power-up can be used (its board has no
// pair left) gives the power-up back, and is not restored again at every start.
TEST_F(PowerUpOfferTest, AKeptPowerUpThatCanNoLongerBeUsedIsGivenBack) {
    zel::registerModelArchiveClasses();
    auto dead = level(kMoves, 0, {"P B R G Y"});
    player().setCurrentPuzzle(dead);
    ASSERT_TRUE(player().keepPowerUpForPuzzle(*dead, zel::kPowerUpAddMoves));
    ASSERT_TRUE(player().archiveMe());
    const int crates = player().supplyCrateQuantity();

    const auto restored = savedPlayer().currentPuzzle();
    ASSERT_TRUE(restored);
    open(restored, true);
    harness.advance(2.0);
    EXPECT_TRUE(scene->gameOverPopUp()) << "the fail card";
    auto& next = savedPlayer();
    EXPECT_FALSE(next.currentPuzzle());
    EXPECT_TRUE(next.powerUpsForCurrentPuzzle().empty());
    EXPECT_EQ(next.supplyCrateQuantity(), crates + 1) << "given back as a crate";
}

// A bomb, an expander or the bomb of moves and bomb still waiting for its tap was not part of the
// saved round: the level saved on going to the background came back without it after the game
// was killed. It is saved with the level and waits on the restored board once, its board part
// only (a bundle's moves are in the saved limiter); used before the save, nothing is kept.
TEST_F(PowerUpOfferTest, APowerUpWaitingOnTheBoardComesBackWithTheRestoredLevel) {
    const struct {
        const char* name;
        int type;
        bool paid;
        bool usedBeforeTheSave;
        int limiterAtTheSave;
    } cases[] = {
        {"a paid bomb", zel::kPowerUpBombPlacer, true, false, 0},
        {"a free bomb", zel::kPowerUpBombPlacer, false, false, 0},
        {"a paid expander", zel::kPowerUpExpander, true, false, 0},
        {"paid moves and bomb, two moves made", zel::kPowerUpMovesAndBomb, true, false, 3},
        {"a bomb used before the save", zel::kPowerUpBombPlacer, true, true, 0},
    };
    zel::registerModelArchiveClasses();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int crates = 0;
        {
            StoreScope store;
            auto puzzle = level(kMoves, 10, kFive);
            loseAndOffer(puzzle);
            if (c.paid) {
                scene->purchasePowerUp(KivoPuzzlePowerUp::powerUpWithType(c.type));
                harness.advance(1.0);
                ASSERT_TRUE(scene->purchaseOverlay()->successBox());
                tapNode(*scene->purchaseOverlay()->successBox()->activeButton());
            } else {
                scene->getEOGPowerUp(KivoPuzzlePowerUp::powerUpWithType(c.type));
            }
            ASSERT_TRUE(scene->powerUp());
            ASSERT_EQ(scene->powerUp()->powerUpType(), c.type);
            harness.advance(0.5);
            if (c.usedBeforeTheSave) scene->gameBoard()->useBombPowerUpWithDot(scene->gameBoard()->getDotViaRow(3, 3));
            puzzle->setLimiterAmount(c.limiterAtTheSave);
            crates = player().supplyCrateQuantity();
            // Going to the background: the level and the record are saved; then the game is killed.
            scene->attemptToSaveLayout();
            ASSERT_TRUE(player().archiveMe());
        }
        auto& next = savedPlayer();
        ASSERT_TRUE(next.currentPuzzle());
        EXPECT_TRUE(next.powerUpsForCurrentPuzzle().empty());
        if (c.usedBeforeTheSave) {
            EXPECT_FALSE(next.powerUpOnBoardForCurrentPuzzle()) << "used: nothing kept";
            continue;
        }
        ASSERT_TRUE(next.powerUpOnBoardForCurrentPuzzle());
        EXPECT_EQ(*next.powerUpOnBoardForCurrentPuzzle(), (zel::KivoPuzzlePlayerMe::PowerUpOnBoard{c.type, c.paid}));

        const auto restored = next.currentPuzzle();
        const int failuresBefore = effectsNamed("cheesy.caf");
        open(restored, true);
        // The start's become-active step drops the level from the record, unless it holds a
        // paid power-up in force.
        if (!next.paidPowerUpInForceForCurrentPuzzle()) {
            next.takePowerUpOnBoardForCurrentPuzzle();
            next.setCurrentPuzzle(nullptr);
        }
        harness.advance(3.0);
        ASSERT_TRUE(scene->powerUp());
        EXPECT_EQ(scene->powerUp()->powerUpType(), c.type);
        const auto atWork = scene->gameBoard()->powerUpAtWork();
        ASSERT_TRUE(atWork) << "waiting on the restored board";
        EXPECT_EQ(atWork->powerUpType, c.type);
        EXPECT_EQ(atWork->quantity, 1) << "once";
        EXPECT_EQ(restored->limiterAmount(), c.limiterAtTheSave) << "a bundle's moves are not given twice";
        EXPECT_FALSE(scene->gameMode()->gameIsOver()) << "the round waits for the tap";
        EXPECT_FALSE(scene->gameMode()->gameIsWaitingToBeOver());
        EXPECT_EQ(effectsNamed("cheesy.caf"), failuresBefore) << "no failure reported on the restore";
        EXPECT_EQ(scene->powerUpTutorialOverlay() != nullptr, c.type != zel::kPowerUpExpander);
        ASSERT_TRUE(player().archiveMe());
        auto& after = savedPlayer();
        // A paid one stays saved with its round, still waiting on the board; a free one's level
        // went at the return to the front.
        EXPECT_EQ(after.currentPuzzle() != nullptr, c.paid);
        EXPECT_EQ(after.powerUpOnBoardForCurrentPuzzle().has_value(), c.paid);
        EXPECT_EQ(after.supplyCrateQuantity(), crates) << "nothing given back: it is on the board";
        after.endRoundOfCurrentPuzzle();
        ASSERT_TRUE(after.archiveMe());
    }
}

// Used on the restored board, it is gone: the next save keeps nothing, and a bomb or expander
// given with the limiter out ends the round at the settle after its use.
TEST_F(PowerUpOfferTest, ARestoredPowerUpOnceUsedIsNoLongerKept) {
    zel::registerModelArchiveClasses();
    auto puzzle = level(kMoves, 0, kFive);
    player().setCurrentPuzzle(puzzle);
    player().keepPowerUpOnBoardForPuzzle(*puzzle, zel::KivoPuzzlePlayerMe::PowerUpOnBoard{zel::kPowerUpBombPlacer, true});
    ASSERT_TRUE(player().archiveMe());
    const auto restored = savedPlayer().currentPuzzle();
    ASSERT_TRUE(restored);
    open(restored, true);
    harness.advance(3.0);
    ASSERT_TRUE(scene->gameBoard()->powerUpAtWork());
    scene->gameBoard()->useBombPowerUpWithDot(scene->gameBoard()->getDotViaRow(3, 3));
    EXPECT_EQ(scene->powerUp()->quantity(), 0);
    scene->attemptToSaveLayout();
    EXPECT_FALSE(player().powerUpOnBoardForCurrentPuzzle());
    harness.advance(5.0);
    EXPECT_TRUE(scene->gameMode()->gameIsOver()) << "the round ends once the bomb is used";
}

// A timed level restored with a bomb waiting and no second left starts no clock: the round
// waits for the tap instead of running out at the first tick.
TEST_F(PowerUpOfferTest, ATimedLevelRestoredWithABombWaitingDoesNotRunOut) {
    zel::registerModelArchiveClasses();
    auto puzzle = level(kTimed, 0, kFive);
    player().setCurrentPuzzle(puzzle);
    player().keepPowerUpOnBoardForPuzzle(*puzzle, zel::KivoPuzzlePlayerMe::PowerUpOnBoard{zel::kPowerUpBombPlacer, true});
    ASSERT_TRUE(player().archiveMe());
    const auto restored = savedPlayer().currentPuzzle();
    ASSERT_TRUE(restored);
    open(restored, true);
    harness.advance(4.0);
    EXPECT_EQ(restored->limiterAmount(), 0);
    EXPECT_FALSE(scene->gameMode()->gameIsOver());
    ASSERT_TRUE(scene->gameBoard()->powerUpAtWork());
}

TEST_F(PowerUpOfferTest, ExtraTimeRestartsTheClockAndFlashesTheLimiter) {
    auto puzzle = level(kTimed, 10, kPlayable);
    loseAndOffer(puzzle);
    ASSERT_EQ(card().powerUpButtons().size(), 1u);
    EXPECT_EQ(card().powerUpButtons()[0]->powerUp()->powerUpType(), zel::kPowerUpAddTime);
    tapNode(*card().powerUpButtons()[0]);
    EXPECT_EQ(puzzle->limiterAmount(), 10);
    EXPECT_TRUE(scene->topHUD()->isFlashingLimiter());
    harness.advance(2.05);
    EXPECT_EQ(puzzle->limiterAmount(), 8) << "a new one-second clock";
}

TEST_F(PowerUpOfferTest, BundlesSetExactlyFiveMovesWhateverTheirQuantity) {
    struct Case {
        const char* name;
        int type;
        int limiter;
    };
    const Case cases[] = {
        {"moves and bomb", zel::kPowerUpMovesAndBomb, 5},
        {"moves and fire extinguisher", zel::kPowerUpMovesAndFireExtinguisher, 5},
        {"moves and ice pick", zel::kPowerUpMovesAndIceCracker, 5},
        {"bomb leaves the limiter", zel::kPowerUpBombPlacer, 0},
        {"expander leaves the limiter", zel::kPowerUpExpander, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto puzzle = level(kMoves, 10, kFive);
        loseAndOffer(puzzle);
        auto powerUp = KivoPuzzlePowerUp::powerUpWithType(c.type);
        powerUp->setQuantity(9);
        scene->getEOGPowerUp(powerUp);
        EXPECT_EQ(puzzle->limiterAmount(), c.limiter);
        EXPECT_EQ(scene->powerUp(), powerUp);
        EXPECT_FALSE(scene->gameMode()->gameIsOver());
    }
}

TEST_F(PowerUpOfferTest, TheBombFlipsTheTopBarAndEndsTheRoundOnceUsedUp) {
    auto puzzle = level(kMoves, 10, kFive);
    loseAndOffer(puzzle);
    auto bomb = KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpBombPlacer);
    bomb->setQuantity(1);
    scene->getEOGPowerUp(bomb);
    ASSERT_TRUE(scene->powerUpTutorialOverlay());
    EXPECT_EQ(scene->powerUpTutorialOverlay()->parent(), scene->gameBoard().get());
    harness.advance(0.5);
    scene->usedPowerUpInGameBoard();
    EXPECT_EQ(bomb->quantity(), 0);
    EXPECT_TRUE(scene->gameMode()->gameIsWaitingToBeOver());
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
}

struct BombDotCase {
    const char* name;
    std::vector<std::string> board;
    int row;  // -1: no dot is named
    int col;
};

TEST_F(PowerUpOfferTest, TheBombExplanationNamesATouchablePlainDotNearTheMiddle) {
    const BombDotCase cases[] = {
        {"row 3, column 3 holds a plain dot", kFive, 3, 3},
        {"an anchor there: the plain dot in the middle",
         {"P P R G B", "B R G A B", "R G P B R", "G P B R G", "P B R G P"}, 2, 2},
        {"a small board: the middle dot", {"R R B", "B P G", "G B R"}, 1, 1},
        {"no plain dot at all", {"W W W", "W A W", "W W W"}, -1, -1},
    };
    for (const BombDotCase& c : cases) {
        SCOPED_TRACE(c.name);
        openAndStart(level(kMoves, 10, c.board));
        scene->setPowerUp(KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpBombPlacer));
        scene->showPowerUpTutorialOverlay();
        const auto& overlay = *scene->powerUpTutorialOverlay();
        const auto& board = *scene->gameBoard();
        if (c.row < 0) {
            EXPECT_EQ(overlay.topLabel()->string(), scene->powerUp()->tutorialTopMessage().value_or(""));
            for (const auto& dot : board.zezu()) {
                if (zel::isExactly<zel::Dot>(dot) && dot->colorIndex() != 6) {
                    EXPECT_TRUE(dot->isTouchable());
                }
            }
            continue;
        }
        const auto named = board.getDotViaRow(c.row, c.col);
        ASSERT_TRUE(named);
        EXPECT_TRUE(named->isTouchable());
        int touchable = 0;
        for (const auto& dot : board.zezu()) touchable += dot->isTouchable() ? 1 : 0;
        EXPECT_EQ(touchable, 1) << "only the named dot takes the bomb";
        const char* colours[] = {"purple", "blue", "red", "green", "yellow"};
        EXPECT_EQ(overlay.topLabel()->string(),
                  std::string("Select this ") + colours[named->colorIndex()] + " dot to place a bomb");
    }
}

TEST_F(PowerUpOfferTest, LabelsSitInTheMiddleOfTheMarginsAroundTheGrid) {
    openAndStart(level(kMoves, 10, kFive));
    scene->setPowerUp(KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpMovesAndBomb));
    scene->showPowerUpTutorialOverlay();
    const auto shown = scene->powerUpTutorialOverlay();
    const auto& overlay = *shown;
    const float height = scene->gameBoard()->contentSize().height;
    const float margins = height - 5 * scene->gameBoard()->gridSpacing();
    EXPECT_FLOAT_EQ(overlay.topLabel()->position().y, height - margins / 4);
    EXPECT_FLOAT_EQ(overlay.bottomLabel()->position().y, margins / 4);
    scene->hidePowerUpTutorialOverlay();
    harness.advance(0.4);
    EXPECT_EQ(overlay.parent(), nullptr);
}

TEST_F(PowerUpOfferTest, AFixedBoardGetsNoOfferAndEndsAsLost) {
    auto puzzle = level(kFixed, 0, kPlayable);
    puzzle->setBonusPowerUpType(zel::kPowerUpAddMoves);
    openAndStart(puzzle);
    scene->offerPowerUpOnLostRound();
    harness.advance(1.0);
    EXPECT_FALSE(scene->callItQuitsAndPowerUpsPopUp());
    EXPECT_TRUE(scene->isLevelFinished());
}

}  // namespace
}  // namespace zeltest

namespace zeltest {
namespace {

class OutOfLivesTest : public SceneTest {
protected:
    static zel::KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    // A timed round playing, paused by the side menu as its Restart finds one life left.
    void openPausedWithOneLife() {
        for (int k = 0; k < 4; ++k) me().decreaseLife();
        ASSERT_EQ(me().lives()->currentNumberOfLives(), 1);
        openAndStart(level(kTimed, 30, kPlayable));
        scene->onTopBarMenuClicked();
        ASSERT_TRUE(scene->gameMode()->gameIsPaused());
        scene->transitionOffMenu();
        scene->showLivesPopUp();
        harness.advance(kSlideSettle);
    }
};

TEST_F(OutOfLivesTest, TheFreeRefillRestartsTheLevelWithFullLives) {
    openPausedWithOneLife();
    ASSERT_TRUE(scene->livesPopUp());
    EXPECT_TRUE(scene->isLivesPopUpShowing());
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    ASSERT_FALSE(me().haveUsedFreeLives());
    scene->purchaseLives();
    EXPECT_FALSE(scene->isLivesPopUpShowing());
    EXPECT_EQ(me().lives()->currentNumberOfLives(), 5);
    EXPECT_TRUE(me().haveUsedFreeLives());
    harness.advance(0.3);
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound()) << "the level starts again from its start card";
}

TEST_F(OutOfLivesTest, AfterTheFreeRefillLivesAreBoughtThroughTheStore) {
    StoreScope store;
    me().useFreeLives();
    openPausedWithOneLife();
    scene->purchaseLives();
    harness.advance(1.0);
    const auto overlay = scene->purchaseOverlay();
    ASSERT_TRUE(overlay && overlay->successBox());
    EXPECT_EQ(me().lives()->currentNumberOfLives(), 5) << "granted when paid; the box confirms it";
    EXPECT_TRUE(scene->isLivesPopUpShowing()) << "the round waits for Let's Play";
    overlay->closeSuccess();
    EXPECT_EQ(me().lives()->currentNumberOfLives(), 5);
    EXPECT_FALSE(scene->isLivesPopUpShowing());
    harness.advance(0.3);
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound());
}

TEST_F(OutOfLivesTest, ClosingWithoutBuyingGivesTheBoardBackAndUnpauses) {
    openPausedWithOneLife();
    // A tap beside the card closes it.
    scene->handleTapOnScene({5.0f, 5.0f});
    EXPECT_FALSE(scene->isLivesPopUpShowing());
    EXPECT_FALSE(scene->gameMode()->gameIsPaused());
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
    EXPECT_EQ(me().lives()->currentNumberOfLives(), 1);
    const int limiter = scene->puzzle()->limiterAmount();
    harness.advance(1.05);
    EXPECT_EQ(scene->puzzle()->limiterAmount(), limiter - 1) << "the clock runs again";
}

}  // namespace
}  // namespace zeltest
