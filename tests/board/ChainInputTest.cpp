// A finger on the board: chains that grow, shorten and close, the colour and adjacency rules, the
// rising sounds, taps, the release that makes the move, and chains that end without one.
#include "GridTestSupport.h"
#include "board/DotSuperBlank.h"
#include "fw/Director.h"
#include "platform/Clock.h"
#include "platform/GameClock.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

namespace zeltest {
namespace {

using zel::DotKind;

// ---- sound names ----------------------------------------------------------------------------------

struct SoundCase {
    // Theme selected through the shared theme manager before each grid is created, so each grid is
    // built under the theme of its case.
    int themeType;
    // Chain length passed to the lookup, counted in dots.
    std::size_t entries;
    // Expected file name; themes 0, 3 and 7 show no prefix in these cases, the others their own.
    const char* dotSound;
};

// The cases fit a list of 37 names, 02 rising to 20 and then 18 falling to 01, indexed by length
// less one and wrapping. Length 19 is entry 18 (20), length 20 is entry 19 (18), length 37 is
// entry 36 (01), and length 38 wraps to entry 0 (02).
TEST_F(GridTest, DotSoundsRiseToTwentyThenFallFromEighteenPerTheme) {
    const std::vector<SoundCase> cases = {
        {0, 1, "02.caf"},        {0, 19, "20.caf"},        {0, 20, "18.caf"},          {0, 36, "02.caf"},
        {0, 37, "01.caf"},       {0, 38, "02.caf"},        {1, 1, "uw_02.caf"},        {2, 19, "ice_20.caf"},
        {3, 20, "18.caf"},       {4, 36, "desert_02.caf"}, {5, 37, "space_01.caf"},    {6, 2, "beyond_03.caf"},
        {7, 1, "02.caf"},
    };
    // A fresh grid per case, removed again at the end, so one grid never carries the sounds of an
    // earlier theme into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "theme " << c.themeType << ", " << c.entries << " entries");
        zel::KPThemeManager::sharedManager().switchToTheme(c.themeType);
        auto grid = zel::KivoGameBoardGrid::create();
        scene->addChild(grid);
        // 37 names whatever the theme: 19 rising and 18 falling.
        ASSERT_EQ(grid->dotSoundList().size(), 37u);
        EXPECT_EQ(grid->dotSoundFileForChainLength(c.entries), c.dotSound);
        grid->removeFromParent();
    }
}

// The name is the length less one, held at 20: a length of 5 gives gs_4, a length of 2 gives gs_1,
// and lengths of 21 and 25 both give 20.
TEST_F(GridTest, SquareSoundsCountTheEntriesLessOneUpToTwenty) {
    const std::vector<std::tuple<int, std::size_t, std::string>> cases = {
        {0, 5, "gs_4.caf"},   {0, 2, "gs_1.caf"},     {0, 25, "gs_20.caf"}, {1, 5, "uws_4.caf"},
        {2, 21, "iceSquare_20.caf"}, {3, 9, "gs_8.caf"}, {4, 5, "ds_4.caf"}, {5, 5, "ss_4.caf"},
        {6, 13, "bs_12.caf"}, {7, 5, "gs_4.caf"},
    };
    for (const auto& [theme, entries, expected] : cases) {
        SCOPED_TRACE(expected);
        zel::KPThemeManager::sharedManager().switchToTheme(theme);
        auto grid = zel::KivoGameBoardGrid::create();
        scene->addChild(grid);
        EXPECT_EQ(grid->squareSoundFileForChainLength(entries), expected);
        grid->removeFromParent();
    }
}

// Each change of length plays the sound for the new length, which is the length plus one. Lengths
// 1 to 4 give 02 to 05, and the step back to length 3 plays 04 again.
TEST_F(GridTest, DraggingPlaysTheSoundOfEachNewLength) {
    lay({"R R R R"});
    press({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 2}});
    EXPECT_EQ(audio->effectNamesPlayed(), (std::vector<std::string>{"02.caf", "03.caf", "04.caf", "05.caf", "04.caf"}));
}

// ---- the colour rule ------------------------------------------------------------------------------

struct ColourRuleCase {
    // Shown in the failure trace.
    const char* name;
    // Dot code of the chain's first dot, built with Dot::dotViaIndex.
    int first;
    int candidate;
    // When false, the candidate is made untouchable before the check.
    bool candidateTouchable;
    // What doesDot is expected to return.
    bool matches;
};

// Blanks (6) match both ways. A shuffle dot (16) joins any chain, but a chain it starts takes only
// blanks and shuffles. Anchors (7), fire (9), bombs (17) and untouchable dots never join.
TEST_F(GridTest, ColourRuleBetweenTheFirstDotAndACandidate) {
    const std::vector<ColourRuleCase> cases = {
        {"same colour", 2, 2, true, true},
        {"other colour", 2, 1, true, false},
        {"blank candidate", 2, 6, true, true},
        {"blank first takes any colour", 6, 1, true, true},
        {"blank and blank", 6, 6, true, true},
        {"shuffle joins any chain", 2, 16, true, true},
        {"a shuffle chain takes no colour", 16, 2, true, false},
        {"a shuffle chain takes a blank", 16, 6, true, true},
        {"a shuffle chain takes a shuffle", 16, 16, true, true},
        {"anchor never", 2, 7, true, false},
        {"anchor never, even for a blank", 6, 7, true, false},
        {"untouchable same colour", 2, 2, false, false},
        {"untouchable blank", 2, 6, false, false},
        {"fire", 2, 9, true, false},
        {"bomb", 2, 17, true, false},
        {"big dot of the colour", 2, 22, true, true},
        {"dynamite of the colour", 2, 32, true, true},
    };
    // A board is needed only for doesDot; the dots are never added to it, so the rule is judged on
    // the two dots alone.
    makeBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto first = zel::Dot::dotViaIndex(c.first);
        const auto candidate = zel::Dot::dotViaIndex(c.candidate);
        if (!c.candidateTouchable) candidate->setIsTouchable(false);
        EXPECT_EQ(board->doesDot(first, candidate), c.matches);
    }
}

// Only the two red dots sound (lengths 1 and 2); the blue one adds no dot and plays nothing.
TEST_F(GridTest, AnotherColourIsNotAddedAndPlaysNothing) {
    lay({"R R B"});
    press({{0, 0}, {0, 1}, {0, 2}});
    ASSERT_EQ(board->connections().size(), 1u);
    EXPECT_EQ(board->connections().front()->count(), 2u);
    EXPECT_EQ(audio->effectNamesPlayed().size(), 2u);
}

// Only the centre joins. Each move over a red diagonal neighbour is reported, including the small
// shift within the same cell. A blue neighbour is neither joined nor reported.
TEST_F(GridTest, OnlyNeighbourCellsJoinAndADiagonalMatchIsReported) {
    lay({"R B R",
         "B R B",
         "R B R"});
    press({{1, 1}, {2, 2}});
    harness.touchMoved(pointOf({2, 2}) + fw::Vec2{2.0f, 0.0f});
    harness.step();
    EXPECT_EQ(board->connections().front()->count(), 1u);
    EXPECT_EQ(delegate->count("diagonal"), 2) << "once per move over it";
    harness.touchMoved(pointOf({2, 1}));  // a blue neighbour: no colour match, nothing reported
    harness.touchMoved(pointOf({0, 0}));  // another red diagonal neighbour of the last dot
    EXPECT_EQ(delegate->count("diagonal"), 3);
    EXPECT_EQ(board->connections().front()->count(), 1u);
}

TEST_F(GridTest, ADiagonalOfAnotherColourIsNotReported) {
    lay({"R B", "R B"});
    press({{0, 0}, {1, 1}});
    EXPECT_EQ(delegate->count("diagonal"), 0);
}

TEST_F(GridTest, ADiagonalIsJudgedAgainstTheLastDotNotTheFirst) {
    // Red then a shuffle dot: the red diagonal neighbour of the shuffle dot matches the chain's
    // first dot but not its last, so no attempt is reported.
    lay({"R B",
         "R S"});
    // Rows are listed top first, so row 0 is the last string: (0,1) is the shuffle dot and (1,0)
    // the red dot above (0,0), diagonal to the shuffle.
    press({{0, 0}, {0, 1}, {1, 0}});
    ASSERT_EQ(board->connections().front()->count(), 2u);
    EXPECT_EQ(delegate->count("diagonal"), 0);
}

// Neighbours along a row or a column are 0 apart by the horizontal measure, while a diagonal is 16
// apart by it and 0 by the diagonal one. The diagonal is still refused with the flag set.
TEST_F(GridTest, NeighbourDistanceUsesTheIdealPositions) {
    lay({"R R", "R R"});
    EXPECT_EQ(board->getHorizontalDistanceFromEndDot(*dotAt(0, 0), *dotAt(0, 1)), 0);
    EXPECT_EQ(board->getHorizontalDistanceFromEndDot(*dotAt(0, 0), *dotAt(1, 0)), 0);
    EXPECT_EQ(board->getHorizontalDistanceFromEndDot(*dotAt(0, 0), *dotAt(1, 1)), 16);
    EXPECT_EQ(board->getDiagonalDistanceFromEndDot(*dotAt(0, 0), *dotAt(1, 1)), 0);
    EXPECT_FALSE(board->shouldAddDotViaDistanceFromEndDot(*dotAt(0, 0), *dotAt(1, 1), true));
}

TEST_F(GridTest, NoDotJoinsAcrossAnEmptyCell) {
    // The gap at (0,1) leaves the two red dots two columns apart, so they are not neighbours.
    lay({"R . R"});
    press({{0, 0}, {0, 2}});
    EXPECT_EQ(board->connections().front()->count(), 1u);
}

// ---- back-tracking and blanks -------------------------------------------------------------------

TEST_F(GridTest, MovingBackToTheSecondToLastDotShortensTheChain) {
    lay({"R R R"});
    // Returning to (0,1) removes (0,2) rather than adding (0,1) a second time.
    press({{0, 0}, {0, 1}, {0, 2}, {0, 1}});
    EXPECT_EQ(board->connections().front()->count(), 2u);
    EXPECT_EQ(board->connections().front()->lastDot(), dotAt(0, 1));
}

// A blank keeps index 6 until a coloured dot joins, takes red (2) from it, and takes 6 back once
// that dot leaves the chain.
TEST_F(GridTest, ABlankStartTakesTheFirstColourAndGivesItBackOnBackTrack) {
    lay({"W R R"});
    const auto blank = dotAt(0, 0);
    press({{0, 0}});
    EXPECT_EQ(blank->colorIndex(), 6);
    EXPECT_FLOAT_EQ(blank->circle()->opacity(), 1.0f) << "a blank in a chain shows its inner circle";
    harness.touchMoved(pointOf({0, 1}));
    EXPECT_EQ(blank->colorIndex(), 2);
    harness.touchMoved(pointOf({0, 0}));
    EXPECT_EQ(board->connections().front()->count(), 1u);
    EXPECT_EQ(blank->colorIndex(), 6);
}

// Once the last blank leaves, only it reverts to 6; (0,0) and (0,2) keep red because the red dot
// at (0,1) stays in the chain.
TEST_F(GridTest, BlanksBeforeTheEndKeepTheColourOfADotStillInTheChain) {
    lay({"W R W W"});
    press({{0, 0}, {0, 1}, {0, 2}, {0, 3}});
    EXPECT_EQ(dotAt(0, 3)->colorIndex(), 2);
    harness.touchMoved(pointOf({0, 2}));
    EXPECT_EQ(dotAt(0, 3)->colorIndex(), 6) << "the blank taken off gives its colour back";
    EXPECT_EQ(dotAt(0, 2)->colorIndex(), 2);
    EXPECT_EQ(dotAt(0, 0)->colorIndex(), 2);
}

// With no coloured dot in the chain there is no colour to lend, so backtracking leaves every blank
// at 6.
TEST_F(GridTest, BlankOnlyChainsStayWhite) {
    lay({"W W W"});
    press({{0, 0}, {0, 1}, {0, 2}, {0, 1}});
    for (int c = 0; c < 3; ++c) EXPECT_EQ(dotAt(0, c)->colorIndex(), 6);
}

// ---- taps and release ---------------------------------------------------------------------------

TEST_F(GridTest, ATapMakesNoMoveAndStampsTheDot) {
    // A press and lift on one dot: only the length-1 sound plays.
    lay({"R R"});
    delegate->events.clear();
    drag({{0, 0}});
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_TRUE(board->connections().empty());
    EXPECT_EQ(audio->effectNamesPlayed(), std::vector<std::string>{"02.caf"});
    ASSERT_TRUE(dotAt(0, 0)->lastTap().has_value());
    // The stamp is in play time, one frame interval before the current time, so a frame was
    // stepped after the tap.
    EXPECT_NEAR(*dotAt(0, 0)->lastTap(), plat::gameClock().now() - harness.frameInterval(), 1e-6);
}

// The second tap comes 0.2 s after the first and leaves the stamp unchanged. The third comes 0.7 s
// after the stamped tap and renews it.
TEST_F(GridTest, ASecondTapWithinFourTenthsKeepsTheFirstStamp) {
    lay({"R R"});
    drag({{0, 0}});
    const double first = *dotAt(0, 0)->lastTap();
    harness.advance(0.2);
    drag({{0, 0}});
    EXPECT_DOUBLE_EQ(*dotAt(0, 0)->lastTap(), first);
    harness.advance(0.5);
    drag({{0, 0}});
    EXPECT_GT(*dotAt(0, 0)->lastTap(), first);
    EXPECT_EQ(delegate->doubleTaps, 0) << "the board never sends the double tap itself";
}

// Taps are timed in play time: the date set back or forward between two taps changes nothing.
TEST_F(GridTest, TheDateMovingBetweenTwoTapsNeitherMakesNorBreaksASecondTap) {
    // dateJump moves the wall clock through the sandbox; playBetween advances play time through
    // the harness. secondTap means the stamp stays unchanged, so the tap counts as a second tap.
    struct Case {
        const char* name;
        double dateJump, playBetween;
        bool secondTap;
    };
    const Case cases[] = {
        {"date set back an hour, taps 0.5 s of play apart", -3600.0, 0.5, false},
        {"date set on an hour, taps 0.2 s of play apart", 3600.0, 0.2, true},
    };
    lay({"R R", "B B"});
    // Each case taps its own row, so a stamp left by the previous case cannot affect the next.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drag({{row, 0}});
        const double first = *dotAt(row, 0)->lastTap();
        sandbox.clock().setNow(plat::now() + c.dateJump);
        harness.advance(c.playBetween);
        drag({{row, 0}});
        EXPECT_EQ(*dotAt(row, 0)->lastTap() == first, c.secondTap);
        ++row;
    }
}

// Events come in chain order, with the move after both removals. Touches stay off while the move
// runs. A pair of dots forms no square, so no colour exclusion is set.
TEST_F(GridTest, ReleasingTwoOrMoreMakesTheMoveInOrderAndComesToRest) {
    lay({"R R B"});
    delegate->events.clear();
    const auto a = dotAt(0, 0), b = dotAt(0, 1);
    drag({{0, 0}, {0, 1}});
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"removed", "removed", "move"}));
    EXPECT_EQ(delegate->removed, (std::vector<zel::DotPtr>{a, b}));
    EXPECT_FALSE(board->touchesEnabled()) << "the move runs";
    EXPECT_TRUE(board->moveParams().isAnimatingAfterMove());
    EXPECT_EQ(std::count(board->zezu().begin(), board->zezu().end(), a), 0);
    EXPECT_EQ(std::count(board->columns()[0].begin(), board->columns()[0].end(), a), 0);
    EXPECT_FALSE(board->dontPickThisColorIndexes().has_value());
    EXPECT_TRUE(board->connections().empty());
    settle();
    EXPECT_EQ(delegate->events.back(), "done");
    EXPECT_TRUE(board->touchesEnabled());
    EXPECT_FALSE(a->parent()) << "cleared zezu shrink away and leave the board";
}

// Ends the touches again as soon as it hears of the move.
class ForcingDelegate : public RecordingDelegate {
public:
    // Held weakly, so the delegate does not own the board; lock yields null once the board is
    // gone.
    std::weak_ptr<zel::KivoGameBoard> board;
    // Runs while the board is still handling the release. forceTouchEnd must then find no open
    // chain, or the move would be made twice.
    void madeAMoveInGameBoard() override {
        RecordingDelegate::madeAMoveInGameBoard();
        if (const auto b = board.lock()) b->forceTouchEnd();
    }
};

TEST_F(GridTest, ADelegateEndingTheTouchesFromTheMoveFindsNoOpenChain) {
    auto forcing = std::make_shared<ForcingDelegate>();
    delegate = forcing;
    makeBoard();
    // Set only after makeBoard, when the board exists.
    forcing->board = board;
    lay({"R R B"});
    delegate->events.clear();
    drag({{0, 0}, {0, 1}});
    EXPECT_EQ(delegate->count("move"), 1);
    EXPECT_EQ(delegate->count("removed"), 2);
    EXPECT_TRUE(board->connections().empty());
}

// With touches off, nothing sounds and both zezu stay.
TEST_F(GridTest, TouchesAreIgnoredWhileTheBoardIsOff) {
    lay({"R R"});
    board->setTouchesEnabled(false);
    drag({{0, 0}, {0, 1}});
    EXPECT_TRUE(audio->effectNamesPlayed().empty());
    EXPECT_EQ(board->zezu().size(), 2u);
}

// Rows are top first, so the fire (1,0) touches the cleared red dot (1,1). Puzzle type 2 is the
// type the property test treats as never refilled, so only the blue dot is left to count.
TEST_F(GridTest, FireTouchingAClearedDotGoesWithIt) {
    makeBoard(2);
    lay({"F R", "B R"});
    drag({{0, 1}, {1, 1}});
    EXPECT_EQ(delegate->removed.size(), 3u);
    EXPECT_EQ(delegate->removed.back()->kind(), DotKind::Fire);
    EXPECT_EQ(board->zezu().size(), 1u);
}

// ---- chains that end without a move -------------------------------------------------------------

TEST_F(GridTest, ACancelledTouchDropsItsChainAndUndoesWhatItLent) {
    // The chain is the two reds of row 1 and then the blanks above them, which borrow red (2).
    lay({"B W W B", "B R R B", "B B B B"});
    press({{1, 1}, {1, 2}, {2, 2}, {2, 1}});
    EXPECT_EQ(dotAt(2, 1)->colorIndex(), 2);
    harness.touchCancelled(pointOf({2, 1}));
    harness.step();
    EXPECT_TRUE(board->connections().empty());
    EXPECT_EQ(dotAt(2, 1)->colorIndex(), 6);
    EXPECT_EQ(dotAt(2, 2)->colorIndex(), 6);
    EXPECT_EQ(delegate->count("move"), 0);
    EXPECT_EQ(board->zezu().size(), 12u);
}

// Closing the ring around the blue centre turns it into a bomb while the finger is down.
// Cancelling restores it as a plain blue (1), with no move and no square.
TEST_F(GridTest, ACancelledSquareTakesItsBombsBack) {
    lay({"R R R", "R B R", "R R R"});
    const std::vector<Cell> ring = {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {1, 0}, {0, 0}};
    press(ring);
    ASSERT_EQ(dotAt(1, 1)->kind(), DotKind::Bomb);
    harness.touchCancelled(pointOf({0, 0}));
    harness.step();
    EXPECT_EQ(dotAt(1, 1)->kind(), DotKind::Plain);
    EXPECT_EQ(dotAt(1, 1)->colorIndex(), 1);
    EXPECT_EQ(delegate->count("move"), 0);
    EXPECT_EQ(delegate->count("square"), 0);
}

// The second finger joins nothing. Its lift ends the first finger's chain with a move, so the
// first finger's own lift has nothing to end.
TEST_F(GridTest, AnotherFingerLiftingEndsTheOpenChainWithItsMove) {
    lay({"R R B"});
    fw::Touch first(5, pointOf({0, 0}));
    board->touchBegan(first);
    first.moveTo(pointOf({0, 1}));
    board->touchMoved(first);
    fw::Touch second(6, pointOf({0, 2}));
    board->touchBegan(second);
    EXPECT_EQ(board->connections().front()->count(), 2u) << "a second finger starts no chain of its own";
    board->touchEnded(second);
    EXPECT_EQ(delegate->count("move"), 1);
    EXPECT_TRUE(board->connections().empty());
    board->touchEnded(first);
    EXPECT_EQ(delegate->count("move"), 1) << "the first finger's own lift finds no chain";
}

// A begin on a touch id that already holds a chain drops that chain without a move, and the tap
// then ends with all three zezu in place.
TEST_F(GridTest, AStaleChainIsDroppedByALaterTapNotCommitted) {
    lay({"R R B"});
    fw::Touch finger(5, pointOf({0, 0}));
    board->touchBegan(finger);
    finger.moveTo(pointOf({0, 1}));
    board->touchMoved(finger);
    ASSERT_EQ(board->connections().front()->count(), 2u);
    // The end of that finger never arrives; the platform hands the same touch object to a new tap.
    fw::Touch tap(5, pointOf({0, 2}));
    finger = tap;
    board->touchBegan(finger);
    board->touchEnded(finger);
    EXPECT_TRUE(board->connections().empty());
    EXPECT_EQ(delegate->count("move"), 0);
    EXPECT_EQ(board->zezu().size(), 3u);
}

// A move with no begin starts a chain at the touch point, and its end makes the move like any
// other.
TEST_F(GridTest, AFingerTheBoardDidNotSeeBeginStillDrawsAndEndsItsChain) {
    lay({"R R B"});
    fw::Touch finger(5, pointOf({0, 0}));
    board->touchMoved(finger);
    finger.moveTo(pointOf({0, 1}));
    board->touchMoved(finger);
    ASSERT_EQ(board->connections().front()->count(), 2u);
    board->touchEnded(finger);
    EXPECT_EQ(delegate->count("move"), 1);
}

// The app-active notification commits the open chain. The later lift finds nothing, and only the
// two sounds of the chain were played.
TEST_F(GridTest, BecomingActiveEndsAnOpenChainWithAMove) {
    lay({"R R B"});
    press({{0, 0}, {0, 1}});
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationAppBecomeActive);
    EXPECT_EQ(delegate->count("move"), 1);
    EXPECT_TRUE(board->connections().empty());
    lift({0, 1});
    EXPECT_EQ(delegate->count("move"), 1);
    EXPECT_EQ(audio->effectNamesPlayed().size(), 2u);
}

TEST_F(GridTest, BecomingActiveWithoutAChainDoesNothing) {
    lay({"R R B"});
    delegate->events.clear();
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationAppBecomeActive);
    EXPECT_TRUE(delegate->events.empty());
}

// ---- a power-up waiting for a tap ---------------------------------------------------------------

class PowerUpGrid : public zel::KivoGameBoardGrid {
public:
    std::optional<PowerUpAtWork> held;
    std::vector<std::pair<std::string, zel::DotPtr>> used;

    // Returns whatever the test set; empty means no power-up waits.
    std::optional<PowerUpAtWork> powerUpAtWork() const override { return held; }
    void useBombPowerUpWithDot(const zel::DotPtr& dot) override { used.emplace_back("bomb", dot); }
    void useExpanderPowerUpWithDot(const zel::DotPtr& dot) override { used.emplace_back("expander", dot); }
};

struct PowerUpCase {
    int type;
    // A quantity of 0 leaves chains to build as normal.
    int quantity;
    bool chainsBuild;
    const char* used;  // "" for none
};

// Types 3 and 4 use the bomb and the expander, and type 5 with a quantity uses the bomb. Type 5
// with none, and type 8, let the chain make its move. A power-up goes to (0,1), the cell the drag
// ends on.
TEST_F(GridTest, APowerUpWaitingForATapTakesItInsteadOfAChain) {
    const std::vector<PowerUpCase> cases = {
        {3, 1, false, "bomb"}, {4, 1, false, "expander"}, {5, 2, false, "bomb"},
        {5, 0, true, ""},      {8, 5, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "power-up " << c.type << " x" << c.quantity);
        auto grid = makeBoard<PowerUpGrid>();
        lay({"R R B"});
        // Set after lay, just before the drag under test.
        grid->held = zel::KivoGameBoard::PowerUpAtWork{c.type, c.quantity};
        delegate->events.clear();
        const auto target = dotAt(0, 1);
        drag({{0, 0}, {0, 1}});
        EXPECT_EQ(delegate->count("move"), c.chainsBuild ? 1 : 0);
        if (*c.used) {
            ASSERT_EQ(grid->used.size(), 1u);
            EXPECT_EQ(grid->used.front().first, c.used);
            EXPECT_EQ(grid->used.front().second, target);
        } else {
            EXPECT_TRUE(grid->used.empty());
        }
        // The move or the power-up runs to rest, and the board is dropped, so the next case builds
        // a fresh grid.
        settle();
        grid->removeFromParent();
        board.reset();
    }
}

// A waiting power-up takes a tap even with chain input switched off.
TEST_F(GridTest, APowerUpTapWorksWhileChainInputIsOff) {
    auto grid = makeBoard<PowerUpGrid>();
    lay({"R R B"});
    grid->held = zel::KivoGameBoard::PowerUpAtWork{3, 1};
    grid->setTouchesEnabled(false);
    drag({{0, 2}});
    ASSERT_EQ(grid->used.size(), 1u);
    EXPECT_EQ(grid->used.front().second, dotAt(0, 2));
}

}  // namespace
}  // namespace zeltest

namespace zeltest {
namespace {

// A waiting board keeps no frames coming (a window over it sleeps); a chain and the border that
// shrinks after it do.
TEST_F(GridTest, AWaitingBoardKeepsNoFramesComing) {
    // An idle board asks the director for no frame now (a positive wait). A drawn chain and a
    // running move keep frames due at once until the board settles and reports resting.
    lay({"R R B", "G G B"});
    fw::Director& director = harness.director();
    EXPECT_GT(director.secondsUntilDue(), 0.0) << "a waiting board";
    press({{1, 0}, {1, 1}});
    EXPECT_EQ(director.secondsUntilDue(), 0.0) << "a chain drawn";
    lift({1, 1});
    EXPECT_EQ(director.secondsUntilDue(), 0.0) << "the move plays";
    settle();
    EXPECT_GT(director.secondsUntilDue(), 0.0) << "after the move";
    EXPECT_TRUE(board->updateIsResting());
}

}  // namespace
}  // namespace zeltest
