// Supply crates at the start of a level: the crate start (one crate spent and saved, the wheel, the
// prize on the board, the round 0.8 s later, touches back when its effect ends), the crate list and
// the crate purchase opened from the start card, and the pop-ups' own layout.
#include <memory>
#include <string>

#include "../ui/UiTestSupport.h"
#include "SceneTestSupport.h"
#include "StoreTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/ScrollView.h"
#include "game/HUDTopBar.h"
#include "game/KPPowerUpSpinner.h"
#include "game/SideButtonForHUD.h"
#include "game/KPSupplyCrateDataSource.h"
#include "game/PopUpGameStartGoals.h"
#include "game/PopUpSupplyCrateInfo.h"
#include "game/PopUpSupplyCrateInfoScrollView.h"
#include "game/PopUpSupplyCratePurchase.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPurchaseItem.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/ModelArchive.h"
#include "model/PowerUpType.h"
#include "platform/RunLoop.h"
#include "services/InAppPurchaseManager.h"
#include "services/KPNetworkReachability.h"
#include "services/KPPurchaseButton.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "services/LevelEndedEvent.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/PopUpMessagesWithButtonForOverlay.h"

namespace zeltest {

namespace {

using zel::kMoves;
using zel::kTimed;

// Three rows of three cell letters, handed to level() as the board; every scene test except the
// shuffle one builds on it.
const std::vector<std::string> kPlayable = {"R R R", "P B G", "B G P"};
// Every crate kind but the dynamite.
const std::vector<int> kAllButDynamite = {8, 9, 10, 12, 15, 16, 17, 18};

// Builds on SceneTest's harness, scene and level/open helpers, adding shortcuts for the player, a
// level that can only give one crate kind, and a wait for the start card.
class SupplyCrateSceneTest : public SceneTest {
protected:
    // The live player object from the shared manager; tests set its crate count before opening a
    // level, and read it back here after a tap to see what was spent.
    static zel::KivoPuzzlePlayerMe& me() { return *zel::KivoPuzzlePlayerManager::sharedManager().playerMe(); }

    // Timed by default, with a limit of 30 on the playable board; excluding every other kind
    // leaves the wheel one possible prize, so each spin must land on dynamite and the test can
    // check it.
    std::shared_ptr<zel::KivoPuzzle> dynamiteLevel(int type = kTimed) {
        auto puzzle = level(type, 30, kPlayable);
        puzzle->setSupplyCratesToExclude(kAllButDynamite);
        return puzzle;
    }
    // Opens the level and waits for the start card to come to rest.
    void openToTheCard(const std::shared_ptr<zel::KivoPuzzle>& puzzle) {
        // A fatal assertion inside this helper only leaves the helper, so a failed wait here still
        // lets the calling test go on.
        open(puzzle);
        harness.advance(0.3 + kSlideSettle);
        ASSERT_TRUE(scene->isWaitingForTouchToStartRound());
    }
    // Dereferences without a check, so it assumes the start card exists, as it does once
    // openToTheCard has passed.
    zel::PopUpGameStartGoals& card() { return *scene->startOfGameGoalPopUp(); }
    // One frame after the tap lets the tapped node's handler run before the caller's next
    // assertion.
    void tapNode(const fw::Node& node) {
        harness.tap(centreOf(node));
        harness.step();
    }
};

TEST_F(SupplyCrateSceneTest, TheCrateStartSpendsACrateSpinsAndStartsTheRoundAfterThePrize) {
    // Two crates, so one is left after the tap; a count of 1 tells spending one apart from
    // clearing them all.
    me().setSupplyCrateQuantity(2);
    openToTheCard(dynamiteLevel());
    auto button = card().randomPowerButton();
    ASSERT_TRUE(button);
    tapNode(*button);

    EXPECT_EQ(me().supplyCrateQuantity(), 1);
    // Reading the player again through player() checks the stored copy rather than the live
    // object, so a count of 1 there shows the spend was kept at the tap.
    zel::registerModelArchiveClasses();
    EXPECT_EQ(zel::KivoPuzzlePlayerMe::player()->supplyCrateQuantity(), 1) << "saved at once";
    EXPECT_EQ(button->parent(), nullptr) << "the crate button goes";
    EXPECT_FALSE(scene->isWaitingForTouchToStartRound());
    // The wheel sits on the scene itself at pop-up depth, and the board takes no touches while it
    // spins.
    const auto spinner = scene->powerUpSpinner();
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->parent(), scene.get());
    EXPECT_EQ(spinner->zOrder(), zel::KivoGameDirector::kZPopUp);
    EXPECT_EQ(spinner->selectedPowerup()->powerUpType(), zel::kPowerUpDynamite);
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());

    // 0.55 s is just past the 0.5 s at which the board is built after the tap.
    harness.advance(0.55);
    EXPECT_FALSE(scene->gameBoard()->zezu().empty()) << "the board is built 0.5 s after the tap";
    // The checks at 4.65 s and 4.8 s bracket the moment the wheel stops: no prize yet at the
    // first, the prize landed at the second.
    harness.advance(4.1);  // 4.65 s
    EXPECT_FALSE(scene->powerUp());
    harness.advance(0.15);  // 4.8 s: the wheel has stopped
    ASSERT_TRUE(scene->powerUp());
    EXPECT_EQ(scene->powerUp()->powerUpType(), zel::kPowerUpDynamite);
    // The scene drops its pointer once the prize lands; the test's own pointer shows the wheel has
    // also left its parent.
    EXPECT_FALSE(scene->powerUpSpinner());
    EXPECT_EQ(spinner->parent(), nullptr);
    // The level-ended event must exist and record that a crate was used.
    ASSERT_TRUE(zel::LocalyticsEventsManager::sharedManager().levelEndedEvent());
    EXPECT_TRUE(zel::LocalyticsEventsManager::sharedManager().levelEndedEvent()->usedSupplyCrate());

    // Worked timeline: the prize lands by 4.8 s and the round starts 0.8 s later, about 5.6 s; at
    // 5.5 s the limit is still 30, and at 6.7 s about 1.1 s has run, so exactly one tick gives 29.
    harness.advance(0.7);
    EXPECT_EQ(scene->puzzle()->limiterAmount(), 30);
    harness.advance(1.2);  // the round started 0.8 s after the prize: one second ticked
    EXPECT_EQ(scene->puzzle()->limiterAmount(), 29);
}

// A moves level, so the limit does not change during the wait; touches stay off after the prize
// lands until the test calls doneAnimatingSupplyCrateInGameBoard directly as the end of its
// effect.
TEST_F(SupplyCrateSceneTest, TouchesComeBackOnlyWhenThePrizesEffectEnds) {
    me().setSupplyCrateQuantity(1);
    openToTheCard(dynamiteLevel(kMoves));
    tapNode(*card().randomPowerButton());
    harness.advance(4.8);
    ASSERT_TRUE(scene->powerUp());
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    scene->doneAnimatingSupplyCrateInGameBoard();
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
}

// A stuck board is shuffled while the wheel still spins: neither the shuffle's timed step nor a tap
// that shuffles early may give touches back before the prize's effect ends.
TEST_F(SupplyCrateSceneTest, AShuffleDuringTheWheelGivesNoTouchesBack) {
    // A board with no move on it, so the scene shows its shuffle message while the wheel is still
    // spinning.
    const std::vector<std::string> stuck = {"P B P", "B P B", "P B P"};
    // Runs the whole case twice: once letting the shuffle run on its timer, once tapping the scene
    // while the message shows.
    for (const bool tapDuringTheMessage : {false, true}) {
        SCOPED_TRACE(tapDuringTheMessage ? "tap during the message" : "timed shuffle");
        me().setSupplyCrateQuantity(1);
        auto puzzle = level(kMoves, 30, stuck);
        puzzle->setSupplyCratesToExclude(kAllButDynamite);
        openToTheCard(puzzle);
        tapNode(*card().randomPowerButton());
        // Steps at most 80 frames waiting for the message; the assertion below fails if it never
        // appears.
        for (int frame = 0; frame < 80 && !scene->isShuffleMessageShowing(); ++frame) harness.step();
        ASSERT_TRUE(scene->isShuffleMessageShowing());
        if (tapDuringTheMessage) tapScene();

        // The board lifts its own flag at the end of every move (the shuffle is one); it takes a
        // finger only while the scene also lets it interact.
        const auto boardTakesTouches = [this] {
            const auto& board = *scene->gameBoard();
            return board.touchesEnabled() && board.isUserInteractionEnabled();
        };
        // Up to just before the wheel stops (4.8 s after the crate tap).
        for (double t = 0.0; t < 3.0; t += 1.0 / 60.0) {
            harness.step();
            ASSERT_FALSE(boardTakesTouches()) << t;
            ASSERT_FALSE(scene->topHUD()->menuButton()->bgButton()->isEnabled()) << t;
        }
        // After the message and these 3 s the wheel has not stopped yet; one more second passes
        // the 4.8 s stop.
        EXPECT_FALSE(scene->powerUp()) << "the prize has not landed";
        harness.advance(1.0);
        ASSERT_TRUE(scene->powerUp());
        scene->doneAnimatingSupplyCrateInGameBoard();
        EXPECT_TRUE(boardTakesTouches()) << "the effect's end gives them back";
        EXPECT_TRUE(scene->topHUD()->menuButton()->bgButton()->isEnabled());
    }
}

// With no crate, starting the round with no power-up only changes touch handling: the scene keeps
// waiting, no wheel appears, touches stay off and after a second the board is still unbuilt.
TEST_F(SupplyCrateSceneTest, WithoutACrateTheStartOnlyTakesTouchesAndKeepsWaiting) {
    me().setSupplyCrateQuantity(0);
    openToTheCard(dynamiteLevel());
    scene->startRoundWithPowerUp(nullptr);
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound());
    EXPECT_FALSE(scene->powerUpSpinner());
    EXPECT_FALSE(scene->gameBoard()->touchesEnabled());
    harness.advance(1.0);
    EXPECT_TRUE(scene->gameBoard()->zezu().empty());
}

// Every crate kind is excluded, so the tap spends nothing (3 stays 3), shows no wheel and starts a
// plain round: within a second the board is built and takes touches.
TEST_F(SupplyCrateSceneTest, ALevelThatExcludesEveryCrateTakesNoneAndStartsPlain) {
    me().setSupplyCrateQuantity(3);
    auto puzzle = level(kMoves, 10, kPlayable);
    puzzle->setSupplyCratesToExclude({8, 9, 10, 11, 12, 15, 16, 17, 18});
    openToTheCard(puzzle);
    tapNode(*card().randomPowerButton());
    EXPECT_EQ(me().supplyCrateQuantity(), 3);
    EXPECT_FALSE(scene->powerUpSpinner());
    EXPECT_FALSE(scene->isWaitingForTouchToStartRound());
    harness.advance(1.0);
    EXPECT_FALSE(scene->gameBoard()->zezu().empty());
    EXPECT_TRUE(scene->gameBoard()->touchesEnabled());
}

// While the crate list shows, the scene stops waiting for the start touch, and the card waits off
// the left edge.
TEST_F(SupplyCrateSceneTest, TheInfoButtonShowsTheCrateListAndItsBackButtonReturnsToTheCard) {
    me().setSupplyCrateQuantity(1);
    openToTheCard(dynamiteLevel());
    ASSERT_TRUE(card().infoButton());
    tapNode(*card().infoButton());
    const auto info = card().crateInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->parent(), scene.get());
    EXPECT_FALSE(scene->isWaitingForTouchToStartRound());
    harness.advance(kSlideSettle);
    EXPECT_EQ(info->position(), zel::KPPositionHelper::getCenterPoint());
    EXPECT_LT(card().position().x, 0.0f) << "the card waits off the left edge";
    // A tap on the scene now starts nothing.
    scene->handleTapOnScene({10.0f, 10.0f});
    EXPECT_TRUE(scene->gameBoard()->zezu().empty());

    // The back button makes the scene wait again at once, before either slide has settled.
    tapNode(*info->largeRoundedRectButton());
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound());
    harness.advance(kSlideSettle);
    EXPECT_GT(info->position().x, 320.0f) << "slid off to the right";
    EXPECT_EQ(card().position(), zel::KPPositionHelper::getCenterPoint());

    // Opening the list a second time reuses the same pop-up; counting the scene's children of that
    // type shows no second list was added.
    tapNode(*card().infoButton());
    EXPECT_EQ(card().crateInfo(), info) << "made once and kept";
    int lists = 0;
    for (const auto& child : scene->children()) lists += std::dynamic_pointer_cast<zel::PopUpSupplyCrateInfo>(child) ? 1 : 0;
    EXPECT_EQ(lists, 1);
}

TEST_F(SupplyCrateSceneTest, WithNoCrateTheButtonSellsPacksAndABoughtPackStartsTheNextTap) {
    // The store stays scripted for this test's lifetime, so each payment sheet follows the steps
    // given to script().
    StoreScope store;
    me().setSupplyCrateQuantity(0);
    me().grantFirstSupplyCrates(0);
    openToTheCard(dynamiteLevel());
    // With no crate the button shows "+" and a tap opens the pack purchase instead of spending.
    ASSERT_EQ(card().randomPowerButton()->powerupCountLabel()->string(), "+");
    tapNode(*card().randomPowerButton());
    const auto purchase = card().supplyPurchase();
    ASSERT_TRUE(purchase);
    EXPECT_FALSE(scene->isWaitingForTouchToStartRound());
    harness.advance(kSlideSettle);

    // A refused payment changes nothing: OK closes the overlay, the packs stay up.
    store.script({zel::KPDesktopStore::SheetStep::Fail});
    tapNode(*purchase->largePack());
    // 0.5 s lets the overlay appear; the extra second before tapping OK lets its failure box
    // finish coming up.
    harness.advance(0.5);
    const auto overlay = scene->purchaseOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(overlay->failureBox());
    EXPECT_EQ(overlay->parent(), scene.get());
    harness.advance(1.0);
    tapNode(*overlay->failureBox()->activeButton());
    EXPECT_EQ(overlay->parent(), nullptr);
    EXPECT_EQ(me().supplyCrateQuantity(), 0);
    // After a refused payment the scene still does not wait for the start touch, because the
    // purchase pop-up stays up.
    EXPECT_FALSE(scene->isWaitingForTouchToStartRound());

    // With no further step scripted, the small pack's payment goes through in this test.
    tapNode(*purchase->smallPack());
    harness.advance(1.0);
    ASSERT_TRUE(overlay->successBox());
    // The crates are granted when payment succeeds, before OK is tapped; the box only confirms
    // them.
    EXPECT_EQ(me().supplyCrateQuantity(), 4) << "granted when paid; the box confirms it";
    tapNode(*overlay->successBox()->activeButton());
    EXPECT_EQ(me().supplyCrateQuantity(), 4);
    // The card's button now shows the count instead of "+", and closing the success box also
    // brings the card back.
    EXPECT_EQ(card().randomPowerButton()->powerupCountLabel()->string(), "4");
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound()) << "the purchase pop-up left and the card came back";
    harness.advance(kSlideSettle);
    EXPECT_GT(purchase->position().x, 320.0f);

    // The next tap spends one of the bought crates, so 4 becomes 3 and the wheel appears.
    tapNode(*card().randomPowerButton());
    EXPECT_TRUE(scene->powerUpSpinner()) << "the next tap spends a crate";
    EXPECT_EQ(me().supplyCrateQuantity(), 3);
}

// No StoreScope here, so the purchase fails, the failure box shows the unreachable-store message
// and no crate is granted.
TEST_F(SupplyCrateSceneTest, WithoutAStoreThePurchaseSaysTheStoreIsUnreachable) {
    me().setSupplyCrateQuantity(0);
    me().grantFirstSupplyCrates(0);
    openToTheCard(dynamiteLevel());
    tapNode(*card().randomPowerButton());
    harness.advance(kSlideSettle);
    tapNode(*card().supplyPurchase()->smallPack());
    harness.advance(0.5);
    const auto overlay = scene->purchaseOverlay();
    ASSERT_TRUE(overlay && overlay->failureBox());
    EXPECT_EQ(overlay->failureBox()->topMessageLabel()->string(), "Uh oh! We couldn't\nconnect to the iTunes Store.");
    EXPECT_EQ(me().supplyCrateQuantity(), 0);
}

// ---- the pop-ups on their own ---------------------------------------------------------------------

class SupplyCratePopUpTest : public UiFixture {};

// Places the list at its active position so the world coordinates below can be checked against the
// pop-up's centre at y 240.
TEST_F(SupplyCratePopUpTest, TheListStartsAtDynamiteScrollsVerticallyAndClipsToItsRectangle) {
    auto info = zel::PopUpSupplyCrateInfo::initWithExitBlock(nullptr);
    scene->addChild(info);
    info->placeToActivePosition();
    // Worked numbers: the pop-up is 400 tall around y 240, so its top is 440 and its bottom 40;
    // the list runs from 440 - 46 = 394 down to 40 + 80 = 120, which is its 274 height.
    EXPECT_EQ(info->contentSize(), (fw::Size{300.0f, 400.0f}));
    const auto& list = *info->list();
    EXPECT_EQ(list.contentSize(), (fw::Size{300.0f, 274.0f}));
    // 46 points below the top edge, 80 above the bottom edge.
    EXPECT_FLOAT_EQ(list.convertToWorldSpace({0.0f, 274.0f}).y, 240.0f + 200.0f - 46.0f);
    EXPECT_FLOAT_EQ(list.convertToWorldSpace({}).y, 240.0f - 200.0f + 80.0f);
    // Clipping is in the list's own coordinates and covers exactly its size, so tiles scrolled
    // outside it are hidden.
    EXPECT_EQ(list.clippingRegion(), (fw::Rect{{0.0f, 0.0f}, {300.0f, 274.0f}}));

    const auto& scroll = *list.scrollView();
    EXPECT_FALSE(scroll.isHorizontalScrollEnabled());
    EXPECT_TRUE(scroll.isVerticalScrollEnabled());
    EXPECT_TRUE(scroll.bounces());
    const auto& holder = *list.contentHolderNode();
    // Nine tiles 160 points tall each make a holder 1440 points tall.
    ASSERT_EQ(holder.children().size(), 9u);
    EXPECT_EQ(holder.contentSize().height, 9 * 160.0f);
    // The tile whose top edge meets the list's top edge is the dynamite's.
    std::shared_ptr<zel::KPSupplyCrateDataSource> top;
    // Casts every child to a tile, so the holder is assumed to hold only tiles; the tile whose
    // local top (y 160) is within half a point of the list's top (local y 274) is the one showing
    // first.
    for (const auto& child : holder.children()) {
        auto tile = std::static_pointer_cast<zel::KPSupplyCrateDataSource>(child);
        if (std::abs(tile->convertToWorldSpace({0.0f, 160.0f}).y - list.convertToWorldSpace({0.0f, 274.0f}).y) < 0.5f) {
            top = tile;
        }
    }
    ASSERT_TRUE(top);
    EXPECT_EQ(top->crateType(), zel::kPowerUpDynamite);
}

TEST_F(SupplyCratePopUpTest, BackButtonsSlideOffRightAndRunTheExitBlockEachTime) {
    // Each exit block adds to one shared counter, so the total shows which calls ran a block and
    // how often.
    int exits = 0;
    auto info = zel::PopUpSupplyCrateInfo::initWithExitBlock([&exits] { ++exits; });
    auto purchase = zel::PopUpSupplyCratePurchase::initWithExitBlock([&exits] { ++exits; });
    auto silent = zel::PopUpSupplyCratePurchase::initWithExitBlock(nullptr);
    for (const auto& popUp : {std::static_pointer_cast<zel::PopUp>(info), std::static_pointer_cast<zel::PopUp>(purchase),
                              std::static_pointer_cast<zel::PopUp>(silent)}) {
        scene->addChild(popUp);
        popUp->placeToActivePosition();
    }
    // Back on the list, hide on the purchase and back on the pop-up with no block give 2: the null
    // block is skipped, and hide runs the block too.
    info->backButtonPressed();
    purchase->hide();
    silent->backButtonPressed();
    EXPECT_EQ(exits, 2);
    // One second lets all three slides finish off the right edge.
    harness->advance(1.0);
    for (const auto* popUp : {static_cast<zel::PopUp*>(info.get()), static_cast<zel::PopUp*>(purchase.get()),
                              static_cast<zel::PopUp*>(silent.get())}) {
        EXPECT_GT(popUp->position().x, 320.0f);
    }
    // A second back press runs the block again, so it is not limited to one call.
    info->backButtonPressed();
    EXPECT_EQ(exits, 3);
}

TEST_F(SupplyCratePopUpTest, ThePurchaseSellsTheSmallExtraLargeAndSuperLargePacks) {
    // Only the extra large pack gets a price string, so only its label shows one and the small
    // pack's stays empty.
    zel::KPDefaultHelper::setPriceString("USD 4.99", "ExtraLargeSupplyCratesPack");
    auto purchase = zel::PopUpSupplyCratePurchase::initWithExitBlock(nullptr);
    EXPECT_EQ(purchase->contentSize(), (fw::Size{234.0f, 274.0f}));
    EXPECT_EQ(purchase->smallPack()->purchaseItem()->productID(), "SmallSupplyCratesPack");
    EXPECT_EQ(purchase->largePack()->purchaseItem()->productID(), "ExtraLargeSupplyCratesPack");
    EXPECT_EQ(purchase->superLargePack()->purchaseItem()->productID(), "SuperLargeSupplyCratesPack");
    EXPECT_EQ(purchase->largePack()->infoLabel()->string(), "USD 4.99");
    EXPECT_EQ(purchase->smallPack()->infoLabel()->string(), "");
    EXPECT_EQ(purchase->largePack()->powerupCountLabel()->string(), "25");
    // The three packs sit 75 points apart around the centre, 15 points above it.
    EXPECT_EQ(purchase->smallPack()->position(), (fw::Vec2{-75.0f, 15.0f}));
    EXPECT_EQ(purchase->largePack()->position(), (fw::Vec2{0.0f, 15.0f}));
    EXPECT_EQ(purchase->superLargePack()->position(), (fw::Vec2{75.0f, 15.0f}));
    EXPECT_EQ(purchase->backButton()->contentSize(), (fw::Size{234.0f, 68.0f}));
    // Worked numbers: with the pop-up centred on 0, its bottom edge is at -137; the 68-tall back
    // button centred at (68 - 274) / 2 = -103 reaches down to -103 - 34 = -137, so it sits on the
    // bottom edge.
    EXPECT_EQ(purchase->backButton()->position(), (fw::Vec2{0.0f, (68.0f - 274.0f) / 2}));
}

class SupplyCratePopUpIpadTest : public IPadUiFixture {};

// The pop-up sizes double the phone's 234 by 274, but the pack offsets (25 not 30, -145 not -150),
// the back button's 138 (not 136), the list's 548 height and the 280 tile height do not.
TEST_F(SupplyCratePopUpIpadTest, IpadValuesAreNotAlwaysTheDouble) {
    auto purchase = zel::PopUpSupplyCratePurchase::initWithExitBlock(nullptr);
    EXPECT_EQ(purchase->contentSize(), (fw::Size{468.0f, 548.0f}));
    EXPECT_EQ(purchase->largePack()->position(), (fw::Vec2{0.0f, 25.0f}));
    EXPECT_EQ(purchase->smallPack()->position(), (fw::Vec2{-120.0f - 25.0f, 25.0f}));
    EXPECT_EQ(purchase->backButton()->contentSize(), (fw::Size{468.0f, 138.0f}));
    auto info = zel::PopUpSupplyCrateInfo::initWithExitBlock(nullptr);
    EXPECT_EQ(info->contentSize(), (fw::Size{600.0f, 800.0f}));
    EXPECT_EQ(info->list()->contentSize(), (fw::Size{600.0f, 800.0f - 252.0f}));
    const auto tile = zel::KPSupplyCrateDataSource::initSupplyCrateDataNodeAtIndex(0);
    EXPECT_EQ(tile->contentSize(), (fw::Size{600.0f, 280.0f}));
    // Only nine tiles exist, indices 0 to 8, so index 9 gives no tile.
    EXPECT_FALSE(zel::KPSupplyCrateDataSource::initSupplyCrateDataNodeAtIndex(9));
}

}  // namespace
}  // namespace zeltest
