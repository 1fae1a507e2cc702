// The gameplay scene's bars: the side menu pausing the clock and sliding the board, its slides
// landing on target, and the menu on a shuffle or an ended round.
#include <memory>

#include "SceneTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "game/HUDBottomBar.h"
#include "game/HUDTopBar.h"
#include "game/PopUpGameStartGoals.h"
#include "game/SideButtonForHUD.h"
#include "fw/Sprite.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RunLoop.h"

namespace zeltest {
namespace {

using zel::kMoves;
using zel::kTimed;

// Five colours on one row: no two zezu share a colour.
const std::vector<std::string> kDeadRow = {"P B R G Y"};
// Same colours only diagonally next to each other: no move, but a shuffle can make one.
const std::vector<std::string> kStuck = {"P B P", "B P B", "P B P"};
// A 3 x 3 board with a red row on top: one move at least.
const std::vector<std::string> kPlayable = {"R R R", "P B G", "B G P"};

TEST_F(SceneTest, SideMenuPausesTheClockAndSlidesTheBoardUntilATapOnTheBoard) {
    openAndStart(level(kTimed, 30, kPlayable));
    const int secondsBefore = scene->puzzle()->limiterAmount();
    scene->onTopBarMenuClicked();
    EXPECT_TRUE(scene->isMenuShowing());
    EXPECT_TRUE(scene->gameMode()->gameIsPaused());
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    harness.advance(3.0);
    EXPECT_EQ(scene->puzzle()->limiterAmount(), secondsBefore);
    EXPECT_NEAR(scene->gameBoard()->position().x, 50.0f - 320.0f, 0.5f);
    EXPECT_NEAR(scene->mainContentContainer()->position().x, 50.0f - 320.0f, 0.5f);

    tapScene({20.0f, 240.0f});  // on the strip of board still in view
    EXPECT_FALSE(scene->isMenuShowing());
    EXPECT_FALSE(scene->gameMode()->gameIsPaused());
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
    harness.advance(2.0);
    EXPECT_NEAR(scene->gameBoard()->position().x, 0.0f, 0.5f);
    EXPECT_EQ(scene->puzzle()->limiterAmount(), secondsBefore - 2);
}

// The menu's slides of the board and the bars' container add up with other moves of those nodes;
// one started before the last came to rest must still land exactly where the menu puts them.
TEST_F(SceneTest, SideMenuClosedOrReopenedMidSlideLandsExactlyOnItsTarget) {
    openAndStart(level(kMoves, 10, kPlayable));
    const float aside = 50.0f - 320.0f;
    const struct {
        const char* name;
        int clicks;
        float landsAt;
    } cases[] = {{"closed mid-slide", 2, 0.0f}, {"closed and opened again mid-slide", 3, aside}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const double gap : {0.1, 0.3, 0.6}) {
            SCOPED_TRACE(gap);
            for (int click = 0; click < c.clicks; ++click) {
                scene->onTopBarMenuClicked();
                harness.advance(gap);
            }
            harness.advance(kSlideSettle);
            EXPECT_EQ(scene->gameBoard()->position().x, c.landsAt);
            EXPECT_EQ(scene->mainContentContainer()->position().x, c.landsAt);
            if (scene->isMenuShowing()) scene->onTopBarMenuClicked();
            harness.advance(kSlideSettle);
        }
    }
}

// A settle that finds no possible move while the side menu pauses a timed round: the shuffle
// message closes the menu, and the round it gives the board back to runs its clock.
TEST_F(SceneTest, ShuffleThatClosesTheMenuResumesThePausedRoundWithItsClock) {
    open(level(kTimed, 30, kStuck));
    harness.advance(0.3);
    tapScene();
    harness.advance(0.2);
    scene->onTopBarMenuClicked();
    ASSERT_TRUE(scene->gameMode()->gameIsPaused());
    for (int frame = 0; frame < 120 && !scene->isShuffleMessageShowing(); ++frame) harness.step();
    ASSERT_TRUE(scene->isShuffleMessageShowing());
    EXPECT_FALSE(scene->isMenuShowing()) << "the message closes the menu";

    ASSERT_TRUE(waitForPlayableBoard());
    EXPECT_FALSE(scene->gameMode()->gameIsPaused());
    EXPECT_NE(scene->gameMode()->modeTimer(), nullptr);
    const int seconds = scene->puzzle()->limiterAmount();
    harness.advance(2.0);
    EXPECT_LT(scene->puzzle()->limiterAmount(), seconds) << "the clock runs while the board takes moves";
}

TEST_F(SceneTest, MenuOnAnEndedRoundDoesNotWakeTheBoard) {
    openAndStart(level(kMoves, 10, kDeadRow));
    ASSERT_TRUE(scene->gameMode()->gameIsOver());
    scene->onTopBarMenuClicked();
    scene->onTopBarMenuClicked();
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    EXPECT_EQ(scene->gameMode()->modeTimer(), nullptr);
}

}  // namespace
}  // namespace zeltest
