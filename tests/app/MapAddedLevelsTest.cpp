// Levels the developer adds after the worlds' 185 ("Add Puzzles"): each stands a step above the one
// before, the map reaches over the highest with room for its pin, and a player scrolling from the
// bottom of the map to its top finds every one of them, opens it, and can scroll back down again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/KPAvatarAnchorMe.h"
#include "app/KPMapContentNode.h"
#include "app/KPMapItemButton.h"
#include "app/KPMapScene.h"
#include "app/KPMapScrollView.h"
#include "levels/BuiltInPacks.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePackFactory.h"
#include "fw/Sprite.h"
#include "game/HUDTopBar.h"
#include "platform/Log.h"
#include "ui/KPModalWindowContainerNode.h"
#include "ui/KPPositionHelper.h"
#include "ui/PopUp.h"
#include "worldart/KPWorldBaseNode.h"

namespace zeltest {
namespace {

using zel::KivoPuzzlePackFactory;
using zel::KPMapContentNode;

constexpr int kWorldLevels = 185;

// For its life the shared registry holds the worlds' packs and then the developer's empty
// experimental pack, as the developer tools register them; the registry it replaced comes back after.
class RegistryWithExperimentalPack {
public:
    RegistryWithExperimentalPack() : saved_(KivoPuzzlePackFactory::sharedFactory()) {
        auto getters = zel::builtInPackGetters();
        getters.emplace_back([] { return KivoPuzzlePackFactory::getEmptyPack(); });
        KivoPuzzlePackFactory::sharedFactory() = KivoPuzzlePackFactory(getters);
    }
    ~RegistryWithExperimentalPack() { KivoPuzzlePackFactory::sharedFactory() = saved_; }
    RegistryWithExperimentalPack(const RegistryWithExperimentalPack&) = delete;
    RegistryWithExperimentalPack& operator=(const RegistryWithExperimentalPack&) = delete;

private:
    KivoPuzzlePackFactory saved_;
};

float step() { return zel::KPDeviceHelper::isiPad() ? 80.0f * 2.4f : 80.0f; }

std::vector<fw::Vec2> buttonPlaces(const KPMapContentNode& content) {
    std::vector<fw::Vec2> places;
    const int levels = KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum();
    for (int level = 1; level <= levels; ++level) {
        const auto button = content.getMapItemButtonByProgress(level);
        places.push_back(button ? button->position() : fw::Vec2{-1.0f, -1.0f});
    }
    return places;
}

class MapAddedLevelsTest : public ::testing::WithParamInterface<plat::DeviceClass>, public MapFixture {
protected:
    MapAddedLevelsTest() : MapFixture(GetParam()) {}
};

TEST_P(MapAddedLevelsTest, AddedLevelsClimbAStepApartAndTheTopBandReachesOverTheHighest) {
    const auto plain = KPMapContentNode::create();
    const std::vector<fw::Vec2> worldPlaces = buttonPlaces(*plain);
    const float plainHeight = plain->idealHeight();
    ASSERT_EQ(worldPlaces.size(), static_cast<std::size_t>(kWorldLevels));

    RegistryWithExperimentalPack registry;
    int added = 0;
    for (const int adding : {0, 3, 1, 6}) {
        for (int i = 0; i < adding; ++i, ++added) KivoPuzzlePackFactory::sharedFactory().addEmptyPuzzle();
        SCOPED_TRACE(std::to_string(added) + " added levels");
        plat::LogCapture log;
        const auto content = KPMapContentNode::create();
        for (const auto& line : log.lines()) EXPECT_LT(line.level, plat::LogLevel::Warning) << line.text;

        const auto places = buttonPlaces(*content);
        ASSERT_EQ(places.size(), static_cast<std::size_t>(kWorldLevels + added));
        EXPECT_TRUE(std::equal(worldPlaces.begin(), worldPlaces.end(), places.begin())) << "the worlds' levels stay";
        for (std::size_t i = kWorldLevels; i < places.size(); ++i) {
            EXPECT_EQ(places[i], places[i - 1] + fw::Vec2(0.0f, step())) << "level " << i + 1;
        }
        // The top band alone grows, once the highest level would stand less than half a screen
        // below the map's top.
        const float halfScreen = zel::KPPositionHelper::getScreenHeight() / 2.0f;
        EXPECT_FLOAT_EQ(content->idealHeight(), std::max(plainHeight, places.back().y + halfScreen));
        EXPECT_FLOAT_EQ(content->contentSize().height, content->idealHeight());
        for (std::size_t n = 0; n < content->worldsArr().size(); ++n) {
            EXPECT_FLOAT_EQ(content->worldsArr()[n]->positionY(), plain->worldsArr()[n]->positionY()) << "world " << n;
        }
        content->loadWorldsAroundWorldIndex(8);
        EXPECT_FLOAT_EQ(content->curTopY(), content->idealHeight()) << "the top window reaches the map's top";
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, MapAddedLevelsTest,
                         ::testing::Values(plat::DeviceClass::Phone, plat::DeviceClass::RetinaPhone,
                                           plat::DeviceClass::Pad, plat::DeviceClass::RetinaPad));

// The map scene after ten taps on "Add Puzzles", walked as a player scrolls it.
class MapAddedLevelsSceneTest : public ::testing::WithParamInterface<plat::DeviceClass>, public AppFixture {
protected:
    MapAddedLevelsSceneTest() : AppFixture(GetParam()) {}

    void SetUp() override {
        AppFixture::SetUp();
        registry.emplace();  // once the worlds' packs are installed
    }
    void TearDown() override {
        registry.reset();
        AppFixture::TearDown();
    }

    static constexpr int kAdded = 10;
    static constexpr double kLoadSeconds = 2.6;  // a window load and its limits, 1.5 s + 1.0 s

    std::shared_ptr<zel::KPMapScene> mapWithAddedLevels() {
        player().setProgress(3);
        player().setLastPlayed(3);
        auto map = zel::KPMapScene::create();
        harness->runScene(map);
        harness->step();
        map->modalWindowContainer()->dequeueAll();
        for (int i = 0; i < kAdded; ++i) map->onBuilderMenuAddPuzzleTapped();
        harness->advance(1.0);
        return map;
    }

    // Scrolls into the loaded window's top (or bottom) edge until the window reaches the map's.
    void scrollToTheEnd(zel::KPMapScrollView& view, bool top) {
        for (int loads = 0; loads < zel::KPMapContentNode::kWorldCount; ++loads) {
            if (top ? view.maxScrollY() >= view.absMaxScrollY() : view.minScrollY() <= view.absMinScrollY()) break;
            view.setScrollPosition({0.0f, top ? view.maxScrollY() : view.minScrollY()});
            harness->advance(kLoadSeconds);
        }
        view.setScrollPosition({0.0f, top ? view.absMaxScrollY() : view.absMinScrollY()});
        harness->step();
    }

    // Scrolls the level's button to the middle of the screen (as near as the window allows), checks
    // that it shows whole on screen and opens the level's card when tapped.
    void scrollToAndOpen(zel::KPMapScene& map, int level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto& view = *map.scrollView();
        const auto button = view.mapContent()->getMapItemButtonByProgress(level);
        ASSERT_TRUE(button);
        const float screenHeight = zel::KPPositionHelper::getScreenHeight();
        view.setScrollPosition({0.0f, button->positionY() - screenHeight / 2.0f});
        harness->step();
        EXPECT_TRUE(button->isVisible());
        const fw::Vec2 onScreen = button->parent()->convertToWorldSpace(button->position());
        if (level > kWorldLevels) {
            EXPECT_NEAR(onScreen.y, screenHeight / 2.0f, 0.5f) << "in the middle of the screen, clear of the bars";
        }
        const float radius = button->contentSize().height / 2.0f;
        EXPECT_GT(onScreen.y - radius, 0.0f);
        EXPECT_LT(onScreen.y + radius, screenHeight);
        harness->tap(onScreen);
        harness->advance(0.4);
        ASSERT_FALSE(map.modalWindowContainer()->queue().empty()) << "the tap opened nothing";
        EXPECT_EQ(map.modalWindowContainer()->queue().back()->name(), "Puzzle Info Popup");
        EXPECT_EQ(map.selectedPuzzleIndex(), level);
        map.modalWindowContainer()->dequeueAll();
        harness->advance(0.5);
    }

    std::optional<RegistryWithExperimentalPack> registry;
};

TEST_P(MapAddedLevelsSceneTest, EveryAddedLevelIsReachedFromTheBottomOpenedAndTheMapScrollsBackDown) {
    const auto map = mapWithAddedLevels();
    const int levels = kWorldLevels + kAdded;
    ASSERT_EQ(KivoPuzzlePackFactory::sharedFactory().getTotalPuzzlesNum(), levels);
    ASSERT_EQ(player().getProgress(), levels) << "every level unlocked";
    auto& view = *map->scrollView();

    for (const int pass : {1, 2}) {
        SCOPED_TRACE("to the top, time " + std::to_string(pass));
        scrollToTheEnd(view, true);
        EXPECT_FLOAT_EQ(view.scrollPosition().y, view.absMaxScrollY());
        // The player's pin stands on the highest level, wholly on the screen at the map's top.
        const auto& content = *view.mapContent();
        const auto pin = content.myAvatarAnchor();
        ASSERT_TRUE(pin);
        const auto highest = content.getMapItemButtonByProgress(levels);
        const float rise = zel::KPDeviceHelper::isiPad() ? 16.0f * 2.4f : 16.0f;
        EXPECT_EQ(pin->position(), highest->position() + fw::Vec2(0.0f, rise));
        const fw::Rect pinSprite = pin->anchorSprite()->boundingBox();
        const float pinTop = pin->parent()->convertToWorldSpace(pin->position() + fw::Vec2(0.0f, pinSprite.maxY())).y;
        const auto& bar = *map->topBar();
        const float barBottom = bar.convertToWorldSpace(bar.subtreeExtent().rect().origin).y;
        EXPECT_LT(pinTop, barBottom) << "the pin shows below the map's top bar";
        for (int level = levels; level > kWorldLevels - 2; --level) scrollToAndOpen(*map, level);

        scrollToTheEnd(view, false);
        EXPECT_FLOAT_EQ(view.scrollPosition().y, view.absMinScrollY());
        EXPECT_EQ(content.worldsArr()[0]->status(), zel::KPWorldBaseNode::kStatusOnStage);
        scrollToAndOpen(*map, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, MapAddedLevelsSceneTest,
                         ::testing::Values(plat::DeviceClass::Phone, plat::DeviceClass::RetinaPad));

}  // namespace
}  // namespace zeltest
