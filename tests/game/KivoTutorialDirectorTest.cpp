// The tutorial scene on the virtual clock: page timers and scripted events, the board rules of the
// packs, taps on text pages, the supply-crate page, stale page ends, and the hand-over at the end
// of a pack (analytics form, completion flag, next scene).
#include <memory>
#include <string>
#include <vector>

#include "SceneTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "game/KPPowerUpSpinner.h"
#include "game/KivoTutorialDirector.h"
#include "game/PopUpGameStartGoals.h"
#include "game/PopUpQuest.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoTutorial.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoTutorialPackFactory.h"
#include "model/PowerUpType.h"
#include "model/PieceCodes.h"
#include "services/KPPurchaseButton.h"
#include "services/LocalyticsEventsManager.h"

namespace zeltest {
namespace {

using zel::KivoTutorialDirector;
using zel::KivoTutorialPack;
using zel::KivoTutorialPackFactory;

// Runs tutorial scenes on the harness clock. play starts one, and the helpers read its text, page,
// board and analytics events.
class TutorialTest : public SceneTest {
protected:
    // Clears the fallback builder so a test that set one does not pass it on. It then runs an
    // empty scene and steps once, so the tutorial scene has left the harness before the last
    // reference is dropped.
    ~TutorialTest() override {
        zel::KivoTutorialDirector::setFallbackSceneBuilder({});
        harness.runScene(fw::Scene::create());
        tutorial.reset();
        harness.step();
    }

    static std::shared_ptr<KivoTutorialPack> registered(const std::string& name) {
        return KivoTutorialPackFactory::sharedFactory().getPackByPackName(name);
    }
    // A pack under the registered pack's key holding copies of some of its pages, numbered anew
    // from 0 (the pack's rules follow the key).
    static std::shared_ptr<KivoTutorialPack> pagesOf(const std::string& name, const std::vector<int>& pages) {
        auto pack = std::make_shared<KivoTutorialPack>();
        pack->setPackName(name);
        for (int index : pages) {
            // Each page is a copy made from the registered page, so renumbering it leaves the
            // registered pack unchanged. at() throws for an index outside the pack.
            auto page = std::make_shared<zel::KivoTutorial>(*registered(name)->tutorials().at(static_cast<std::size_t>(index)));
            // The new index is the count of pages already added, so pages {1, 4} become 0 and 1.
            page->setTutorialIndex(static_cast<int>(pack->tutorials().size()));
            pack->addTutorial(page);
        }
        return pack;
    }

    void play(std::shared_ptr<KivoTutorialPack> pack, std::shared_ptr<fw::Scene> next = nullptr) {
        // next is the scene handed over to when the pack ends; nullptr means there is none.
        tutorial = KivoTutorialDirector::tutorialDirectorSceneWithTutorialPack(std::move(pack), std::move(next));
        harness.runScene(tutorial);
        // One frame, so the scene has entered before a test reads it.
        harness.step();
    }

    std::string text() const { return tutorial->textCopyLabel()->string(); }
    int pageShown() const { return tutorial->tutorial()->tutorialIndex(); }
    // Returns 0 while no board exists.
    std::size_t zezu() const { return tutorial->gameBoard() ? tutorial->gameBoard()->zezu().size() : 0; }

    void drag(const std::vector<std::pair<int, int>>& cells) { dragOnBoard(harness, *tutorial->gameBoard(), cells); }
    // Lets frames pass until the board is at rest (at most two seconds).
    void settle() {
        // The loop also stops if the board goes away.
        for (int frame = 0; frame < 120 && tutorial->gameBoard() && !tutorial->gameBoard()->isAtRest(); ++frame) {
            harness.step();
        }
    }

    // Links one pair of plain zezu of a colour that lie side by side or one above the other; false
    // when there is none.
    bool linkAnyPair() {
        const auto& board = tutorial->gameBoard();
        if (!board) return false;
        // Yields a dot only when the cell holds a colour dot, else nullptr.
        const auto plain = [&](int row, int col) {
            const auto dot = board->getDotViaRow(row, col);
            return dot && zel::piececodes::isColourDot(dot->classIndex()) ? dot : nullptr;
        };
        // Scans rows, then columns. For each dot it tries the right neighbour before the one
        // below, and drags the first same-coloured pair it finds.
        for (int row = 0; row < zel::KivoGameBoardGrid::kMaxRows; ++row) {
            for (int col = 0; col < zel::KivoGameBoardGrid::kMaxColumns; ++col) {
                const auto dot = plain(row, col);
                if (!dot) continue;
                for (const auto& [r, c] : {std::pair{row, col + 1}, std::pair{row + 1, col}}) {
                    const auto other = plain(r, c);
                    if (other && other->colorIndex() == dot->colorIndex()) {
                        drag({{row, col}, {r, c}});
                        return true;
                    }
                }
            }
        }
        return false;
    }
    // Links pairs, letting the board settle after each, until none is left; the page it was on.
    int playPairsOut() {
        const int page = pageShown();
        // At most 20 moves, stopping early when the page changes or no pair is left.
        for (int move = 0; move < 20 && pageShown() == page; ++move) {
            settle();
            if (!linkAnyPair()) break;
        }
        return page;
    }

    const zel::LocalyticsEventsManager::Event* lastTutorialDone() const {
        const auto& events = zel::LocalyticsEventsManager::sharedManager().events();
        // Walks back from the newest event, so the latest "Tutorial Done" is returned; nullptr
        // when none was logged.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->name == "Tutorial Done") return &*it;
        }
        return nullptr;
    }

    std::shared_ptr<KivoTutorialDirector> tutorial;
};

// Seconds after the scene entered, and what shows then. Text changes fade out for 0.3 s first.
TEST_F(TutorialTest, BasicsWelcomePageRunsTwoTimedTextsThenWaitsForTheLink) {
    play(registered("Basics"));
    struct Step {
        double at;
        const char* text;
    };
    // The first timed text still shows at 5.9 s, and the second has faded in by 6.4 s. The third
    // shows from 12.4 s and is still there at 40 s.
    const std::vector<Step> steps = {{0.5, "Welcome to Zelvane."},
                                     {5.9, "Welcome to Zelvane."},
                                     {6.4, "\"Eventually everything connects.\""},
                                     {11.9, "\"Eventually everything connects.\""},
                                     {12.4, "Connect the two zezu to continue."},
                                     {40.0, "Connect the two zezu to continue."}};
    // now holds the time already passed, so each step advances only by the difference.
    double now = 0.0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        harness.advance(step.at - now);
        now = step.at;
        EXPECT_EQ(text(), step.text);
        EXPECT_EQ(pageShown(), 0);
    }
    EXPECT_FALSE(tutorial->hasTimer()) << "the last text waits for the player";
    // The board must be at rest before the drag can link.
    settle();
    drag({{0, 0}, {0, 1}});
    // 0.4 s after the link the page is still 0, and 0.6 s after it page 1 shows.
    harness.advance(0.4);
    EXPECT_EQ(pageShown(), 0);
    harness.advance(0.2);
    EXPECT_EQ(pageShown(), 1) << "the page ends 0.5 s after the link";
    // 1.0 s after the link, the new page's text has faded in.
    harness.advance(0.4);
    EXPECT_EQ(text(), "You got it!");
}

TEST_F(TutorialTest, TheHelpingDotFallsIntoTheEmptyColumnOnlyOnce) {
    struct Case {
        const char* name;
        bool diagonalFirst;
    };
    // Both ways of bringing the helping dot, each played on a fresh scene.
    for (const Case& c : {Case{"after the 5 s timer", false}, Case{"at once on a diagonal attempt", true}}) {
        SCOPED_TRACE(c.name);
        // Page 3 of Basics alone.
        play(pagesOf("Basics", {3}));
        harness.advance(1.0);
        ASSERT_EQ(zezu(), 5u);
        EXPECT_TRUE(tutorial->gameBoard()->noMoreMoves()) << "nothing can be linked at first";
        if (c.diagonalFirst) {
            drag({{0, 0}, {1, 1}});
        } else {
            // At 4.9 s after entering there are still five zezu; at 5.1 s the sixth has come.
            harness.advance(3.9);
            EXPECT_EQ(zezu(), 5u);
            harness.advance(0.2);
        }
        EXPECT_EQ(zezu(), 6u);
        // The page timer is gone once the dot has come.
        EXPECT_FALSE(tutorial->hasTimer());
        harness.advance(0.5);
        EXPECT_EQ(text(), "Here, this should help.");
        settle();
        ASSERT_TRUE(tutorial->gameBoard()->getDotViaRow(0, 2));
        // The dropped dot lands at row 0, column 2 with colour index 2.
        EXPECT_EQ(tutorial->gameBoard()->getDotViaRow(0, 2)->colorIndex(), 2);

        // Neither a later diagonal attempt nor waiting adds another.
        drag({{0, 0}, {1, 1}});
        harness.advance(6.0);
        EXPECT_EQ(zezu(), 6u);
        // No second dot has landed below it in row 1.
        EXPECT_FALSE(tutorial->gameBoard()->getDotViaRow(1, 2));
        EXPECT_EQ(pageShown(), 0);
    }
}

TEST_F(TutorialTest, ATextPageEndsOnATapOrAfterItsTime) {
    struct Case {
        const char* name;
        double tapAt;  // < 0: no tap
        double endsBefore;
    };
    // A tap at 1.0 s ends the page by 1.05 s. Left alone, the 4 s page ends by 4.05 s.
    for (const Case& c : {Case{"tapped", 1.0, 1.05}, Case{"left alone", -1.0, 4.05}}) {
        SCOPED_TRACE(c.name);
        play(pagesOf("Basics", {1, 4}));  // 4 s, then the last page
        if (c.tapAt >= 0) {
            harness.advance(c.tapAt);
            EXPECT_EQ(pageShown(), 0);
            harness.tap({160.0f, 240.0f});
        } else {
            harness.advance(3.9);
            EXPECT_EQ(pageShown(), 0);
        }
        // Advances by what is left until endsBefore: 0.05 s after the tap, or 0.15 s after the 3.9
        // s wait.
        harness.advance(c.endsBefore - (c.tapAt >= 0 ? c.tapAt : 3.9));
        EXPECT_EQ(pageShown(), 1);
    }
}

TEST_F(TutorialTest, AStraightLinkOnTheSquaresPageTopsUpTheColumnsWithRed) {
    play(pagesOf("Squares", {1}));
    settle();
    const std::size_t before = zezu();
    // A straight two-dot link where the page asks for a square.
    drag({{1, 2}, {1, 3}});
    settle();
    harness.advance(0.5);
    EXPECT_EQ(text(), "Be sure to make a full square.");
    EXPECT_GE(zezu(), before) << "the two linked zezu were replaced";
    EXPECT_EQ(tutorial->nextSpecialEvent(), 0) << "the fill runs again after the next move";
    // After the red fill, every column of the board is full.
    for (int col = 0; col < static_cast<int>(tutorial->gameBoard()->columns().size()); ++col) {
        EXPECT_TRUE(tutorial->gameBoard()->isColumnFull(col)) << "column " << col;
    }
}

// On the Bomb and Long Connections pages a move that leaves zezu behind rebuilds the board from the
// layouts, and the text asks again.
TEST_F(TutorialTest, AStrayMoveRebuildsTheBoard) {
    struct Case {
        const char* pack;
        std::size_t zezu;
        std::vector<std::pair<int, int>> stray;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"Bomb", 13, {{1, 1}, {1, 2}}, "Be sure to make a full square."},
        {"Long Connections", 23, {{0, 0}, {1, 0}}, "Be sure to connect all of them."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        play(pagesOf(c.pack, {1}));
        harness.advance(1.0);
        ASSERT_EQ(zezu(), c.zezu);
        // Kept so the test can tell whether the board object was replaced.
        const auto firstBoard = tutorial->gameBoard();
        drag(c.stray);
        EXPECT_NE(tutorial->gameBoard(), firstBoard) << "rebuilt";
        harness.advance(1.0);
        // After the rebuild, the board holds the layout's zezu count again.
        EXPECT_EQ(zezu(), c.zezu);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(tutorial->nextSpecialEvent(), 0) << "the rebuild answers every stray move";
    }
}

// The closed green ring leaves the yellow dot alone as a bomb, the green fill runs, and the page
// ends 1.8 s after that move.
TEST_F(TutorialTest, TheGreenRingLeavesTheBombAndEndsThePage) {
    play(pagesOf("Bomb", {1, 2}));
    harness.advance(1.0);
    // Nine cells: a closed loop around the 3 × 3 block from (1,1) back to (1,1), with (2,2) inside
    // it.
    drag({{1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {3, 1}, {2, 1}, {1, 1}});
    EXPECT_EQ(tutorial->nextSpecialEvent(), 1) << "the fill after the ring";
    // 1.7 s after the move the page is still 0; 1.9 s after it, page 1 shows.
    harness.advance(1.7);
    EXPECT_EQ(pageShown(), 0);
    harness.advance(0.2);
    EXPECT_EQ(pageShown(), 1);
}

TEST_F(TutorialTest, APageEndScheduledForAnEarlierPageNeverEndsALaterOne) {
    play(pagesOf("Basics", {0, 1, 4}));
    settle();
    drag({{0, 0}, {0, 1}});  // the page ends 0.5 s from now
    harness.advance(0.1);
    tutorial->tutorialIsOver();  // ...but it has already ended
    ASSERT_EQ(pageShown(), 1);
    // Now 0.7 s after the link, past the 0.5 s end that had been scheduled for page 0.
    harness.advance(0.6);
    EXPECT_EQ(pageShown(), 1) << "the old page end left the new page alone";
    EXPECT_EQ(text(), "You got it!");
}

TEST_F(TutorialTest, TheScreenNameNamesThePackAndThePage) {
    play(registered("Quests"));
    // The analytics manager's screen is the plain "In Tutorial", while the scene's own name adds
    // the pack and the page.
    EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().currentScreen(), "In Tutorial");
    EXPECT_EQ(tutorial->getCurrentScreen(), "In Tutorial - Quests, page 0");
    // Five page ends move the tutorial to page 5.
    for (int i = 0; i < 5; ++i) tutorial->tutorialIsOver();
    EXPECT_EQ(tutorial->getCurrentScreen(), "In Tutorial - Quests, page 5");
}

// Quest pages show the quest card (new on page 1, completed on page 3) and take no tap for 2 s;
// afterwards a tap ends the page, or its timer does.
TEST_F(TutorialTest, QuestPagesShowTheQuestCardAndTakeATapOnlyAfterTwoSeconds) {
    struct Case {
        int page;
        bool complete;
        float time;
    };
    // Page 1 shows a new quest and page 3 a completed one.
    for (const Case& c : {Case{1, false, 7}, Case{3, true, 5}}) {
        SCOPED_TRACE(c.page);
        play(registered("Quests"));
        // Earlier pages are skipped by ending them directly.
        for (int i = 0; i < c.page; ++i) tutorial->tutorialIsOver();
        ASSERT_EQ(pageShown(), c.page);
        auto card = std::dynamic_pointer_cast<zel::PopUpQuest>(tutorial->popup());
        ASSERT_TRUE(card);
        EXPECT_EQ(zel::PopUpQuest::isQuestComplete(*card->quest()), c.complete);
        EXPECT_EQ(text(), "");
        harness.advance(1.9);
        // A tap at 1.9 s is ignored, while the tap at 2.1 s below ends the page.
        harness.tap({160.0f, 20.0f});
        EXPECT_EQ(pageShown(), c.page) << "no tap before 2 s";
        harness.advance(0.2);
        harness.tap({160.0f, 20.0f});
        EXPECT_EQ(pageShown(), c.page + 1) << "a tap after 2 s";
    }
    // A fresh run left alone on page 1: its timer ends the page between 6.9 and 7.1 s.
    play(registered("Quests"));
    tutorial->tutorialIsOver();
    harness.advance(6.9);
    EXPECT_EQ(pageShown(), 1);
    harness.advance(0.2);
    EXPECT_EQ(pageShown(), 2) << "the quest page's 7 s timer";
}

TEST_F(TutorialTest, TheCratePagePaintsTheBoardBlueAfterTheSpin) {
    play(registered("Quests"));
    // Five page ends reach the crate page.
    for (int i = 0; i < 5; ++i) tutorial->tutorialIsOver();
    harness.advance(2.0);
    auto card = std::dynamic_pointer_cast<zel::PopUpGameStartGoals>(tutorial->popup());
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->randomPowerButton());
    EXPECT_EQ(zezu(), 0u) << "the board waits for the crate";
    // Taps the button's centre: its origin in world space plus half its size.
    harness.tap(card->randomPowerButton()->convertToWorldSpace({0.0f, 0.0f}) +
                fw::Vec2{card->randomPowerButton()->contentSize().width / 2,
                         card->randomPowerButton()->contentSize().height / 2});
    harness.step();
    ASSERT_TRUE(tutorial->powerUpSpinner()) << "the spinner runs";
    harness.advance(0.3);
    EXPECT_EQ(zezu(), 16u) << "the board is filled 0.2 s after the tap";
    ASSERT_EQ(tutorial->powerUpSpinner()->selectedPowerup()->powerUpType(), zel::kPowerUpWaterfall)
        << "the one candidate wins";
    // 4.6 s after the tap the spinner is still there; at 4.8 s it is gone.
    harness.advance(4.3);
    EXPECT_TRUE(tutorial->powerUpSpinner()) << "the spinner's show lasts 4.75 s";
    harness.advance(0.2);
    EXPECT_FALSE(tutorial->powerUpSpinner());
    // Steps up to 600 frames until the text begins with "Incredible!". rfind at position 0 matches
    // only at the start.
    for (int frame = 0; frame < 600 && text().rfind("Incredible!", 0) != 0; ++frame) harness.step();
    EXPECT_EQ(text(), "Incredible!\nThe supply crate painted\nall the zezu the same color!");
    settle();
    // Every zezu now has colour index 1.
    for (const auto& dot : tutorial->gameBoard()->zezu()) EXPECT_EQ(dot->colorIndex(), 1);
    EXPECT_EQ(pageShown(), 5) << "the page waits for the player";

    // Pairs until the board is empty or no move is left; the page then ends.
    playPairsOut();
    // 0.6 s after the last move, the page has ended.
    harness.advance(0.6);
    EXPECT_EQ(pageShown(), 6);
}

// The anchors of Quests page 2 leave the board only while it settles: the page ends 0.5 s after
// the settle that empties it.
TEST_F(TutorialTest, TheAnchorPageEndsOnceTheLastAnchorHasSunk) {
    play(registered("Quests"));
    // Two page ends reach page 2.
    tutorial->tutorialIsOver();
    tutorial->tutorialIsOver();
    ASSERT_EQ(pageShown(), 2);
    harness.advance(1.0);
    playPairsOut();
    // Up to 300 more frames for the anchors to sink and the page to end.
    for (int frame = 0; frame < 300 && pageShown() == 2; ++frame) harness.step();
    EXPECT_EQ(pageShown(), 3);
}

TEST_F(TutorialTest, TheLastPageHandsOverWithTheAnalyticsFormOfItsNextScene) {
    struct Case {
        const char* name;
        bool beforeLevel;
        const char* level;
        const char* previousScreen;
    };
    // The first case hands over to level 12, the second to an empty scene, as when the pack is
    // opened from the settings.
    for (const Case& c : {Case{"before level 12", true, "012", "In Level"},
                          Case{"from the settings", false, "Not Applicable", "Settings"}}) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<fw::Scene> next;
        if (c.beforeLevel) {
            // Level 12 appears in the event as "012".
            next = zel::KivoGameDirector::initWithPuzzle(level(zel::kMoves, 5, {"R R R", "B G P"}, 100, 1, 12), false);
        } else {
            next = fw::Scene::create();
        }
        play(pagesOf("Squares", {3}), next);
        // 7.9 s into the single page, the tutorial is still running.
        harness.advance(7.9);
        EXPECT_EQ(harness.runningScene(), tutorial);
        EXPECT_EQ(zel::KPDefaultHelper::isCompletedTutorialPackWithName("Squares"), !c.beforeLevel)
            << "only the first case has played the pack before";
        // At 8.1 s the pack has ended: "Tutorial Done" is logged and the pack is marked complete.
        harness.advance(0.2);
        const auto* done = lastTutorialDone();
        ASSERT_TRUE(done);
        EXPECT_EQ(done->attributes.at("Level #").asString(), c.level);
        EXPECT_EQ(done->attributes.at("Previous Screen").asString(), c.previousScreen);
        EXPECT_EQ(done->attributes.at("Tutorial Name").asString(), "Squares");
        EXPECT_TRUE(zel::KPDefaultHelper::isCompletedTutorialPackWithName("Squares"));
        // 0.6 s later, the next scene is running.
        harness.advance(0.6);
        EXPECT_EQ(harness.runningScene(), next) << "the cream fade, then the replacement 0.3 s later";
    }
}

TEST_F(TutorialTest, WithoutANextSceneThePackEndsOnTheFallbackOrStays) {
    play(pagesOf("Long Connections", {0}));
    const std::size_t eventsBefore = zel::LocalyticsEventsManager::sharedManager().events().size();
    // 5.5 s is past the page's end, yet with no next scene and no fallback there is no scene
    // change, no event and no completion.
    harness.advance(5.5);
    EXPECT_EQ(harness.runningScene(), tutorial) << "no scene to hand over to";
    EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().events().size(), eventsBefore);
    EXPECT_FALSE(zel::KPDefaultHelper::isCompletedTutorialPackWithName("Long Connections"));

    auto map = fw::Scene::create();
    // The builder returns the same empty scene on each call.
    KivoTutorialDirector::setFallbackSceneBuilder([map] { return map; });
    play(pagesOf("Long Connections", {0}));
    // After 5.1 s the page has ended and the pack is marked complete.
    harness.advance(5.1);
    EXPECT_TRUE(zel::KPDefaultHelper::isCompletedTutorialPackWithName("Long Connections"));
    // 0.6 s later, the fallback scene is running.
    harness.advance(0.6);
    EXPECT_EQ(harness.runningScene(), map);
}

TEST_F(TutorialTest, ALevelStartsWithItsPackUntilThePackIsCompleted) {
    auto puzzle = level(zel::kMoves, 5, {"R R R", "B G P"});
    // Gives the level the Bomb pack.
    puzzle->setTutorialPackName(std::string("Bomb"));
    auto game = zel::KivoGameDirector::initWithPuzzle(puzzle, false);
    // sceneBeforeLevel returns a tutorial scene for the registered pack, with the game as its next
    // scene.
    auto first = std::dynamic_pointer_cast<KivoTutorialDirector>(KivoTutorialDirector::sceneBeforeLevel(game));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pack(), registered("Bomb"));
    EXPECT_EQ(first->nextScene(), game);

    zel::KPDefaultHelper::completeTutorialPackWithName("Bomb");
    // Once the pack is complete, it returns the game itself.
    EXPECT_EQ(KivoTutorialDirector::sceneBeforeLevel(game), game);
}

}  // namespace
}  // namespace zeltest
