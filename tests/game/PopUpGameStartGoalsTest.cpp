// The start-of-level card: its texts and goal row, the crate row by the player's crates, the
// buttons its owner targets, and its slides; and the supply-crate button it holds.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ui/PopUpTestSupport.h"
#include "GameViewTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "game/KivoHUDGameGoal.h"
#include "game/PopUpGameStartGoals.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoTutorial.h"
#include "services/KPPurchaseButton.h"

namespace zel {
namespace {

using zeltest::makePuzzle;

class CardFixture {
protected:
    // Builds `count` goal specs whose kind cycles through five kinds counted up from kGoalPurple
    // (k % 5) and whose amount grows from 5, so goals(6) gives the offsets 0, 1, 2, 3, 4, 0 with
    // amounts 5 to 10.
    static std::vector<zeltest::ViewGoal> goals(int count) {
        std::vector<zeltest::ViewGoal> specs;
        for (int k = 0; k < count; ++k) specs.push_back({kGoalPurple + k % 5, 0, 5 + k});
        return specs;
    }
    // Distance between the centres of the first two goal views, less their width.
    static float goalGap(const PopUpGameStartGoals& card) {
        // Needs at least two goal views; every caller passes two or more goals. The
        // origin-to-origin distance less the first view's width is the space between the views, so
        // a negative result such as -4 means they overlap by 4 points.
        const auto& views = card.goalsList();
        return views[1]->convertToWorldSpace({}).x - views[0]->convertToWorldSpace({}).x -
               views[0]->boundingBox().size.width;
    }
};

// The phone-sized fixture, with the goal helpers that the iPad fixture below shares.
class PopUpGameStartGoalsTest : public zeltest::PopUpFixture, protected CardFixture {
protected:
    // Each card is built straight from the puzzle and handed to the fixture's onStage, whose
    // result the tests use.
    std::shared_ptr<PopUpGameStartGoals> addCard(const std::shared_ptr<KivoPuzzle>& puzzle) {
        return onStage(PopUpGameStartGoals::popUpWithPuzzle(puzzle));
    }
};

TEST_F(PopUpGameStartGoalsTest, TellsTheTaskTheGoalTargetsAndTheLimit) {
    auto card = addCard(makePuzzle(kMoves, 20, {{kGoalAnchors, 0, 6}}));
    // A single anchors goal names its task, while two goals below fall back to the general text.
    EXPECT_EQ(card->topMessageLabel()->string(), "Sink The Anchors");
    // The limit text keeps a space on each side, as does the goal amount, and reads Moves for a
    // moves level.
    EXPECT_EQ(card->bottomMessageLabel()->string(), " in 20 Moves ");
    EXPECT_EQ(card->topMessageLabel()->fontName(), "GothamBook");
    EXPECT_EQ(card->topMessageLabel()->fontSize(), 18.0f);
    ASSERT_EQ(card->goalsList().size(), 1u);
    EXPECT_EQ(card->goalsList()[0]->amountLabel()->string(), " 6 ");
    // Top text, goal row, bottom text from the top down.
    const float top = card->topMessageLabel()->convertToWorldSpace({}).y;
    const float row = card->goalsList()[0]->convertToWorldSpace({}).y;
    const float bottom = card->bottomMessageLabel()->convertToWorldSpace({}).y;
    EXPECT_GT(top, row);
    EXPECT_GT(row, bottom);

    // A timed level states its limit in seconds.
    auto timed = addCard(makePuzzle(kTimed, 45, {{kGoalRed, 0, 10}, {kGoalBlue, 0, 8}}));
    EXPECT_EQ(timed->topMessageLabel()->string(), "Complete Objectives");
    EXPECT_EQ(timed->bottomMessageLabel()->string(), " in 45 Seconds ");
}

TEST_F(PopUpGameStartGoalsTest, TheCrateRowShowsOnceThePlayerHasHadCrates) {
    struct Case {
        const char* name;
        int crates;
        bool everGiven;
        bool row;
        const char* badge;
    };
    // The row shows when the player holds crates or has ever been given them. Only a player who
    // has never had one gets the short card and no buttons.
    const Case cases[] = {
        {"never had a crate", 0, false, false, ""},
        {"spent every crate", 0, true, true, "+"},
        {"holds crates", 4, false, true, "4"},
        {"holds crates, flag set", 2, true, true, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player().setSupplyCrateQuantity(c.crates);
        // Passing 0 only marks the player as having had crates; the last case expects badge "2"
        // from two crates, so no crates are added.
        if (c.everGiven) player().grantFirstSupplyCrates(0);
        auto card = addCard(makePuzzle(kMoves, 20, {{kGoalRed, 0, 10}}));
        // The crate row adds 100 points of height: 260 with it, 160 without.
        EXPECT_EQ(card->contentSize(), fw::Size(232, c.row ? 260 : 160));
        EXPECT_EQ(card->randomPowerButton() != nullptr, c.row);
        EXPECT_EQ(card->infoButton() != nullptr, c.row);
        if (c.row) {
            EXPECT_EQ(card->randomPowerButton()->powerupCountLabel()->string(), c.badge);
            EXPECT_EQ(card->randomPowerButton()->position(), fw::Vec2(0, -65));
            EXPECT_EQ(card->randomPowerButton()->ctaLabel()->string(), "Supply Crates");
            EXPECT_EQ(card->randomPowerButton()->ctaLabel()->color(), (fw::Color3B{255, 255, 255}));
            EXPECT_EQ(card->infoButton()->position(), fw::Vec2(96, -110));
            EXPECT_EQ(card->infoButton()->hitAreaExpansion(), 30.0f);
        }
        // Removed so that the next case's card is the only one on stage.
        card->removeFromParent();
    }
}

// A tutorial page's card always has the crate row, for a player who never had a crate too.
TEST_F(PopUpGameStartGoalsTest, TheTutorialFormOffersTheTutorialCrateWithoutInfoOrLimit) {
    // A tutorial page with a single blue goal of 16, and no puzzle or limit.
    KivoTutorial page;
    page.setGoalsList(KivoTutorial::GoalList{KivoPuzzleGoal::goalWithType(kGoalBlue, 16)});
    auto card = PopUpGameStartGoals::popupWithTutorial(page);
    scene->addChild(card, 100);
    EXPECT_EQ(card->contentSize(), fw::Size(232, 260));
    EXPECT_FALSE(card->puzzle());
    EXPECT_EQ(card->topMessageLabel()->string(), "Connect the Zezu");
    EXPECT_EQ(card->bottomMessageLabel()->string(), "");
    ASSERT_EQ(card->goalsList().size(), 1u);
    EXPECT_EQ(card->goalsList()[0]->amountLabel()->string(), " 16 ");
    ASSERT_TRUE(card->randomPowerButton());
    // The tutorial crate badge is a fixed "2", whatever the player holds.
    EXPECT_EQ(card->randomPowerButton()->powerupCountLabel()->string(), "2");
    EXPECT_FALSE(card->infoButton());
}

TEST_F(PopUpGameStartGoalsTest, FiveGoalsTightenTheRow) {
    // Pairs of goal count and expected gap: up to four goals sit 4 points overlapped, and from
    // five on they sit 8 points overlapped, within a 1-point tolerance.
    const std::pair<int, float> cases[] = {{2, -4}, {4, -4}, {5, -8}, {6, -8}};
    for (const auto& [count, gap] : cases) {
        SCOPED_TRACE(count);
        auto card = addCard(makePuzzle(kMoves, 20, goals(count)));
        EXPECT_NEAR(goalGap(*card), gap, 1.0f);
        card->removeFromParent();
    }
}

TEST_F(PopUpGameStartGoalsTest, DropsInFromAboveAtOnceAndLeavesThroughTheBottom) {
    auto card = addCard(makePuzzle(kMoves, 20, {{kGoalRed, 0, 10}}));
    EXPECT_EQ(card->activePosition(), fw::Vec2(160, 240));
    // The card starts above its resting place, with its y offset 160 past 480.
    EXPECT_EQ(card->position(), fw::Vec2(160, 480 + 160));
    card->transitionOnScreenWithDelay(2.0f);  // the delay is not used
    // The card reaches its place in 1.55 s, sooner than the 2 s delay it was given.
    harness->advance(1.55);
    EXPECT_EQ(card->position(), card->activePosition());
    card->transitionOffScreenWithDelay(2.0f);
    harness->advance(0.65);
    // Leaving ends below the stage, at -20 - 160, and the card no longer counts as showing.
    EXPECT_EQ(card->position(), fw::Vec2(160, -20 - 160));
    EXPECT_FALSE(card->isShowing());
}

TEST_F(PopUpGameStartGoalsTest, TheOwnerTargetsTheCrateAndInfoButtons) {
    player().setSupplyCrateQuantity(1);
    auto card = addCard(makePuzzle(kMoves, 20, {{kGoalRed, 0, 10}}));
    // Puts the card at its resting place at once, so the buttons are where the taps land without
    // waiting for the slide.
    card->placeToActivePosition();
    int crateTaps = 0, infoTaps = 0;
    card->randomPowerButton()->setTarget([&crateTaps](fw::Button&) { ++crateTaps; });
    card->infoButton()->setTarget([&infoTaps](fw::Button&) { ++infoTaps; });
    // Each button calls the target the owner set, not any handler of the card.
    harness->tap(card->randomPowerButton()->convertToWorldSpaceAR({}));
    harness->advance(0.4);
    const fw::Vec2 info = card->infoButton()->convertToWorldSpaceAR({});
    harness->tap({info.x + 25, info.y});  // within the enlarged touch area
    EXPECT_EQ(crateTaps, 1);
    EXPECT_EQ(infoTaps, 1);
}

// The same card checks on an iPad-sized stage, where every size is twice the phone's.
class IPadPopUpGameStartGoalsTest : public zeltest::IPadPopUpFixture, protected CardFixture {};

TEST_F(IPadPopUpGameStartGoalsTest, DoublesItsSizesOnAnIPad) {
    player().setSupplyCrateQuantity(3);
    auto card = PopUpGameStartGoals::popUpWithPuzzle(makePuzzle(kMoves, 20, goals(5)));
    scene->addChild(card);
    // Twice the phone's 232 x 260 card with the crate row; the font goes from 18 to 36 and the
    // button positions and goal gap double too (-8 to -16).
    EXPECT_EQ(card->contentSize(), fw::Size(464, 520));
    EXPECT_EQ(card->topMessageLabel()->fontSize(), 36.0f);
    EXPECT_EQ(card->randomPowerButton()->position(), fw::Vec2(0, -130));
    EXPECT_EQ(card->infoButton()->position(), fw::Vec2(192, -220));
    EXPECT_NEAR(goalGap(*card), -16.0f, 1.0f);
    const auto& crates = *card->randomPowerButton();
    // A 120-point disc instead of 60 and 32 points of padding instead of 16.
    EXPECT_EQ(crates.contentSize(), fw::Size(120, 120 + crates.ctaLabel()->contentSize().height + 32))
        << "the disc, its label and the padding";
}

using KPPurchaseButtonTest = zeltest::PopUpFixture;

TEST_F(KPPurchaseButtonTest, TheCrateBadgeFollowsThePlayersCrates) {
    auto& player = *KivoPuzzlePlayerManager::sharedManager().playerMe();
    player.setSupplyCrateQuantity(0);
    auto button = KPPurchaseButton::buttonWithRandomCrates();
    EXPECT_EQ(button->powerupCountLabel()->string(), "+");
    EXPECT_EQ(button->contentSize(), fw::Size(60, 60 + button->ctaLabel()->contentSize().height + 16));
    player.setSupplyCrateQuantity(7);
    // The badge does not follow the player on its own; it reads the crates again only when
    // updateCratesCount is called.
    EXPECT_EQ(button->powerupCountLabel()->string(), "+");
    button->updateCratesCount();
    EXPECT_EQ(button->powerupCountLabel()->string(), "7");
    // The tutorial form shows a fixed "2".
    EXPECT_EQ(KPPurchaseButton::buttonWithRandomCratesForTutorial()->powerupCountLabel()->string(), "2");
}

TEST_F(KPPurchaseButtonTest, ATouchHidesTheInnerCircleUntilItLeaves) {
    auto button = KPPurchaseButton::buttonWithRandomCrates();
    button->setPosition(160, 240);
    scene->addChild(button);
    harness->touchBegan({160, 240});
    EXPECT_TRUE(button->isHighlighted());
    // Touch-down hides the inner circle (opacity 0) and plays the button's own click sound rather
    // than the default one.
    EXPECT_EQ(button->innerCircle()->opacity(), 0.0f);
    EXPECT_EQ(effectsPlayed(KPPurchaseButton::kClickSound), 1);
    EXPECT_EQ(effectsPlayed(KPBaseButton::kDefaultClickSound), 0);
    // Dragging off the button drops the highlight and brings the circle back, so lifting there
    // does not buy.
    harness->touchMoved({160, 480});  // off the button
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->innerCircle()->opacity(), 1.0f);
    harness->touchEnded({160, 480});
}

// The buttons reported S by S: their price and call-to-action labels lay outside what a tap hits.
TEST_F(KPPurchaseButtonTest, TheButtonIsAsTallAsItsDiscAndLabelsAndATapOnALabelBuys) {
    // Prices are set for both product ids, so their buttons have price labels to measure and tap.
    KPDefaultHelper::setPriceString("$0.99", "powerUpBomb");
    KPDefaultHelper::setPriceString("$0.99", "SmallSupplyCratesPack");
    // `side` is the disc's width and height: 60 for the small buttons and 90 for the large pack.
    const struct {
        const char* name;
        std::function<std::shared_ptr<KPPurchaseButton>()> make;
        float side;
    } cases[] = {
        {"supply crates", [] { return KPPurchaseButton::buttonWithRandomCrates(); }, 60},
        {"a small product",
         [] { return KPPurchaseButton::buttonWithPurchaseItem(KPPurchaseItem::purchaseItemWithProductID("powerUpBomb"), false); },
         60},
        {"a large crate pack",
         [] {
             return KPPurchaseButton::buttonWithPurchaseItem(
                 KPPurchaseItem::purchaseItemWithProductID("SmallSupplyCratesPack"), true);
         },
         90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = c.make();
        button->setPosition(160, 240);
        scene->addChild(button);
        int taps = 0;
        button->setTarget([&taps](fw::Button&) { ++taps; });
        // A button without an info label adds no height for it.
        const float info = button->infoLabel() ? button->infoLabel()->contentSize().height : 0.0f;
        // Height is the disc plus the info and call-to-action labels plus 16 of padding; for the
        // crates that is 60 + 0 + label height + 16.
        EXPECT_EQ(button->contentSize(),
                  fw::Size(c.side, c.side + info + button->ctaLabel()->contentSize().height + 16));
        EXPECT_EQ(button->innerCircle()->convertToWorldSpace({0, 0}), fw::Vec2(160, 240))
            << "the disc stays where the button is placed";
        // A fixed pair, not a growing vector: gcc's Release build misreads the growth as out of bounds.
        const std::array<std::shared_ptr<fw::Label>, 2> labels{button->ctaLabel(), button->infoLabel()};
        // Only labels that exist are tapped and counted, so the expected number of buys matches
        // the button.
        int labelCount = 0;
        for (const auto& label : labels) {
            if (!label) continue;
            ++labelCount;
            // The centre of the label's content box, in world space.
            const fw::Vec2 at = label->convertToWorldSpace({label->contentSize().width / 2, label->contentSize().height / 2});
            harness->tap(at);
            harness->step();
        }
        EXPECT_EQ(taps, labelCount) << "every label buys";
        // A tap one disc width to the right of the disc centre must not buy; the count stays at
        // the number of labels.
        harness->tap({160 + c.side, 240});  // beside the disc
        harness->step();
        EXPECT_EQ(taps, labelCount);
        button->removeFromParent();
    }
}

TEST_F(KPPurchaseButtonTest, ADisabledButtonTakesATouchSilently) {
    auto button = KPPurchaseButton::buttonWithRandomCrates();
    button->setPosition(160, 240);
    button->setEnabled(false);
    scene->addChild(button);
    harness->touchBegan({160, 240});
    // A disabled button keeps its inner circle shown and plays no sound at all.
    EXPECT_EQ(button->innerCircle()->opacity(), 1.0f);
    harness->touchEnded({160, 240});
    EXPECT_EQ(audio->effectNamesPlayed().size(), 0u);
}

}  // namespace
}  // namespace zel
