/*
 * Checks the home world on stage: its sprite table, the trophies that fade in one after another up
 * to the player's progress, the two blinking characters on the seat, teardown when going off stage
 * or leaving the scene, the dials and boards that react to scrolling, the wobbling mask and the
 * clipped fish tank, plus how the art scales on retina and iPad. homeWithProgress sets the
 * player's progress before building the world, because the number of trophies to fade is taken
 * when the world goes on stage. The opacities helper reads the trophies in earning order, and
 * shownCount counts only those fully faded in, so a trophy still fading counts as hidden.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldStage.h"
#include "fw/ClippingNode.h"
#include "platform/RunLoop.h"
#include "worldart/KPFishTankNode.h"
#include "worldart/KPSeaweedNode.h"
#include "worldart/KPNerys.h"
#include "worldart/KPTobin.h"
#include "worldart/KPWorldHomeNode.h"

namespace zeltest {
namespace {

using zel::KPWorldBaseNode;
using zel::KPWorldHomeNode;

class KPWorldHomeNodeTest : public WorldStage<RetinaFixture> {
protected:
    // The progress must be set before onStage, because the world reads it while going on stage.
    std::shared_ptr<KPWorldHomeNode> homeWithProgress(int progress) {
        me().setProgress(progress);
        return onStage<KPWorldHomeNode>();
    }
    // The trophies in earning order, each 1 when fully shown.
    static std::vector<float> opacities(const KPWorldHomeNode& world) {
        std::vector<float> values;
        for (const std::string& uid : KPWorldHomeNode::trophyUids()) values.push_back(world.getSpriteByName(uid)->opacity());
        return values;
    }
    static std::size_t shownCount(const KPWorldHomeNode& world) {
        std::size_t shown = 0;
        // The exact comparison with 1.0 leaves out trophies caught in the middle of a fade.
        for (float opacity : opacities(world)) shown += opacity == 1.0f ? 1 : 0;
        return shown;
    }
};

TEST_F(KPWorldHomeNodeTest, TheTableBuildsFromTheHomeSheet) {
    const auto world = homeWithProgress(0);
    // The home sheet yields 39 table items, 10 of them trophies.
    expectTableBuildsFromItsSheet(*world, 39);
    EXPECT_EQ(world->trophies().size(), 10u);
}

TEST_F(KPWorldHomeNodeTest, TheProgressEarnsTheFirstTrophiesUpToAllTen) {
    struct Case {
        int progress;
        std::size_t shown;
    };
    // Progress past 10 is capped, so 37 still shows all ten trophies.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{4, 4}, Case{10, 10}, Case{37, 10}}) {
        SCOPED_TRACE(c.progress);
        const auto world = homeWithProgress(c.progress);
        // 4 s covers every fade, since the last one starts at 2.7 s and lasts 0.1 s.
        harness->advance(4.0);
        const auto values = opacities(*world);
        // The first c.shown trophies must be fully shown and the rest fully hidden.
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], i < c.shown ? 1.0f : 0.0f) << "trophy " << i;
        // Each world is torn down before the next case, so worlds do not pile up on the stage.
        world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
        world->removeFromParent(true);
    }
}

TEST_F(KPWorldHomeNodeTest, TrophiesAppearPointThreeSecondsApartTheFirstAtOnce) {
    const auto world = homeWithProgress(10);
    ASSERT_EQ(shownCount(*world), 0u) << "every trophy starts hidden";
    // Seven frames at 60 per second make 7/60 ≈ 0.1167 s.
    harness->step(7);  // 0.1167 s: the first fade (0.1 s) is over, the second starts at 0.3 s
    EXPECT_EQ(opacities(*world)[0], 1.0f);
    EXPECT_EQ(shownCount(*world), 1u);
    // Trophy k starts fading at 0.3 × k s. Indices 0 to 8 are done by 2.5 s, while index 9 waits
    // until 2.7 s.
    harness->advance(2.7 - 7.0 / 60.0 - 0.02);  // just before the last fade starts at 2.7 s
    EXPECT_EQ(shownCount(*world), 9u);
    EXPECT_EQ(opacities(*world)[9], 0.0f);
    // The extra 0.14 s takes the clock past 2.7 s and through the 0.1 s fade of the last trophy.
    harness->advance(0.14);
    EXPECT_EQ(shownCount(*world), 10u);
}

TEST_F(KPWorldHomeNodeTest, ATrophyAlreadyShownIsNotFadedAgain) {
    const auto world = homeWithProgress(3);
    harness->advance(1.0);
    ASSERT_EQ(shownCount(*world), 3u);
    // Raising the progress to 5 fades only indices 3 and 4, and the three trophies already shown
    // get no new action.
    world->showTrophiesWithProgress(5);
    const auto& trophies = world->trophies();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(trophies[i]->numberOfRunningActions(), 0u) << "trophy " << i;
    EXPECT_EQ(trophies[3]->numberOfRunningActions(), 1u);
    EXPECT_EQ(trophies[4]->numberOfRunningActions(), 1u);
    harness->advance(1.6);
    EXPECT_EQ(shownCount(*world), 5u);
}

TEST_F(KPWorldHomeNodeTest, OffStageStopsTheFadesAndOnStageStartsThemAgainFromNothing) {
    const auto world = homeWithProgress(10);
    harness->advance(1.0);
    // A copy is taken because the world builds a fresh set of trophies when it comes back on
    // stage.
    const auto firstTrophies = world->trophies();
    ASSERT_GT(shownCount(*world), 0u);
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    for (const auto& trophy : firstTrophies) EXPECT_EQ(trophy->numberOfRunningActions(), 0u);

    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    // The rebuilt trophies start hidden and all fade in again within 3 s.
    EXPECT_EQ(shownCount(*world), 0u) << "all fades start anew from opacity 0";
    harness->advance(3.0);
    EXPECT_EQ(shownCount(*world), 10u);
}

TEST_F(KPWorldHomeNodeTest, LeavingTheSceneStopsTheFadesAndTheBlinking) {
    const auto world = homeWithProgress(10);
    harness->advance(0.5);
    // Passing true to removeFromParent stops the trophy fades as well as both characters'
    // sequences.
    world->removeFromParent(true);
    for (const auto& trophy : world->trophies()) EXPECT_EQ(trophy->numberOfRunningActions(), 0u);
    EXPECT_FALSE(world->nerys()->isPlayingSequence());
    EXPECT_FALSE(world->tobin()->isPlayingSequence());
}

TEST_F(KPWorldHomeNodeTest, TheCharactersBlinkOnTheSeatWhileOnStage) {
    const auto world = homeWithProgress(0);
    ASSERT_NE(world->nerys(), nullptr);
    ASSERT_NE(world->tobin(), nullptr);
    EXPECT_EQ(world->nerys()->parent(), world.get());
    // Both characters sit 90 high, one at x 80 and the other at 238.5.
    EXPECT_EQ(world->nerys()->position(), fw::Vec2(80.0f, 90.0f));
    EXPECT_EQ(world->tobin()->position(), fw::Vec2(238.5f, 90.0f));
    EXPECT_TRUE(world->nerys()->isBlinkOnly());
    EXPECT_TRUE(world->nerys()->isPlayingSequence());
    EXPECT_TRUE(world->tobin()->isPlayingSequence());
    EXPECT_EQ(world->nerys()->hatCount(), 1);
    // 10 s is long enough for at least one blink animation to start.
    harness->advance(10.0);
    EXPECT_GE(world->nerys()->animationsStarted(), 1);

    // References are kept here because going off stage clears the world's own.
    const auto nerys = world->nerys();
    const auto tobin = world->tobin();
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_FALSE(nerys->isPlayingSequence());
    EXPECT_FALSE(tobin->isPlayingSequence());
    // Off stage the world holds neither: their pictures go with them.
    EXPECT_EQ(world->nerys(), nullptr);
    EXPECT_EQ(world->tobin(), nullptr);
}

TEST_F(KPWorldHomeNodeTest, OnOffOnLeavesOneOfEverything) {
    const auto world = homeWithProgress(2);
    harness->step();
    const std::size_t texturesOn = fw::TextureCache::shared().textureCount();
    const std::size_t observersOn = observerCount();
    const auto nerys = world->nerys();
    const auto tobin = world->tobin();
    world->switchToStatus(KPWorldBaseNode::kStatusOffStage);
    EXPECT_EQ(world->childrenCount(), 0u);
    EXPECT_FALSE(nerys->isPlayingSequence() || tobin->isPlayingSequence()) << "no character call left waiting";
    // No delayed call stays queued on the main run loop, so nothing fires for a character that has
    // been removed.
    EXPECT_EQ(plat::RunLoop::main().pendingCount(), 0u);
    world->switchToStatus(KPWorldBaseNode::kStatusOnStage);
    EXPECT_EQ(childrenOf<zel::KPNerys>(*world).size(), 1u);
    EXPECT_EQ(childrenOf<zel::KPTobin>(*world).size(), 1u);
    EXPECT_EQ(childrenOf<zel::KPFishTankNode>(*world).size(), 1u);
    // After the rebuild there is exactly one of each, with 10 trophies again.
    EXPECT_EQ(world->childrenCount(), 4u) << "the container, two characters and the fish tank";
    EXPECT_EQ(world->trophies().size(), 10u);
    harness->step();
    EXPECT_EQ(fw::TextureCache::shared().textureCount(), texturesOn);
    EXPECT_EQ(observerCount(), observersOn);
}

TEST_F(KPWorldHomeNodeTest, DialsTurnAndBoardsSlideWithTheScroll) {
    const auto world = homeWithProgress(0);
    for (const char* dial : {"hb_dial_1", "hb_dial_2", "hb_dial_3", "hb_dial_4"}) {
        EXPECT_TRUE(sprite(*world, dial)->isRotatable()) << dial;
    }
    for (const char* uid : {"hb_pegs_left_1", "hb_pegs_right_1", "hb_shelf_1", "hb_shelf_2", "hb_camera_1",
                            "hb_trophy_planet_1"}) {
        EXPECT_TRUE(sprite(*world, uid)->isMovable()) << uid;
    }
    // With the band lowered by 400 the boards lie below the screen's middle line (still on the
    // near side of the threshold) and slide apart; the first dial lies above it and turns.
    world->setPositionY(-400.0f);
    const float leftRest = sprite(*world, "hb_pegs_left_1")->positionX();
    const float rightRest = sprite(*world, "hb_pegs_right_1")->positionX();
    postScroll();
    EXPECT_LT(sprite(*world, "hb_pegs_left_1")->positionX(), leftRest);
    EXPECT_GT(sprite(*world, "hb_pegs_right_1")->positionX(), rightRest);
    // Above the middle line the first dial turns instead of sliding.
    EXPECT_NE(sprite(*world, "hb_dial_1")->rotation(), 0.0f);
}

TEST_F(KPWorldHomeNodeTest, TheMaskWobblesAndTheFishTankShowsItsSceneClipped) {
    const auto world = homeWithProgress(0);
    // The mask runs exactly one wobble action.
    EXPECT_EQ(world->getSpriteByName("hb_monkey_mask_1")->numberOfRunningActions(), 1u);
    const auto tanks = childrenOf<zel::KPFishTankNode>(*world);
    ASSERT_EQ(tanks.size(), 1u);
    EXPECT_EQ(tanks[0]->position(), fw::Vec2(274.0f, 467.0f));
    // The tank's clipped scene uses an alpha threshold of 0.01.
    EXPECT_FLOAT_EQ(tanks[0]->scene()->alphaThreshold(), 0.01f);
    // The scene picture, then the two seaweeds at one foot, leaning -40 and -60 degrees.
    const auto& inGlass = tanks[0]->scene()->children();
    ASSERT_EQ(inGlass.size(), 3u);
    // Index 0 is the scene picture, so the loop checks only the two seaweeds.
    for (std::size_t i = 1; i < 3; ++i) {
        const auto seaweed = std::dynamic_pointer_cast<zel::KPSeaweedNode>(inGlass[i]);
        ASSERT_TRUE(seaweed);
        EXPECT_TRUE(seaweed->isTriangleType());
        EXPECT_EQ(seaweed->position(), fw::Vec2(70.0f, -50.0f));
        EXPECT_FLOAT_EQ(seaweed->rotation(), i == 1 ? -40.0f : -60.0f);
        // Each seaweed's first leaf has this tint.
        EXPECT_EQ(seaweed->leaves().front()->color(), (fw::Color3B{0xF3, 0x51, 0x5A}));
    }
}

class KPWorldHomeRetinaTest : public WorldStage<RetinaFixture> {};

TEST_F(KPWorldHomeRetinaTest, TheFishTankArtShrinksWhileTheCharactersKeepTheirScale) {
    const auto world = onStage<KPWorldHomeNode>();
    const auto tank = childrenOf<zel::KPFishTankNode>(*world).at(0);
    // On a retina phone the tank scene and both of its parts are scaled to 0.8333333, while the
    // characters stay at scale 1.
    EXPECT_FLOAT_EQ(tank->scene()->scaleX(), 0.8333333f);
    EXPECT_EQ(tank->children().size(), 2u);
    for (const auto& part : tank->children()) EXPECT_FLOAT_EQ(part->scaleX(), 0.8333333f);
    EXPECT_FLOAT_EQ(world->nerys()->scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(world->tobin()->scaleX(), 1.0f);
}

class KPWorldHomeIPadTest : public WorldStage<IPadWorldFixture> {};

TEST_F(KPWorldHomeIPadTest, PlacesGrowByTwoPointFour) {
    const auto world = onStage<KPWorldHomeNode>();
    // Phone positions times 2.4 give the iPad ones. For example, 80 → 192, 90 → 216, 238.5 →
    // 572.4, 274 → 657.6 and 467 → 1120.8.
    EXPECT_FLOAT_EQ(world->nerys()->positionX(), 192.0f);
    EXPECT_FLOAT_EQ(world->nerys()->positionY(), 216.0f);
    EXPECT_FLOAT_EQ(world->tobin()->positionX(), 572.4f);
    const auto tank = childrenOf<zel::KPFishTankNode>(*world).at(0);
    EXPECT_FLOAT_EQ(tank->positionX(), 657.6f);
    EXPECT_FLOAT_EQ(tank->positionY(), 1120.8f);
    // Unlike the retina phone, the iPad leaves the tank scene at scale 1.
    EXPECT_FLOAT_EQ(tank->scene()->scaleX(), 1.0f);
}

}  // namespace
}  // namespace zeltest
