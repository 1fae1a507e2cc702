// The supply-crate wheel: its strip (prize, decoys, start cell), the show's sounds and times, the
// end block once at 4.75 s, and the sizes on both device classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../ui/UiTestSupport.h"
#include "fw/Sprite.h"
#include "game/KPPowerUpSpinner.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "model/PowerUpType.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "ui/KPPositionHelper.h"

namespace zel {
namespace {

class KPPowerUpSpinnerTest : public zeltest::UiFixture {
protected:
    // Builds one power-up per type, keeping the order given.
    static PowerUpList crates(std::initializer_list<int> types) {
        PowerUpList list;
        for (int type : types) list.push_back(KivoPuzzlePowerUp::powerUpWithType(type));
        return list;
    }
    // Placed at (160, 185) and at z-order 1000 so it draws over other nodes.
    std::shared_ptr<KPPowerUpSpinner> addSpinner(const PowerUpList& candidates) {
        auto spinner = KPPowerUpSpinner::powerUpSpinnerWithPowerups(candidates);
        spinner->setPosition(160.0f, 185.0f);
        scene->addChild(spinner, 1000);
        return spinner;
    }
};

// Repeats over 40 seeds. Each strip has 26 cells: the start cell holds -1, the prize cell holds
// the only candidate, and every other cell holds one of the nine supply crates.
TEST_F(KPPowerUpSpinnerTest, OneCandidateIsAlwaysThePrizeAndDecoysNeverRepeatTheirNeighbour) {
    std::vector<int> nine;
    for (const auto& crate : KivoPuzzlePowerUpsManager::sharedManager().getAllSupplyCrates()) {
        nine.push_back(crate->powerUpType());
    }
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        plat::seedArc4random(seed);
        auto spinner = KPPowerUpSpinner::powerUpSpinnerWithPowerups(crates({kPowerUpWaterfall}));
        EXPECT_EQ(spinner->selectedPowerup()->powerUpType(), kPowerUpWaterfall);
        const auto& cells = spinner->cellTypes();
        ASSERT_EQ(cells.size(), 26u);
        EXPECT_EQ(cells[KPPowerUpSpinner::kStartCell], -1);
        EXPECT_EQ(cells[KPPowerUpSpinner::kPrizeCell], kPowerUpWaterfall);
        // previous is left alone for the start and prize cells. The cell after a skipped one is
        // therefore compared with the cell before it, so no two checked decoys in a row match.
        int previous = -1;
        for (int cell = 0; cell < 26; ++cell) {
            if (cell == KPPowerUpSpinner::kStartCell || cell == KPPowerUpSpinner::kPrizeCell) continue;
            EXPECT_NE(std::find(nine.begin(), nine.end(), cells[cell]), nine.end()) << "cell " << cell;
            EXPECT_NE(cells[cell], previous) << "cell " << cell;
            previous = cells[cell];
        }
        // 26 backgrounds, 26 icons and the ring on top.
        EXPECT_EQ(spinner->contentNode()->children().size(), 53u);
        EXPECT_EQ(spinner->contentNode()->children().back(), spinner->ring());
    }
}

TEST_F(KPPowerUpSpinnerTest, EveryCandidateCanWinAndDecoysComeFromAllNine) {
    std::map<int, int> prizes;
    std::map<int, int> decoys;
    // Over 200 seeds the prize takes each of the three candidates at least once, and the decoys
    // cover all nine crates.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        plat::seedArc4random(seed);
        auto spinner =
            KPPowerUpSpinner::powerUpSpinnerWithPowerups(crates({kPowerUpDynamite, kPowerUpSureShot, kPowerUpIceCracker}));
        ++prizes[spinner->selectedPowerup()->powerUpType()];
        for (int cell = 0; cell < 26; ++cell) {
            if (cell != KPPowerUpSpinner::kStartCell && cell != KPPowerUpSpinner::kPrizeCell) {
                ++decoys[spinner->cellTypes()[cell]];
            }
        }
    }
    EXPECT_EQ(prizes.size(), 3u);
    EXPECT_EQ(decoys.size(), 9u);
}

TEST_F(KPPowerUpSpinnerTest, ShuffleKeepsEveryEntry) {
    plat::seedArc4random(7);
    const auto all = KivoPuzzlePowerUpsManager::sharedManager().getAllSupplyCrates();
    // Checks only that the size is the same and each entry is still present.
    const auto shuffled = KPPowerUpSpinner::shuffleArray(all);
    ASSERT_EQ(shuffled.size(), all.size());
    for (const auto& entry : all) EXPECT_NE(std::find(shuffled.begin(), shuffled.end(), entry), shuffled.end());
}

TEST_F(KPPowerUpSpinnerTest, TheStripRestsOnTheStartCellBehindTheMask) {
    auto spinner = addSpinner(crates({kPowerUpDynamite}));
    // Cells are 105 points. The strip is 25 × 105 tall because 26 cell centres span 25 gaps.
    EXPECT_EQ(spinner->powerUpSize(), 105.0f);
    EXPECT_EQ(spinner->contentNode()->contentSize(), (fw::Size{105.0f, 25 * 105.0f}));
    // Cell 1's centre on the spinner's origin.
    EXPECT_EQ(spinner->contentNode()->position(), (fw::Vec2{0.0f, -105.0f}));
    // The ring sits half a cell in from the strip's left, at 52.5.
    EXPECT_EQ(spinner->ring()->position(), (fw::Vec2{52.5f, 105.0f}));
    ASSERT_NE(spinner->stencil(), nullptr);
    // The strip is clipped by a stencil. Pixels with alpha above 0.01 count as part of the mask.
    EXPECT_FLOAT_EQ(spinner->alphaThreshold(), 0.01f);
}

TEST_F(KPPowerUpSpinnerTest, TheShowPlaysItsSoundsRunsTheStripAndEndsOnceAt4_75) {
    auto spinner = addSpinner(crates({kPowerUpAnchorSmash}));
    int ends = 0;
    std::shared_ptr<KivoPuzzlePowerUp> handed;
    const double start = plat::now();
    // The end block records how often it runs and what it receives, and checks that it runs 4.75 s
    // after the start.
    spinner->showPowerUpSpinnerWithEndBlock([&](const std::shared_ptr<KivoPuzzlePowerUp>& prize) {
        ++ends;
        handed = prize;
        EXPECT_NEAR(plat::now() - start, 4.75, 0.02);
    });
    // The show starts the spinner at 0.52 scale.
    EXPECT_FLOAT_EQ(spinner->scale(), 0.52f);
    harness->advance(2.0);
    // The owner may move and scale it meanwhile.
    spinner->setPosition(40.0f, 40.0f);
    spinner->setScale(0.7f);
    harness->advance(2.0);
    // 1.0 + 2.75 s: the strip has run 23 cells down (with a small overshoot settled).
    EXPECT_NEAR(spinner->contentNode()->position().y, -105.0f - 2415.0f, 0.5f);
    EXPECT_EQ(ends, 0);
    // At 4.72 s the block has not run; by 4.78 s it has run once and received the prize the
    // spinner chose.
    harness->advance(0.72);
    EXPECT_EQ(ends, 0);
    harness->advance(0.06);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(handed, spinner->selectedPowerup());
    harness->advance(2.0);
    EXPECT_EQ(ends, 1);
    // Every child of the strip has faded out by 5.05 s.
    for (const auto& child : spinner->contentNode()->children()) EXPECT_FLOAT_EQ(child->opacity(), 0.0f);

    // The five effects in order, each with its time from the start within 0.02 s, at volume 0.35,
    // pitch 1 and pan 0.5.
    const std::vector<std::pair<std::string, double>> expected = {
        {"3_Cup.caf", 0.5}, {"4_Chair.caf", 1.0}, {"5_Wheel.caf", 1.9}, {"6_Kachunk.caf", 2.8}, {"7_BombArp.caf", 4.25}};
    const auto played = audio->effectsPlayed();
    ASSERT_EQ(played.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        SCOPED_TRACE(expected[k].first);
        EXPECT_EQ(played[k].file, expected[k].first);
        EXPECT_NEAR(played[k].time - start, expected[k].second, 0.02);
        EXPECT_FLOAT_EQ(played[k].volume, 0.35f);
        EXPECT_FLOAT_EQ(played[k].pitch, 1.0f);
        EXPECT_FLOAT_EQ(played[k].pan, 0.5f);
    }
}

TEST_F(KPPowerUpSpinnerTest, GrowsToFullSizeAtTheScreenCentreAndFadesTheRing) {
    auto spinner = addSpinner(crates({kPowerUpDynamite}));
    spinner->showPowerUpSpinnerWithEndBlock(nullptr);
    // By 1.05 s it is at full scale at the screen centre, whatever position it was given, and the
    // ring has faded out.
    harness->advance(1.05);
    EXPECT_FLOAT_EQ(spinner->scale(), 1.0f);
    EXPECT_EQ(spinner->position(), KPPositionHelper::getCenterPoint());
    EXPECT_FLOAT_EQ(spinner->ring()->opacity(), 0.0f);
}

class KPPowerUpSpinnerIpadTest : public zeltest::IPadUiFixture {};

TEST_F(KPPowerUpSpinnerIpadTest, EverySizeAndDistanceDoubles) {
    auto spinner = KPPowerUpSpinner::powerUpSpinnerWithPowerups({KivoPuzzlePowerUp::powerUpWithType(kPowerUpDynamite)});
    scene->addChild(spinner);
    // On iPad cells are 210 points. After 4 s the strip has moved the same 23 cells: 23 × 210 =
    // 4830.
    EXPECT_EQ(spinner->powerUpSize(), 210.0f);
    EXPECT_EQ(spinner->contentNode()->position(), (fw::Vec2{0.0f, -210.0f}));
    spinner->showPowerUpSpinnerWithEndBlock(nullptr);
    harness->advance(4.0);
    EXPECT_NEAR(spinner->contentNode()->position().y, -210.0f - 4830.0f, 1.0f);
}

}  // namespace
}  // namespace zel
