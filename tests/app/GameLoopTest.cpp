// The whole loop on the virtual clock, by taps as a player makes them: the home scene's Play, the
// loading scene, the map, level 1's button, the level card's Start, the level's start card, chains
// until the level is won, the win card's way back, the loading scene, and the map again with level 2
// unlocked and current. Each scene left goes with all it holds (a scene kept alive keeps its
// pictures: the home scene's were some 50 MB at the iPad's size).
#include <gtest/gtest.h>

#include <memory>

#include "AppTestSupport.h"
#include "ChainPlayer.h"
#include "app/KPHomeScene.h"
#include "app/KPLoadingScene.h"
#include "app/KPMapContentNode.h"
#include "app/KPMapItemButton.h"
#include "app/KPMapScene.h"
#include "app/KPMapScrollView.h"
#include "board/BoardSpriteSheets.h"
#include "game/KivoGameDirector.h"
#include "game/KivoPuzzleMode.h"
#include "game/KivoTutorialDirector.h"
#include "game/PopUpGameOverWinAndFail.h"
#include "model/KPDefaultHelper.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPModalWindowContainerNode.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/PopUp.h"
#include "ui/PopUpMessagesWithButton.h"

namespace {

class GameLoopTest : public zeltest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        zel::loadBoardSpriteSheets();
        // What the game program installs: a finished level goes back through the loading scene.
        zel::KivoGameDirector::setExitSceneBuilder(
            [] { return zel::KPLoadingScene::sceneWithTargetScene(zel::KPLoadingScene::kTargetMap); });
    }
    void TearDown() override {
        zel::KivoGameDirector::setExitSceneBuilder(nullptr);
        AppFixture::TearDown();
    }

    void tapNode(const fw::Node& node) { harness->tap(node.parent()->convertToWorldSpace(node.position())); }

    template <class Scene>
    std::shared_ptr<Scene> running() const {
        return std::dynamic_pointer_cast<Scene>(harness->runningScene());
    }

    // The level card's Start button.
    static std::shared_ptr<fw::Node> startButtonOf(const zel::PopUp& card) {
        if (const auto* plain = dynamic_cast<const zel::PopUpMessagesWithButton*>(&card)) return plain->activeButton();
        return card.actionButton();
    }
};

TEST_F(GameLoopTest, HomeToLevelOneWonAndBackToTheMapWithLevelTwoCurrent) {
    // The level's own tutorial is a separate walk; this one goes straight into the level.
    zel::KPDefaultHelper::completeTutorialPackWithName("Basics");
    harness->runScene(zel::KPHomeScene::create());
    harness->advance(0.5);
    std::weak_ptr<zel::KPHomeScene> home = running<zel::KPHomeScene>();
    ASSERT_TRUE(home.lock() && home.lock()->playNowBtn()) << "offline, Play shows at once";
    tapNode(*home.lock()->playNowBtn());
    harness->advance(0.5);
    std::weak_ptr<zel::KPLoadingScene> loading = running<zel::KPLoadingScene>();
    ASSERT_TRUE(loading.lock());
    harness->advance(2.0);
    auto map = running<zel::KPMapScene>();
    ASSERT_TRUE(map) << "the loading scene leads to the map";
    EXPECT_TRUE(home.expired()) << "the home scene outlived the map's arrival";
    EXPECT_TRUE(loading.expired()) << "the loading scene outlived the map's arrival";
    harness->advance(1.0);

    const auto levelOne = map->scrollView()->mapContent()->getMapItemButtonByProgress(1);
    ASSERT_TRUE(levelOne);
    tapNode(*levelOne);
    harness->advance(1.6);
    const auto& queue = map->modalWindowContainer()->queue();
    ASSERT_EQ(queue.size(), 1u) << "the level card";
    EXPECT_EQ(queue.front()->name(), "Puzzle Info Popup");
    const auto start = startButtonOf(*queue.front());
    ASSERT_TRUE(start);
    tapNode(*start);
    harness->advance(1.0);
    auto game = running<zel::KivoGameDirector>();
    ASSERT_TRUE(game) << "Start leads to level 1";
    ASSERT_EQ(game->puzzle()->puzzleIndex(), 1);
    const std::weak_ptr<zel::KPMapScene> mapLeft = map;
    map.reset();
    EXPECT_TRUE(mapLeft.expired()) << "the map outlived the level's start";

    harness->advance(0.5);
    harness->tap({160.0f, 240.0f});  // the start card waits for a tap
    harness->advance(1.5);
    const auto& puzzle = *game->puzzle();
    for (int move = 0; move < 40 && !game->gameMode()->gameIsOver(); ++move) {
        const auto chain = zeltest::nextChain(*game->gameBoard(), puzzle);
        ASSERT_FALSE(chain.empty()) << "a chain to drag on move " << move;
        zeltest::dragChain(*harness, *game->gameBoard(), chain);
        harness->advance(1.5);
    }
    ASSERT_TRUE(puzzle.checkForPuzzleWin()) << "won with the chains";
    // The bonus run turns the moves left into bombs, then the end card comes.
    for (int second = 0; second < 60 && !game->gameOverPopUp(); ++second) harness->advance(1.0);
    harness->advance(2.0);
    const auto& endCard = game->gameOverPopUp();
    ASSERT_TRUE(endCard && endCard->nextButton()) << "the win card with its way back to the map";
    EXPECT_EQ(player().getProgress(), 2) << "level 2 unlocked";
    tapNode(*endCard->nextButton());
    harness->advance(1.0);
    EXPECT_TRUE(running<zel::KPLoadingScene>());
    harness->advance(2.0);
    map = running<zel::KPMapScene>();
    ASSERT_TRUE(map) << "Back leads to the map";
    const std::weak_ptr<zel::KivoGameDirector> gameLeft = game;
    game.reset();
    EXPECT_TRUE(gameLeft.expired()) << "the level's scene outlived the map's return";
    harness->advance(3.0);
    EXPECT_EQ(map->scrollView()->mapContent()->getUserProgressMapItemButton(),
              map->scrollView()->mapContent()->getMapItemButtonByProgress(2))
        << "level 2 is the current level";
}

}  // namespace
