// The gameplay scene's ways out of a level: the side menu's Restart and Exit before and after the
// level counts as started, the leave warning (confirmed, declined, reused), the life it costs,
// the screen names, and the level saved as interrupted and played again from the saved record.
#include <memory>
#include <string>

#include "SceneTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "game/HUDTopBar.h"
#include "game/HUDwithGameMenu.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/ModelArchive.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPToggleButton.h"
#include "game/PopUpCallItQuitsAndPowerUps.h"
#include "game/PopUpGameOverWinAndFail.h"
#include "ui/PopUpMessagesWithButton.h"

namespace zeltest {
namespace {

using zel::KivoGameDirector;
using zel::kFixed;
using zel::kMoves;
using zel::kTimed;
using zel::LayoutCell;

// A 3 x 3 board with a red row on top: one move at least.
const std::vector<std::string> kPlayable = {"R R R", "P B G", "B G P"};

// Fixture for the tests that leave or restart a level: it registers the model archive classes
// before each test and swaps the director's exit scene for a counted empty scene, so a test can
// see whether and when the scene left. The builder is static on KivoGameDirector and captures
// this, which is why the destructor clears it.
class LeavingTest : public SceneTest {
protected:
    LeavingTest() {
        zel::registerModelArchiveClasses();
        // Each exit builds a plain scene and bumps exitScenesBuilt; the real exit target is never
        // built.
        KivoGameDirector::setExitSceneBuilder([this] {
            ++exitScenesBuilt;
            return fw::Scene::create();
        });
    }
    ~LeavingTest() override { KivoGameDirector::setExitSceneBuilder(nullptr); }

    // player() asks the shared manager on every call, so once savedPlayer() has reset the manager,
    // both player() and lives() go through the newly built player.
    static zel::KivoPuzzlePlayerMe& player() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }
    static int lives() { return player().lives()->currentNumberOfLives(); }
    // The record the next process reads.
    static zel::KivoPuzzlePlayerMe& savedPlayer() {
        // Resetting the manager drops the player held in memory; the next playerMe() is built
        // again, so a test reads only what archiveMe() stored. Call it after archiving, and read
        // lives again afterwards rather than keep an old reference.
        zel::KivoPuzzlePlayerManager::resetSharedManager();
        return player();
    }

    // Starts the level and plays the red row on top.
    void startAndMove(const std::shared_ptr<zel::KivoPuzzle>& puzzle) {
        openAndStart(puzzle);
        // Rows count from the bottom, so row 2 is the top line "R R R" of kPlayable; the three
        // reds are one move and take the limiter from 10 to 9.
        dragCells({{2, 0}, {2, 1}, {2, 2}});
        // An ASSERT that fails in this helper returns only from the helper; the calling test runs
        // on.
        ASSERT_TRUE(waitForPlayableBoard());
    }

    // Opens the side menu with the top bar's button and lets it slide in.
    void openMenu() {
        scene->onTopBarMenuClicked();
        // kSlideSettle is the wait the tests use for a sliding menu or pop-up to come to rest.
        harness.advance(kSlideSettle);
    }

    void tapButton(const fw::Node& button) {
        // A node's position is in its parent's space, so it is converted to world space before the
        // harness taps it.
        harness.tap(button.parent()->convertToWorldSpace(button.position()));
        // The 0.05 s that passes here counts toward any delay a test measures from the tap.
        harness.advance(0.05);
    }

    // The warning dropped in and came to rest.
    zel::PopUpMessagesWithButton& warning() {
        // The warning is the scene's single action pop-up; it is read only after it has had time
        // to slide in.
        harness.advance(kSlideSettle);
        EXPECT_TRUE(scene->actionPopUp());
        return *scene->actionPopUp();
    }

    // Stays 0 while the scene has not left; a count of 1 marks the moment the exit ran.
    int exitScenesBuilt = 0;
};

// Five lives is the starting count here: four decreaseLife() calls leave one in the out-of-lives
// test below.
TEST_F(LeavingTest, RestartBeforeAnyMoveRestartsAtOnceWithoutALife) {
    openAndStart(level(kMoves, 10, kPlayable));
    ASSERT_FALSE(scene->isFirstMoveMade());
    openMenu();
    tapButton(*scene->sideMenu()->restartGameButton());
    EXPECT_FALSE(scene->isAttemptingRestart());
    EXPECT_FALSE(scene->actionPopUp()) << "no warning";
    EXPECT_FALSE(scene->isMenuShowing());
    EXPECT_TRUE(scene->gameBoard()->zezu().empty()) << "the board was reset at once";
    // A restart alone counts the level as started, so a second restart or an exit would warn.
    EXPECT_TRUE(scene->isFirstMoveMade()) << "a restarted level counts as started";
    harness.advance(0.3);
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound()) << "the start card again";
    EXPECT_EQ(lives(), 5);
}

// The first round's board build (0.5 s) and round start (0.8 s) are still due when the round is
// restarted: they belong to the old round and must not lay a board under the new start card nor
// run a timed level's clock before play.
TEST_F(LeavingTest, RestartInTheFirstSecondLeavesNoStepOfTheOldRoundRunning) {
    // 0.1 s falls before the 0.5 s board build, 0.45 s just before it, and 0.7 s after the build
    // but before the 0.8 s round start.
    for (const double restartAfter : {0.1, 0.45, 0.7}) {
        SCOPED_TRACE(restartAfter);
        auto puzzle = level(kTimed, 30, kPlayable);
        open(puzzle);
        harness.advance(0.3);
        tapScene();
        harness.advance(restartAfter);
        scene->onTopBarMenuClicked();
        scene->onRestartGameTapped();
        // With no move made the restart is at once, so the old round's delayed steps are already
        // due when the new start card comes.
        ASSERT_FALSE(scene->isAttemptingRestart()) << "no move yet: restarted at once";

        harness.advance(2.0);
        EXPECT_TRUE(scene->isWaitingForTouchToStartRound());
        EXPECT_TRUE(scene->gameBoard()->zezu().empty()) << "no board under the start card";
        EXPECT_EQ(scene->gameMode()->modeTimer(), nullptr) << "no clock before play";
        // A timed level of 30 still reading 30 after 2 s shows no clock ran under the start card.
        EXPECT_EQ(puzzle->limiterAmount(), 30);

        tapScene();
        // 0.55 s after the new tap passes the 0.5 s build; 0.3 s more passes the 0.8 s round
        // start.
        harness.advance(0.55);
        EXPECT_EQ(scene->gameBoard()->zezu().size(), 9u) << "one board, laid by the new round";
        harness.advance(0.3);
        EXPECT_NE(scene->gameMode()->modeTimer(), nullptr);
    }
}

// After one move the restart warns; confirming takes a life at once and restarts 0.15 s later.
TEST_F(LeavingTest, RestartAfterAMoveWarnsAndConfirmingRestartsLaterWithALifeFewer) {
    auto puzzle = level(kMoves, 10, kPlayable);
    startAndMove(puzzle);
    ASSERT_EQ(puzzle->limiterAmount(), 9);
    openMenu();
    tapButton(*scene->sideMenu()->restartGameButton());
    EXPECT_TRUE(scene->isAttemptingRestart());
    EXPECT_FALSE(scene->isMenuShowing());
    // The menu was closed by the tap, yet the round stays paused while the warning is up.
    EXPECT_TRUE(scene->gameMode()->gameIsPaused()) << "closing the menu here does not resume";
    auto& box = warning();
    EXPECT_EQ(box.activeButton()->titleLabel()->string(), " Restart Game ");
    EXPECT_EQ(box.topMessageLabel()->string(), "You will lose a life.");
    EXPECT_EQ(box.bottomeMessageLabel()->string(), "Are you sure?");
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());

    tapButton(*box.activeButton());
    EXPECT_FALSE(scene->isAttemptingRestart());
    EXPECT_EQ(lives(), 4);
    // tapButton has already let 0.05 s pass, so the checks fall 0.1 s and 0.2 s after confirming,
    // on either side of the 0.15 s restart.
    harness.advance(0.05);
    EXPECT_EQ(puzzle->limiterAmount(), 9) << "0.1 s after confirming, not yet restarted";
    harness.advance(0.1);
    EXPECT_EQ(puzzle->limiterAmount(), 10) << "restarted 0.15 s after confirming";
    EXPECT_TRUE(scene->gameBoard()->zezu().empty());
    harness.advance(0.3);
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound());
    // savedPlayer() rebuilds the player from the archive, so this reads the stored count, not the
    // one in memory.
    EXPECT_EQ(savedPlayer().lives()->currentNumberOfLives(), 4) << "the life taken is saved";
}

TEST_F(LeavingTest, RestartWithOneLifeLeftOpensTheOutOfLivesPopUpInstead) {
    // From five lives, four decreases leave one.
    for (int i = 0; i < 4; ++i) player().decreaseLife();
    ASSERT_EQ(lives(), 1);
    auto puzzle = level(kMoves, 10, kPlayable);
    startAndMove(puzzle);
    openMenu();
    tapButton(*scene->sideMenu()->restartGameButton());
    EXPECT_FALSE(scene->isAttemptingRestart());
    EXPECT_FALSE(scene->actionPopUp());
    EXPECT_FALSE(scene->isMenuShowing());
    EXPECT_TRUE(scene->isLivesPopUpShowing());
    // One second is well past the 0.15 s a confirmed restart waits, so a restart would have shown
    // by now.
    harness.advance(1.0);
    EXPECT_EQ(puzzle->limiterAmount(), 9) << "the round was not restarted";
    EXPECT_FALSE(scene->gameBoard()->zezu().empty());
    EXPECT_EQ(lives(), 1);
}

// With tapButton's 0.05 s, the checks fall 0.5 s and 0.6 s after the tap, and the exit lands
// between them.
TEST_F(LeavingTest, ExitBeforeAnyMoveLeavesAfterPointFiveFiveSeconds) {
    auto puzzle = level(kMoves, 10, kPlayable);
    openAndStart(puzzle);
    openMenu();
    tapButton(*scene->sideMenu()->exitGameButton());
    EXPECT_FALSE(scene->isAttemptingExit());
    EXPECT_FALSE(scene->isMenuShowing());
    harness.advance(0.45);
    EXPECT_EQ(exitScenesBuilt, 0);
    harness.advance(0.1);
    EXPECT_EQ(exitScenesBuilt, 1);
    EXPECT_TRUE(scene->isLeaving());
    EXPECT_EQ(lives(), 5);
}

TEST_F(LeavingTest, ExitAfterAMoveWarnsAndConfirmingLeavesWithALifeFewer) {
    auto puzzle = level(kMoves, 10, kPlayable);
    startAndMove(puzzle);
    openMenu();
    tapButton(*scene->sideMenu()->exitGameButton());
    EXPECT_TRUE(scene->isAttemptingExit());
    auto& box = warning();
    EXPECT_EQ(box.activeButton()->titleLabel()->string(), " Exit Game ");
    tapButton(*box.activeButton());
    EXPECT_FALSE(scene->isAttemptingExit());
    EXPECT_EQ(lives(), 4);
    EXPECT_EQ(exitScenesBuilt, 0);
    // 0.05 s from tapButton plus 0.15 s makes 0.2 s after confirming.
    harness.advance(0.15);
    EXPECT_EQ(exitScenesBuilt, 1) << "left 0.15 s after confirming";
    // The limiter back at 10 and the dot layout equal to the initial one show that leaving resets
    // the level.
    EXPECT_EQ(puzzle->limiterAmount(), 10) << "the level was reset on the way out";
    EXPECT_TRUE(puzzle->dotLayout() == puzzle->initialDotLayout());
}

TEST_F(LeavingTest, TapOutsideTheWarningResumesThePausedRoundAndTheWarningIsReused) {
    auto puzzle = level(kTimed, 30, kPlayable);
    // Restored, the level counts as started, so the exit below warns rather than leaving.
    open(puzzle, true);  // a restored level counts as started
    harness.advance(kSlideSettle);
    openMenu();
    tapButton(*scene->sideMenu()->exitGameButton());
    auto& box = warning();
    // The seconds are read once the warning is at rest; the round is already paused by then.
    const int seconds = puzzle->limiterAmount();
    harness.advance(2.0);
    EXPECT_EQ(puzzle->limiterAmount(), seconds) << "paused while the warning is up";

    const auto& top = *box.topMessageLabel();
    // The top message lies inside the card but away from its button.
    harness.tap(top.parent()->convertToWorldSpace(top.position()));  // on the card, off its button
    harness.advance(0.05);
    EXPECT_TRUE(scene->isAttemptingExit()) << "a tap on the card declines nothing";
    // (20, 20) is taken to lie off the card, so this tap declines the warning.
    harness.tap({20.0f, 20.0f});
    EXPECT_FALSE(scene->isAttemptingExit());
    EXPECT_FALSE(scene->gameMode()->gameIsPaused());
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
    harness.advance(2.0);
    // Two seconds of running clock take exactly two from a timed limiter.
    EXPECT_EQ(puzzle->limiterAmount(), seconds - 2) << "the clock runs again";
    EXPECT_EQ(lives(), 5);
    EXPECT_EQ(exitScenesBuilt, 0);

    // The declined warning stays on the scene and is kept to compare with the next one.
    const auto first = scene->actionPopUp();
    openMenu();
    tapButton(*scene->sideMenu()->restartGameButton());
    EXPECT_EQ(scene->actionPopUp(), first) << "one warning, its texts replaced";
    EXPECT_EQ(first->activeButton()->titleLabel()->string(), " Restart Game ");
}

// The scene's screen name switches between "In Game" and "Settings" as the menu opens and closes,
// and the analytics manager's current screen follows it.
TEST_F(LeavingTest, ScreenNameFollowsTheSideMenu) {
    openAndStart(level(kMoves, 10, kPlayable));
    const auto& analytics = zel::LocalyticsEventsManager::sharedManager();
    EXPECT_EQ(scene->getCurrentScreen(), "In Game");
    scene->onTopBarMenuClicked();
    EXPECT_EQ(scene->getCurrentScreen(), "Settings");
    EXPECT_EQ(analytics.currentScreen(), "Settings");
    scene->onTopBarMenuClicked();
    EXPECT_EQ(scene->getCurrentScreen(), "In Game");
    EXPECT_EQ(analytics.currentScreen(), "In Game");
}

// Each switch in the side menu writes its setting to UserDefaults as "YES" or "NO" and acts on the
// open level without leaving the menu.
TEST_F(LeavingTest, TheMenusSwitchesApplyToTheLevelAtOnce) {
    setColorBlind(false);
    // An undersea level: its picture gives way to the plain colour in colour-blind mode.
    openAndStart(level(kMoves, 10, kPlayable, 100, 1, 11));
    // The picture background counts as shown only while it has a parent.
    ASSERT_TRUE(scene->imageBackground() && scene->imageBackground()->parent());
    const auto goalViews = scene->topHUD()->goalsList();
    openMenu();
    const auto& menu = *scene->sideMenu();
    // A tap, then past the button's lock after a touch.
    const auto flip = [this](const fw::Node& toggle) {
        tapButton(toggle);
        harness.advance(0.4);
    };

    flip(*menu.colorBlindButton());
    EXPECT_EQ(plat::UserDefaults::standard().stringForKey("colorBlindEnabled").value_or(""), "YES");
    EXPECT_FALSE(scene->imageBackground() && scene->imageBackground()->parent());
    // The goal views are compared as the list held before and after, so a rebuild shows as a
    // different list.
    EXPECT_NE(scene->topHUD()->goalsList(), goalViews) << "the goal views are built again";
    flip(*menu.sfxButton());
    EXPECT_EQ(plat::UserDefaults::standard().stringForKey("sfxEnabled").value_or(""), "NO");
    // Turning sound effects off sets the effects volume to 0.
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.0f);
    EXPECT_TRUE(scene->isMenuShowing()) << "a switch leaves the menu open";

    flip(*menu.colorBlindButton());
    EXPECT_EQ(plat::UserDefaults::standard().stringForKey("colorBlindEnabled").value_or(""), "NO");
    EXPECT_TRUE(scene->imageBackground() && scene->imageBackground()->parent());
}

// The end of a level sets a screen name that neither the side menu nor a replay replaces.
TEST_F(LeavingTest, TheEndOfALevelNamesTheScreenFirstAndTheNameStays) {
    const struct {
        const char* name;
        int type;
        std::vector<std::string> dots;
        bool offer;  // a live board: the out-of-moves offer; a dead one: the fail card at once
        const char* screen;
    } kCases[] = {
        {"the offer of a moves level", kMoves, kPlayable, true, "EOG: Fail: Moves"},
        {"the offer of a timed level", kTimed, kPlayable, true, "EOG: Fail: Time"},
        {"the fail card", kMoves, {"P B R G Y"}, false, "EOG: Completed"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case starts at the full life count, whatever an earlier case spent.
        player().lives()->refillLivesToMaximum();
        openAndStart(level(c.type, 10, c.dots));
        if (c.offer) {
            EXPECT_EQ(scene->getCurrentScreen(), "In Game");
            // A limiter of 0 plus a settle called by hand is what runs the out-of-moves check
            // without playing the level out.
            scene->puzzle()->setLimiterAmount(0);
            scene->gameBoardDoneAnimating();
            harness.advance(0.3 + 0.6);
            ASSERT_TRUE(scene->callItQuitsAndPowerUpsPopUp());
        } else {
            // "P B R G Y" has no two zezu of one colour, so the fail card is up as soon as the
            // round starts.
            ASSERT_TRUE(scene->gameOverPopUp()) << "a dead board ends the level at once";
        }
        EXPECT_EQ(scene->getCurrentScreen(), c.screen);
        scene->onTopBarMenuClicked();
        EXPECT_EQ(scene->getCurrentScreen(), c.screen) << "over the side menu's name";
        scene->onTopBarMenuClicked();
        // Only the dead-board case goes on to a replay; the menu has been opened and closed again
        // above.
        if (c.offer) continue;
        // Replayed, the level keeps the name of its first end.
        harness.advance(kSlideSettle);
        // The replay is tapped after the card has come to rest, then 0.6 s passes for the start
        // card.
        scene->onEOGPopUpReplayTapped();
        harness.advance(0.6);
        ASSERT_TRUE(scene->isWaitingForTouchToStartRound()) << "the level's start card again";
        EXPECT_EQ(scene->getCurrentScreen(), c.screen);
    }
}

// The save writes each live zezu as the text of its classIndex at its ideal row and column, keeps
// -1 for an empty cell, and writes tiles as texts too.
TEST_F(LeavingTest, SavedLayoutsHoldTheLivePiecesAsTexts) {
    // A level with an empty cell and ice under the middle row.
    auto puzzle = level(kMoves, 10, {"R R .", "P B G", "B G P"});
    // The middle line "1 1 8" is row 1 either way, so savedTiles[1][0] and [1][1] read "1" and the
    // rest "8".
    const auto tiles = zel::makeLayout(layoutTopFirst({"8 8 8", "1 1 8", "8 8 8"}));
    puzzle->setInitialTileLayout(tiles);
    puzzle->setTileLayout(tiles);
    openAndStart(puzzle);
    ASSERT_FALSE(scene->gameBoard()->zezu().empty());
    scene->attemptToSaveLayout();
    ASSERT_EQ(player().currentPuzzle(), puzzle);

    const auto& dots = *puzzle->dotLayout();
    EXPECT_EQ(dots[2][2], LayoutCell(-1)) << "the empty cell keeps the number -1";
    int greens = 0;
    for (const auto& dot : scene->gameBoard()->zezu()) {
        const LayoutCell& cell = dots[dot->idealRow()][dot->idealCol()];
        // Every zezu must match its cell exactly as text, not as a number.
        EXPECT_EQ(cell, LayoutCell::text(std::to_string(dot->classIndex())));
        if (dot->classIndex() == 3) {
            EXPECT_EQ(cell, LayoutCell::text("3")) << "a green dot reads \"3\"";
            ++greens;
        }
    }
    EXPECT_GT(greens, 0);
    const auto& savedTiles = *puzzle->tileLayout();
    EXPECT_EQ(savedTiles[1][0], LayoutCell::text("1"));
    EXPECT_EQ(savedTiles[1][1], LayoutCell::text("1"));
    EXPECT_EQ(savedTiles[0][0], LayoutCell::text("8"));
    EXPECT_EQ(savedTiles[2][2], LayoutCell::text("8"));
    // The initial dot layout stays apart from the saved one and still holds -1 at the empty cell.
    EXPECT_TRUE(puzzle->initialDotLayout() != puzzle->dotLayout()) << "the initial layouts stay as they were";
    EXPECT_EQ((*puzzle->initialDotLayout())[2][2], LayoutCell(-1));
}

// A fixed board does not refill: the three blues cleared from row 2 leave six zezu, and the save
// keeps their cells empty.
TEST_F(LeavingTest, AClearedCellOfAFixedBoardStaysClearedInTheSave) {
    auto puzzle = level(kFixed, 0, {"R R R", "P P P", "B B B"});
    openAndStart(puzzle);
    dragCells({{2, 0}, {2, 1}, {2, 2}});
    harness.advance(1.0);
    ASSERT_EQ(scene->gameBoard()->zezu().size(), 6u);
    scene->attemptToSaveLayout();
    int pieces = 0;
    for (const auto& row : *puzzle->dotLayout()) {
        // Cells holding a zezu read 0 or more; empty cells read -1.
        for (const auto& cell : row) pieces += cell.intValue() >= 0 ? 1 : 0;
    }
    EXPECT_EQ(pieces, 6) << "the cleared row is not brought back";
}

// attemptToSaveLayout stores nothing while the start card waits, while the end's bonus runs, or
// once an end card is up; player().currentPuzzle() stays empty throughout.
TEST_F(LeavingTest, NothingIsSavedBeforeTheBoardIsBuiltNorDuringTheEnd) {
    auto puzzle = level(kMoves, 10, kPlayable, 3);
    open(puzzle);
    harness.advance(0.3);
    scene->attemptToSaveLayout();
    EXPECT_FALSE(player().currentPuzzle()) << "the start card is up: no board yet";

    tapScene();
    harness.advance(kSlideSettle);
    dragCells({{2, 0}, {2, 1}, {2, 2}});  // three zezu: the goal is met
    harness.advance(1.0);
    ASSERT_TRUE(scene->isLevelFinished()) << "the bonus runs";
    scene->attemptToSaveLayout();
    EXPECT_FALSE(player().currentPuzzle());
    EXPECT_TRUE(puzzle->dotLayout() == puzzle->initialDotLayout());

    // Steps one frame at a time, at most 900, and stops as soon as the win card appears.
    for (int frame = 0; frame < 900 && !scene->gameOverPopUp(); ++frame) harness.step();
    ASSERT_TRUE(scene->gameOverPopUp()) << "the win card is up";
    scene->attemptToSaveLayout();
    EXPECT_FALSE(player().currentPuzzle());

    // A dead board: the fail card at once.
    openAndStart(level(kMoves, 10, {"P B R G Y"}));
    ASSERT_TRUE(scene->gameOverPopUp()) << "the fail card is up";
    scene->attemptToSaveLayout();
    EXPECT_FALSE(player().currentPuzzle());
}

// A fixed board cleared by its last move waits a second for its card; saved in that second, the
// empty board comes back, and it must end rather than wait for a move it cannot have.
TEST_F(LeavingTest, AFixedBoardSavedClearedBeforeItsCardEndsWhenRestored) {
    // "P P" with no goals and only dot index 0: one drag of the pair clears the board.
    auto puzzle = level(kFixed, 0, {"P P"});
    puzzle->setGoalsList({});
    puzzle->setDotIndexList({0});
    openAndStart(puzzle);
    dragCells({{0, 0}, {0, 1}});
    harness.advance(0.5);
    // Half a second after the move the round is already decided, though its card has not come.
    ASSERT_TRUE(scene->gameMode()->gameIsOver());
    ASSERT_EQ(scene->endSequencesShown(), 0) << "the card is still to come";
    scene->attemptToSaveLayout();
    // The archive must succeed, or savedPlayer() below would read an older record.
    ASSERT_TRUE(player().archiveMe());

    const auto restored = savedPlayer().currentPuzzle();
    ASSERT_TRUE(restored);
    // Opened as restored, with no start card; the board it comes back with is empty.
    open(restored, true);
    // Three seconds is enough for the restored round to find the board empty and show its card
    // once.
    harness.advance(3.0);
    EXPECT_TRUE(scene->gameMode()->gameIsOver());
    EXPECT_EQ(scene->endSequencesShown(), 1);
}

TEST_F(LeavingTest, ASavedLevelPlaysOnWithTheSameBoardLimiterScoreAndGoals) {
    auto puzzle = level(kMoves, 10, kPlayable);
    startAndMove(puzzle);
    const auto colours = boardColours();
    const int score = puzzle->stars()->currentScore();
    const int goal = puzzle->goalsList().front()->currentAmount();
    ASSERT_GT(score, 0);
    // The red row took three zezu, so the first goal stands at 3 and the limiter at 9.
    ASSERT_EQ(goal, 3);
    scene->attemptToSaveLayout();
    ASSERT_TRUE(player().archiveMe());

    const auto restored = savedPlayer().currentPuzzle();
    // The level has no tiles, yet it is still saved, with an empty tile layout rather than none.
    ASSERT_TRUE(restored) << "the level without tiles was kept (its tile layout is empty)";
    EXPECT_TRUE(restored->tileLayout() && restored->tileLayout()->empty());
    open(restored, true);
    harness.advance(1.0);
    // boardColours() compares the whole board, cell by cell, against the board before the save.
    EXPECT_EQ(boardColours(), colours);
    EXPECT_EQ(restored->limiterAmount(), 9);
    EXPECT_EQ(restored->stars()->currentScore(), score);
    EXPECT_EQ(restored->goalsList().front()->currentAmount(), goal);
    EXPECT_TRUE(scene->isFirstMoveMade());
}

}  // namespace
}  // namespace zeltest
