// The end of a level in the gameplay scene: the win bonus on the virtual clock (ticks, bombs, the
// card after rest), recording the win, the fail card and its lives, the quest pop-up over the
// card, Replay in the same scene and Back through the exit scene, each with its "Level Ended"
// record sent from the state the level ended in.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "SceneTestSupport.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/Director.h"
#include "game/HUDTopBar.h"
#include "game/PopUpGameOverWinAndFail.h"
#include "game/SideButtonForHUD.h"
#include "game/PopUpGameStartGoals.h"
#include "game/PopUpQuest.h"
#include "fw/LayerColor.h"
#include "fw/SpriteFrameCache.h"
#include "model/KPQuest.h"
#include "model/KivoPuzzleLives.h"
#include "services/InstallAttributionTracker.h"
#include "services/LevelEndedEvent.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/PopUpLargeHeaderOnly.h"

namespace zeltest {
namespace {

using zel::KivoGameDirector;
using zel::kFixed;
using zel::kMoves;
using zel::kTimed;

// Five colours on one row: no move, so a level already won ends at the first settle.
const std::vector<std::string> kDeadRow = {"P B R G Y"};

class EndOfLevelTest : public SceneTest {
protected:
    // Only the Back test installs an exit scene builder. Clearing it here keeps it, and the target
    // scene it holds, out of later tests.
    ~EndOfLevelTest() override { KivoGameDirector::setExitSceneBuilder(nullptr); }

    // A level whose goal and first star are met before it starts: it is won with all its limiter left.
    static std::shared_ptr<zel::KivoPuzzle> wonLevel(int type, int limiter, int index = 1) {
        // The fifth argument sets the first star at 0 points, so the unlock check below marks it
        // earned at a score of 0. Together with the no-move row, this makes the level end at the
        // first settle as a win, with all its limiter left.
        auto puzzle = level(type, limiter, kDeadRow, 0, 0, index);
        puzzle->stars()->checkForStarUnlock();
        return puzzle;
    }

    // Opens the level, taps the start card away and steps until the round is over.
    void playUntilOver(const std::shared_ptr<zel::KivoPuzzle>& puzzle) {
        // The 0.3 s lets the start card come up before the tap dismisses it. Up to 300 frames (5
        // s) are then allowed for the round to end.
        open(puzzle);
        harness.advance(0.3);
        tapScene();
        for (int frame = 0; frame < 300 && !scene->gameMode()->gameIsOver(); ++frame) harness.step();
        ASSERT_TRUE(scene->gameMode()->gameIsOver());
    }

    int score() const { return scene->puzzle()->stars()->currentScore(); }
    // The number the top bar shows for the limiter.
    int limiterShown() const { return std::stoi(scene->topHUD()->gameLimiter()->limiterNumberLabel()->string()); }

    // A tap in the middle of a button of the card.
    void tapButton(const fw::Node& button) {
        // A tap at the button's centre in world points, followed by one step so the tap is handled
        // before the test looks at the result.
        const fw::Size size = button.contentSize();
        harness.tap(button.convertToWorldSpace({size.width / 2, size.height / 2}));
        harness.step();
    }

    // Searches from the newest event backwards, so a test that ends several levels gets the latest
    // record. It returns null when none has been sent yet.
    static const zel::LocalyticsEventsManager::Event* lastLevelEnded() {
        const auto& events = zel::LocalyticsEventsManager::sharedManager().events();
        const auto found = std::find_if(events.rbegin(), events.rend(),
                                        [](const auto& event) { return event.name == "Level Ended"; });
        return found == events.rend() ? nullptr : &*found;
    }

    // A missing attribute gives "<missing>", so the comparison fails with a readable value instead
    // of throwing.
    static std::string attribute(const zel::LocalyticsEventsManager::Event& event, const std::string& name) {
        const auto found = event.attributes.find(name);
        return found == event.attributes.end() ? "<missing>" : found->second.asString();
    }

    static int lives() {
        return zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->lives()->currentNumberOfLives();
    }
};

// The bonus runs while more than five of the limiter are left: one tick per move above five, and
// then the remaining five or fewer as bombs. For example, 12 moves give 7 ticks and 5 bombs, 6
// give 1 tick and 5 bombs, and 3 give no ticks and 3 bombs. 25 moves tick faster, at 0.05 s.
TEST_F(EndOfLevelTest, MovesLeftBecomeTicksThenBombsOnTheVirtualClock) {
    const struct {
        const char* name;
        int type;
        int movesLeft;
        int ticks;
        double tickSeconds;
        int bombs;
    } kCases[] = {
        {"12 moves: 7 ticks 0.1 s apart, 5 bombs", kMoves, 12, 7, 0.1, 5},
        {"25 moves: 20 ticks 0.05 s apart, 5 bombs", kMoves, 25, 20, 0.05, 5},
        {"3 moves: no ticks, 3 bombs", kMoves, 3, 0, 0.0, 3},
        {"6 moves: 1 tick of exactly 5, 5 bombs", kMoves, 6, 1, 0.1, 5},
        {"12 seconds left: the same bonus in seconds", kTimed, 12, 7, 0.1, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Clearing the audio log keeps each case's sound counts its own.
        audio->clearCalls();
        playUntilOver(wonLevel(c.type, c.movesLeft));
        // The praise word comes up as soon as the round ends, before any bonus.
        ASSERT_TRUE(scene->messagePopup()) << "the praise word comes at once";
        EXPECT_EQ(effectsNamed("congrats.caf"), 1);

        // Nothing before 1.5 s; then one tick per interval, each worth 5 + a random part, the
        // limiter counting down to 5.
        harness.advance(1.5 - 1.0 / 60);
        // One frame short of 1.5 s, the shown limiter, the model's limiter, the tick count and the
        // multiplier are all still untouched.
        EXPECT_EQ(limiterShown(), c.movesLeft);
        EXPECT_EQ(effectsNamed(zel::KivoPuzzleMode::kTickSound), 0);
        EXPECT_EQ(scene->puzzle()->limiterAmount(), c.movesLeft);
        EXPECT_EQ(scene->gameMode()->scoreMultiplier(), 1);
        std::vector<int> gains;
        int limiter = c.movesLeft;
        int lastScore = score();
        // The ticking takes ticks × interval, plus two frames of margin. For 12 moves that is 7 ×
        // 0.1 + 2/60 ≈ 0.733 s, so 44 + 1 = 45 frames are stepped.
        const double ticking = c.ticks * c.tickSeconds + 2.0 / 60;
        for (int frame = 0; frame < static_cast<int>(ticking * 60) + 1; ++frame) {
            harness.step();
            // Each change of the limiter is one tick, and the score gained since the last change
            // is that tick's worth.
            if (scene->puzzle()->limiterAmount() != limiter) {
                limiter = scene->puzzle()->limiterAmount();
                gains.push_back(score() - lastScore);
                lastScore = score();
                EXPECT_EQ(limiterShown(), limiter) << "the display follows each tick";
            }
        }
        EXPECT_EQ(effectsNamed(zel::KivoPuzzleMode::kTickSound), c.ticks);
        ASSERT_EQ(static_cast<int>(gains.size()), c.ticks);
        if (c.ticks > 0) {
            // The first tick's worth is bounded above by one less than the moves left, and every
            // tick is worth at least 5.
            EXPECT_LE(gains.front(), c.movesLeft - 1);
            EXPECT_EQ(gains.back(), 5) << "the last tick gives exactly 5";
            for (const int gain : gains) EXPECT_GE(gain, 5);
        }
        // The limiter stops at the bomb count, five here or fewer when the level had fewer moves.
        EXPECT_EQ(scene->puzzle()->limiterAmount(), c.bombs) << "what is left becomes bombs";
        if (c.ticks > 0) {
            EXPECT_EQ(scene->gameMode()->scoreMultiplier(), 1);
        }

        // The bombs: 0.5 s after the last tick (at once at 1.5 s without ticks), at double score.
        harness.advance(c.ticks > 0 ? 0.5 : 0.0);
        harness.step();
        EXPECT_EQ(scene->gameMode()->scoreMultiplier(), 2);
        // Up to 600 frames (10 s) are allowed for the bombs to finish.
        for (int frame = 0; frame < 600 && scene->gameBoard()->isAnimatingForEOG(); ++frame) harness.step();
        EXPECT_EQ(scene->puzzle()->limiterAmount(), 0) << "the limiter reaches 0 with the last bomb";
        EXPECT_EQ(limiterShown(), 0);

        // The card is built 1.5 s after the board rests and slides on 1.55 s after it.
        harness.advance(1.5 - 2.0 / 60);
        EXPECT_FALSE(scene->gameOverPopUp());
        harness.advance(3.0 / 60);
        ASSERT_TRUE(scene->gameOverPopUp());
        EXPECT_TRUE(scene->gameOverPopUp()->isWinCard());
        EXPECT_FALSE(scene->gameOverPopUp()->isShowing());
        harness.advance(0.05);
        EXPECT_TRUE(scene->gameOverPopUp()->isShowing());
    }
}

TEST_F(EndOfLevelTest, NoMovesLeftOrAFixedBoardWinWithoutPraiseOrBonus) {
    for (const bool fixedBoard : {false, true}) {
        SCOPED_TRACE(fixedBoard ? "fixed board cleared" : "no moves left");
        // Clearing the audio log lets the congrats count below be checked for this case alone.
        audio->clearCalls();
        if (fixedBoard) {
            // Two purple zezu: one move clears the board and wins it.
            auto puzzle = level(kFixed, 4, {"P P"});
            // No goals, so clearing the board is enough to win.
            puzzle->setGoalsList({});
            puzzle->setDotIndexList({0});
            openAndStart(puzzle);
            // Dragging across both purple cells makes the one move that empties the board.
            dragCells({{0, 0}, {0, 1}});
            for (int frame = 0; frame < 300 && !scene->gameMode()->gameIsOver(); ++frame) harness.step();
            ASSERT_TRUE(scene->gameMode()->gameIsOver());
        } else {
            // With 0 moves left there is nothing to turn into ticks or bombs.
            playUntilOver(wonLevel(kMoves, 0));
        }
        const int scoreAtEnd = score();
        EXPECT_FALSE(scene->messagePopup()) << "no praise word";
        EXPECT_FALSE(scene->gameBoard()->isAnimatingForEOG());
        EXPECT_EQ(effectsNamed("congrats.caf"), 1);
        // Without a bonus, the card is built 1.5 s after the settle, inside the same one-frame
        // window as above.
        harness.advance(1.5 - 2.0 / 60);
        EXPECT_FALSE(scene->gameOverPopUp());
        harness.advance(3.0 / 60);
        ASSERT_TRUE(scene->gameOverPopUp()) << "1.0 s + 0.5 s after the settle";
        EXPECT_TRUE(scene->gameOverPopUp()->isWinCard());
        // An unchanged score shows that no bonus was added.
        EXPECT_EQ(score(), scoreAtEnd);
        EXPECT_EQ(effectsNamed(zel::KivoPuzzleMode::kTickSound), 0);
        EXPECT_EQ(scene->gameMode()->scoreMultiplier(), 1);
    }
}

TEST_F(EndOfLevelTest, AWinIsRecordedForThePlayerAndShowsTheWinCard) {
    auto puzzle = wonLevel(kMoves, 0, 6);
    auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
    // Progress is set at the level's own index 6, so winning it moves progress on to 7.
    me.setProgress(6);
    const auto& attributed = zel::InstallAttributionTracker::sharedTracker().actionsTracked();
    const auto attributedBefore = attributed.size();
    playUntilOver(puzzle);
    // One install-attribution action is recorded for the win, as the count check shows.
    ASSERT_EQ(attributed.size(), attributedBefore + 1);
    EXPECT_EQ(attributed.back(), "Level 6 successfully completed");
    // 1.6 s is past the 1.5 s at which the card is built.
    harness.advance(1.6);
    EXPECT_EQ(me.getProgress(), 7) << "the next level unlocks";
    EXPECT_TRUE(scene->isLevelFinished());
    EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().currentScreen(), "EOG: Completed");
    const auto& card = scene->gameOverPopUp();
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->replayButton());
    EXPECT_TRUE(card->nextButton());
    EXPECT_FALSE(card->backButton());
    // The praise label is one of these five phrases, and the test accepts any of them.
    const std::set<std::string> praise = {"Brilliant Victory", "Exceptional Triumph", "Stunning Success",
                                          "Knockout Performance", "Impeccable Execution"};
    EXPECT_TRUE(praise.count(card->praiseLabel()->string())) << card->praiseLabel()->string();
    EXPECT_EQ(card->headerLabel()->string(), "Level 6");
    // A win leaves the lives at the maximum.
    EXPECT_EQ(lives(), zel::KivoPuzzleLives::kMaximumLives) << "a won level costs no life";
}

// The dead row offers no move and this level has no star unlocked, so it ends as a loss at the
// first settle. The fail card is built 0.25 s later and comes up at once.
TEST_F(EndOfLevelTest, ALossOnADeadBoardShowsTheFailCardAtOnceWithOneLifeFewer) {
    const struct {
        const char* name;
        int livesBefore;
        bool replayOffered;
    } kCases[] = {{"lives left after the loss", 5, true}, {"the last life lost", 1, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto& heart = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe()->lives();
        heart.refillLivesToMaximum();
        while (heart.currentNumberOfLives() > c.livesBefore) heart.decreaseLife();
        audio->clearCalls();
        open(level(kMoves, 10, kDeadRow));
        harness.advance(0.3);
        tapScene();
        // Up to 300 frames (5 s) are allowed for the fail card to appear.
        for (int frame = 0; frame < 300 && !scene->gameOverPopUp(); ++frame) harness.step();
        ASSERT_TRUE(scene->gameOverPopUp()) << "0.25 s after the settle that found the dead board";
        const auto& card = scene->gameOverPopUp();
        EXPECT_FALSE(card->isWinCard());
        EXPECT_TRUE(card->isShowing());
        EXPECT_EQ(lives(), c.livesBefore - 1);
        EXPECT_EQ(effectsNamed("cheesy.caf"), 1);
        EXPECT_FALSE(scene->messagePopup()) << "no praise word on a loss";
        EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().currentScreen(), "EOG: Fail");
        ASSERT_TRUE(card->backButton());
        EXPECT_EQ(static_cast<bool>(card->replayButton()), c.replayOffered);
        EXPECT_FLOAT_EQ(card->backButton()->icon()->scaleX(), -1.0f) << "the Back arrow points back";
    }
}

TEST_F(EndOfLevelTest, ReplaySendsTheFinishedAttemptThenStartsTheLevelAgainInTheSameScene) {
    // 3 moves give no ticks and 3 bombs, so the final score comes from the bombs alone.
    auto puzzle = wonLevel(kMoves, 3, 9);
    playUntilOver(puzzle);
    // Up to 900 frames (15 s) are allowed for the bombs and the card's arrival.
    for (int frame = 0; frame < 900 && !(scene->gameOverPopUp() && scene->gameOverPopUp()->isShowing()); ++frame) {
        harness.step();
    }
    ASSERT_TRUE(scene->gameOverPopUp());
    harness.advance(1.6);  // the card at rest
    const int finalScore = score();
    ASSERT_GT(finalScore, 0) << "the bombs scored";
    // The raw pointer is kept to show, after the tap, that Replay stays in the same scene object.
    auto* const shownScene = scene.get();

    tapButton(*scene->gameOverPopUp()->replayButton());
    const auto* sent = lastLevelEnded();
    // The tap alone sends nothing. The record goes 0.15 s later, once the card has gone, so
    // advancing 0.16 s brings it.
    ASSERT_FALSE(sent) << "sent 0.15 s after the tap, once the card has gone";
    harness.advance(0.16);
    sent = lastLevelEnded();
    ASSERT_TRUE(sent);
    EXPECT_EQ(attribute(*sent, "Post-level Button"), "Replay EOG Popup");
    EXPECT_EQ(attribute(*sent, "Post-level Action"), "Replay");
    EXPECT_EQ(attribute(*sent, "End Reason"), "Success 1st Time");
    char points[16];
    // The points attribute is four digits with zero padding. For example, a final score of 420
    // gives "0420".
    std::snprintf(points, sizeof points, "%04d", finalScore);
    EXPECT_EQ(attribute(*sent, "# of Points Earned - Post-bomb"), points) << "sent before the reset";
    // "003" is the three moves left when the round ended, not the 0 the bombs brought the limiter
    // to.
    EXPECT_EQ(attribute(*sent, "Limiter - At Completion"), "003");

    EXPECT_EQ(scene.get(), shownScene);
    // After the record is sent, the level is reset: limiter back to 3, score 0, not finished and
    // not over.
    EXPECT_EQ(puzzle->limiterAmount(), 3) << "the level back to its start";
    EXPECT_EQ(score(), 0);
    EXPECT_FALSE(scene->isLevelFinished());
    EXPECT_TRUE(scene->isFirstMoveMade()) << "a replayed level counts as started";
    EXPECT_FALSE(scene->gameMode()->gameIsOver());
    EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().currentScreen(), "In Game");
    const auto& record = zel::LocalyticsEventsManager::sharedManager().levelEndedEvent();
    ASSERT_TRUE(record);
    // The new attempt's record notes that it followed a replay of the same game.
    EXPECT_EQ(record->previousScreen(), "Same Game");
    harness.advance(0.3);
    // 0.3 s after the reset, the start card is up again, waiting for the tap that starts the
    // round.
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound()) << "the start card again";
    ASSERT_TRUE(scene->startOfGameGoalPopUp());
    EXPECT_TRUE(scene->startOfGameGoalPopUp()->isShowing());
}

TEST_F(EndOfLevelTest, ReplayingAFixedBoardDoesNotEndAtOnce) {
    // Two purple zezu: one move clears the board and wins.
    auto puzzle = level(kFixed, 0, {"P P"});
    puzzle->setGoalsList({});
    puzzle->setDotIndexList({0});
    openAndStart(puzzle);
    dragCells({{0, 0}, {0, 1}});
    for (int frame = 0; frame < 600 && !(scene->gameOverPopUp() && scene->gameOverPopUp()->isShowing()); ++frame) {
        harness.step();
    }
    ASSERT_TRUE(scene->gameOverPopUp());
    harness.advance(1.6);
    // Replay resets a board that was just cleared to empty.
    tapButton(*scene->gameOverPopUp()->replayButton());
    harness.advance(3.0);
    // Three seconds on, that empty board has not been taken as a new win.
    EXPECT_FALSE(scene->gameMode()->gameIsOver()) << "the empty board of the reset is not this round's";
    EXPECT_TRUE(scene->isWaitingForTouchToStartRound());
    // Only the first win's end sequence has run.
    EXPECT_EQ(scene->endSequencesShown(), 1);
    tapScene();
    harness.advance(2.0);
    // After the start tap, the board holds its two cells again and the round is still running.
    EXPECT_EQ(scene->gameBoard()->zezu().size(), 2u) << "the board laid again";
    EXPECT_FALSE(scene->gameMode()->gameIsOver());
}

TEST_F(EndOfLevelTest, BackSendsTheAttemptThenResetsTheLevelAndLeavesForTheExitScene) {
    auto target = fw::Scene::create();
    // The builder returns the scene Back should leave for. The lambda holds its own reference to
    // it.
    KivoGameDirector::setExitSceneBuilder([target] { return target; });
    auto puzzle = level(kMoves, 10, kDeadRow);
    // Setting the initial limiter to 10 is what the reset below restores the level to.
    puzzle->setInitialLimiterAmount(10);
    open(puzzle);
    harness.advance(0.3);
    tapScene();
    for (int frame = 0; frame < 300 && !scene->gameOverPopUp(); ++frame) harness.step();
    ASSERT_TRUE(scene->gameOverPopUp());
    harness.advance(1.6);
    puzzle->setLimiterAmount(7);  // a state that the reset would undo

    tapButton(*scene->gameOverPopUp()->backButton());
    const auto* sent = lastLevelEnded();
    ASSERT_TRUE(sent);
    EXPECT_EQ(attribute(*sent, "Post-level Button"), "Back Arrow");
    EXPECT_EQ(attribute(*sent, "Post-level Action"), "Back To Map");
    EXPECT_EQ(attribute(*sent, "End Reason"), "Out Of Moves");
    // The record keeps the limiter as the round ended, 10, and not the 7 set afterwards.
    EXPECT_EQ(attribute(*sent, "Limiter - At Completion"), "010") << "recorded when the round ended";
    // The reset happens after the record is sent, so the limiter is back at its initial 10.
    EXPECT_EQ(puzzle->limiterAmount(), 10) << "reset after the record was sent";
    EXPECT_TRUE(scene->isLeaving());
    // 0.6 s lets the scene change finish, after which the running scene is the builder's.
    harness.advance(0.6);
    EXPECT_EQ(harness.director().runningScene().get(), target.get());
}

TEST_F(EndOfLevelTest, BackWithoutAnExitSceneStaysAndSendsNothing) {
    playUntilOver(level(kMoves, 10, kDeadRow));
    for (int frame = 0; frame < 300 && !scene->gameOverPopUp(); ++frame) harness.step();
    ASSERT_TRUE(scene->gameOverPopUp());
    harness.advance(1.6);
    const auto before = zel::LocalyticsEventsManager::sharedManager().events().size();
    // Calling exitGame with no exit scene builder installed neither starts leaving nor sends any
    // event.
    scene->exitGame();
    EXPECT_FALSE(scene->isLeaving());
    EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().events().size(), before);
}

TEST_F(EndOfLevelTest, ANewOrCompletedQuestComesOverTheCardAndATapTakesItAway) {
    // The reward's flash (the program loads this sheet at launch).
    fw::SpriteFrameCache::shared().addSpriteFramesWithFile("questPop.plist");
    // The three cases differ only in whether the quest was seen before and whether its goal is
    // already met.
    const struct {
        const char* name;
        bool seenBefore;
        bool completed;
    } kCases[] = {
        {"an open quest seen before: no quest card", true, false},
        {"a new quest: shown as open, no longer new", false, false},
        {"a completed quest: its reward shown and paid", false, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto& me = *zel::KivoPuzzlePlayerManager::sharedManager().playerMe();
        // A 500-point goal of any zezu. The completed case below expects this quest to pay two
        // supply crates.
        const auto quest = zel::KPQuest::questWithTitle("Quest", zel::kGoalAnyZezu, 500, 2, 1);
        // Setting the current amount to the goal's 500 makes the quest complete before the level
        // is played.
        if (c.completed) quest->questGoal()->setCurrentAmount(500);
        // A quest not seen before is marked to be shown for the first time.
        quest->setShowingQuestForFirstTime(!c.seenBefore);
        me.setCurrentQuest(quest);
        // The crate count before the level, so the reward can be checked as an exact difference.
        const int crates = me.supplyCrateQuantity();
        playUntilOver(level(kMoves, 10, kDeadRow));
        for (int frame = 0; frame < 300 && !scene->gameOverPopUp(); ++frame) harness.step();
        const auto& card = scene->gameOverPopUp();
        ASSERT_TRUE(card);
        // A quest seen before and still open adds no pop-up, leaves the card's buttons enabled and
        // pays nothing, even after 3 s.
        if (c.seenBefore) {
            EXPECT_TRUE(card->backButton()->isEnabled());
            harness.advance(3.0);
            EXPECT_FALSE(scene->isQuestPopUpShowing());
            EXPECT_FALSE(scene->questPopUp());
            EXPECT_EQ(me.supplyCrateQuantity(), crates);
            continue;
        }
        // While a quest pop-up is due, the card's buttons stay disabled until it is dismissed.
        EXPECT_FALSE(card->backButton()->isEnabled()) << "the card's buttons wait for the quest pop-up";
        // Absent at 1.8 s after the card and shown at 1.9 s, so the pop-up comes 1.85 s after the
        // card.
        harness.advance(1.8);
        EXPECT_FALSE(scene->isQuestPopUpShowing());
        EXPECT_FALSE(scene->questPopUp());
        harness.advance(0.1);
        ASSERT_TRUE(scene->isQuestPopUpShowing()) << "1.85 s after the card";
        const auto questCard = scene->questPopUp();
        ASSERT_TRUE(questCard);
        EXPECT_EQ(questCard->quest(), quest);
        EXPECT_EQ(questCard->parent(), scene.get());
        EXPECT_EQ(questCard->zOrder(), KivoGameDirector::kZQuestPopUp);
        EXPECT_TRUE(questCard->isShowing());
        ASSERT_TRUE(questCard->fadeOverlay());
        EXPECT_EQ(questCard->fadeOverlay()->parent(), scene.get()) << "the overlay dims the scene under the card";
        // Only a completed quest shows crate icons, one for each of the two crates paid.
        EXPECT_EQ(questCard->supplyCrateIcons().size(), c.completed ? 2u : 0u);
        if (c.completed) {
            EXPECT_EQ(me.supplyCrateQuantity(), crates + 2) << "the reward is paid";
            EXPECT_FALSE(me.currentQuest()) << "and the quest marked done";
        } else {
            EXPECT_EQ(me.supplyCrateQuantity(), crates);
            // Showing an open quest clears its first-time flag, so it will not come up again.
            EXPECT_FALSE(me.currentQuest()->showingQuestForFirstTime());
        }
        EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().currentScreen(), "Quest Pop Up");
        // After the slide settles, the pop-up rests at its active position.
        harness.advance(kSlideSettle);
        const fw::Vec2 shown = questCard->position();
        EXPECT_EQ(shown, questCard->activePosition());

        // A tap at (20, 20) in scene points dismisses the pop-up, re-enables the card's buttons
        // and sets the current screen to "Map".
        tapScene({20.0f, 20.0f});
        EXPECT_FALSE(scene->isQuestPopUpShowing());
        EXPECT_FALSE(questCard->isShowing());
        EXPECT_TRUE(card->backButton()->isEnabled());
        EXPECT_TRUE(card->replayButton()->isEnabled());
        EXPECT_EQ(zel::LocalyticsEventsManager::sharedManager().currentScreen(), "Map");
        harness.advance(kSlideSettle);
        // After another slide settle, the pop-up is at its inactive position and its overlay has
        // left the scene.
        EXPECT_EQ(questCard->position(), questCard->inactivePosition()) << "it slides off";
        EXPECT_EQ(questCard->fadeOverlay()->parent(), nullptr) << "and its overlay fades away";
        // A second tap does not bring the dismissed pop-up back.
        tapScene({20.0f, 20.0f});
        EXPECT_FALSE(scene->isQuestPopUpShowing());
    }
    // The quest frames are removed again, so the cache is as it was before this test.
    fw::SpriteFrameCache::shared().removeSpriteFramesFromFile("questPop.plist");
}

}  // namespace
}  // namespace zeltest
