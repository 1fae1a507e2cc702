// The gameplay scene's screen: colour-blind switching. The round, the end of a round and the bars
// have their tests beside this file.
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

// A 3 x 3 board with a red row on top: one move at least.
const std::vector<std::string> kPlayable = {"R R R", "P B G", "B G P"};

TEST_F(SceneTest, ColourBlindSwitchRemovesAndBringsBackTheUnderseaPicture) {
    setColorBlind(false);
    open(level(kMoves, 10, kPlayable, 100, 1, 11));
    ASSERT_TRUE(scene->imageBackground());
    EXPECT_TRUE(scene->imageBackground()->parent());

    setColorBlind(true);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationColorBlindToggleSwitched);
    EXPECT_FALSE(scene->imageBackground() && scene->imageBackground()->parent());

    setColorBlind(false);
    plat::NotificationCenter::defaultCenter().post(plat::kNotificationColorBlindToggleSwitched);
    ASSERT_TRUE(scene->imageBackground());
    EXPECT_TRUE(scene->imageBackground()->parent());
}

}  // namespace
}  // namespace zeltest
