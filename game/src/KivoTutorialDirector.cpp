/*
 * Plays a tutorial pack as a scene, page by page, and then hands over to a following scene.
 * initWithPack takes the pack's first page, and onEnter starts it. startTutorial builds the page's
 * board, pop-up, timer and text according to the page type. performSpecialEvent works through the
 * page's list of special events; it is driven by the page timer, by the board's delegate reports
 * and by the supply-crate spinner. tutorialIsOver moves to the page whose index is one higher, or
 * fades out to the next scene while tagging analytics and marking the pack complete. pageSerial_
 * rises with every page start, and delayed callbacks compare it so that those left over from an
 * earlier page do nothing.
 */
#include "game/KivoTutorialDirector.h"

#include <cstdio>
#include <typeinfo>

#include "DeviceSized.h"
#include "board/Dot.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/ActionEase.h"
#include "fw/Button.h"
#include "fw/CallFunc.h"
#include "fw/FadeTo.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/Sequence.h"
#include "game/KPPowerUpSpinner.h"
#include "game/KivoGameDirector.h"
#include "game/PopUpGameStartGoals.h"
#include "game/PopUpQuest.h"
#include "model/ColorFromHex.h"
#include "model/KPDefaultHelper.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/KivoPuzzleWaterfall.h"
#include "model/KivoTutorial.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialPackFactory.h"
#include "model/KivoTutorialSpecialEvent.h"
#include "model/PowerUpType.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "services/KPPurchaseButton.h"
#include "services/KPScreenTagging.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/PopUp.h"

namespace zel {
namespace {

using detail::deviceSized;
using Event = KivoTutorialSpecialEvent;

// The crate of the tutorial always paints the board blue.
constexpr int kWaterfallColour = 1;

// A function-local static shared by every director; tutorialIsOver tests it before calling it, so
// it only builds a scene after setFallbackSceneBuilder has given it one.
KivoTutorialDirector::SceneBuilder& fallbackSceneBuilder() {
    static KivoTutorialDirector::SceneBuilder builder;
    return builder;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------------

std::shared_ptr<KivoTutorialDirector> KivoTutorialDirector::tutorialDirectorSceneWithTutorialPack(
    std::shared_ptr<KivoTutorialPack> pack, std::shared_ptr<fw::Scene> nextScene) {
    // Created through make_shared because self() and every weak callback rely on shared_from_this.
    auto scene = std::make_shared<KivoTutorialDirector>();
    scene->initWithPack(std::move(pack), std::move(nextScene));
    return scene;
}

// Returns the game scene unchanged when there is no game, no puzzle, or no pack for the puzzle;
// otherwise the tutorial scene plays first and later hands over to that game.
std::shared_ptr<fw::Scene> KivoTutorialDirector::sceneBeforeLevel(std::shared_ptr<KivoGameDirector> game) {
    if (!game || !game->puzzle()) return game;
    auto pack = KivoTutorialPackFactory::sharedFactory().getPackToPlayBeforePuzzle(*game->puzzle());
    if (!pack) return game;
    return tutorialDirectorSceneWithTutorialPack(std::move(pack), std::move(game));
}

// Replaces the builder for all directors, including ones already created.
void KivoTutorialDirector::setFallbackSceneBuilder(SceneBuilder builder) { fallbackSceneBuilder() = std::move(builder); }

void KivoTutorialDirector::initWithPack(std::shared_ptr<KivoTutorialPack> pack, std::shared_ptr<fw::Scene> nextScene) {
    KPBaseScene::init();
    pack_ = std::move(pack);
    // With no pages, tutorial_ stays null, so startTutorial and tutorialIsOver both return at once
    // and the scene never leaves on its own.
    if (!pack_ || pack_->tutorials().empty()) {
        plat::logError("tutorial: a pack without pages cannot be played");
    } else {
        tutorial_ = pack_->tutorials().front();
    }
    nextScene_ = std::move(nextScene);
    // A single text label is created here and reused for every page and event.
    initializeTextCopy();
}

KivoTutorialDirector::~KivoTutorialDirector() {
    // Invalidates a pending page timer so that it cannot fire after the scene is destroyed.
    if (timer_) timer_->invalidate();
}

std::shared_ptr<KivoTutorialDirector> KivoTutorialDirector::self() {
    // Only valid once the director is owned by a shared_ptr, as it is from the factory.
    return std::static_pointer_cast<KivoTutorialDirector>(shared_from_this());
}

void KivoTutorialDirector::performAfterDelay(double seconds, std::function<void(KivoTutorialDirector&)> step) {
    // The queued step holds only a weak pointer, so it does not keep the scene alive, and it is
    // dropped once the scene has started leaving.
    std::weak_ptr<KivoTutorialDirector> weak = self();
    plat::RunLoop::main().performAfterDelay(seconds, [weak, step = std::move(step)] {
        auto scene = weak.lock();
        if (!scene || scene->isLeaving()) return;
        step(*scene);
    });
}

void KivoTutorialDirector::endPageAfterDelay(double seconds) {
    // The serial is captured now; if another page has started by the time the delay ends, the
    // stale end is skipped instead of ending the new page.
    const int serial = pageSerial_;
    performAfterDelay(seconds, [serial](KivoTutorialDirector& scene) {
        if (scene.pageSerial_ == serial) scene.tutorialIsOver();
    });
}

std::string KivoTutorialDirector::getCurrentScreen() const {
    const std::string packName = pack_ ? pack_->packName() : std::string();
    // For example, pack "Basics" on page index 3 gives "In Tutorial - Basics, page 3"; with no
    // page the number is 0.
    return "In Tutorial - " + packName + ", page " + std::to_string(tutorial_ ? tutorial_->tutorialIndex() : 0);
}

// ---- screen ---------------------------------------------------------------------------------------

void KivoTutorialDirector::onEnter() {
    KPBaseScene::onEnter();
    tagCurrentScreen(kScreenName);
    // The first page is built only after the scene is on screen and its screen tag is sent.
    startTutorial();
}

std::shared_ptr<fw::LayerColor> KivoTutorialDirector::addColourLayer(float opacity) {
    // A full-screen layer of kLayerColour at kZColourLayer, drawn above the scene's content for
    // the entry and exit fades.
    auto layer = fw::LayerColor::create(colorFromHex(kLayerColour).toColor3B(), opacity, contentSize());
    addChild(layer, kZColourLayer);
    return layer;
}

void KivoTutorialDirector::transitionOnScreen() {
    // Starts opaque and fades out, revealing the scene.
    addColourLayer(1.0f)->runAction(fw::EaseIn::create(fw::FadeOut::create(kEntryFadeSeconds), kEntryEaseRate));
}

void KivoTutorialDirector::transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) {
    // The leave goes ahead only when beginLeaving succeeds, so a second request during the fade
    // does nothing.
    if (!beginLeaving()) return;
    // The timer stops first so that no event fires during the exit fade.
    cleanUpTimer();
    std::weak_ptr<KivoTutorialDirector> weak = self();
    // The layer fades from clear to opaque, then finishLeaving switches scenes; the weak capture
    // skips the switch if the scene is already gone.
    addColourLayer(0.0f)->runAction(fw::Sequence::create(fw::FadeIn::create(kExitFadeSeconds), fw::CallFunc::create([weak, next] {
        if (auto scene = weak.lock()) scene->finishLeaving(next);
    })));
}

// ---- the text -------------------------------------------------------------------------------------

void KivoTutorialDirector::initializeTextCopy() {
    textCopyLabel_ = fw::Label::create("", kTextFont, deviceSized(kTextFontSize), contentSize(), fw::TextAlignment::Center,
                                       fw::VerticalTextAlignment::Center);
    tintNode(*textCopyLabel_, KPThemeManager::sharedManager().currentTheme()->labelOverBackground);
    textCopyLabel_->setPosition(KPPositionHelper::getCenterPoint());
    addChild(textCopyLabel_, kZText);
}

void KivoTutorialDirector::setTextCopyLabelWithString(const std::string& text) {
    std::weak_ptr<KivoTutorialDirector> weak = self();
    // The move and the text change run in the middle of the sequence, while the label is fully
    // faded, so the jump is never seen. The page type is read when the change runs, not when it
    // was requested.
    auto place = fw::CallFunc::create([weak, text] {
        auto scene = weak.lock();
        if (!scene) return;
        // Placed by the page current when the text changes: above the board on board pages.
        fw::Vec2 centre = KPPositionHelper::getCenterPoint();
        if (scene->tutorial_ && scene->tutorial_->type() == KivoTutorial::kBoard) {
            centre.y += deviceSized(kTextRaiseOverBoard, kTextRaiseOverBoardIpad);
        }
        scene->textCopyLabel_->setPosition(centre);
        scene->textCopyLabel_->setString(text);
        scene->textCopyLabel_->setFontName(kTextFont);
        scene->textCopyLabel_->setFontSize(deviceSized(kTextFontSize));
    });
    // Cancels any text change still fading, so the latest request is the one shown.
    textCopyLabel_->stopAllActions();
    textCopyLabel_->runAction(fw::Sequence::create(fw::FadeOut::create(kTextFadeSeconds), place,
                                                   fw::FadeIn::create(kTextFadeSeconds)));
}

// ---- pages ----------------------------------------------------------------------------------------

void KivoTutorialDirector::startTutorial() {
    if (!tutorial_) return;
    // Invalidates every delayed callback scheduled for the previous page.
    ++pageSerial_;
    setUserInteractionEnabled(true);
    // Each page starts from the first entry of its own event list.
    nextSpecialEvent_ = 0;
    // A board page with a goals list shows the goals pop-up, and its board is filled only after
    // the crate button is tapped. A board page without one is filled at once. Quest pages get only
    // the pop-up, and other page types get neither.
    if (tutorial_->type() == KivoTutorial::kBoard) {
        initializeGameBoard();
        if (tutorial_->goalsList()) {
            showPopup();
        } else {
            makeTutorialBoard();
        }
    } else if (tutorial_->type() == KivoTutorial::kQuest) {
        showPopup();
    }
    // A page time of zero schedules no timer.
    startTimer(tutorial_->time());
    setTextCopyLabelWithString(tutorial_->textCopy());
}

void KivoTutorialDirector::initializeGameBoard() {
    // Any earlier board is removed first, so rebuilding a page never leaves two boards on screen.
    removeGameBoard();
    gameBoard_ = KivoGameBoardGrid::initWithPuzzleType(2);
    gameBoard_->setContentSize(contentSize());
    gameBoard_->setPosition(0.0f, 0.0f);
    // The director is the board's delegate; madeAMoveInGameBoard, gameBoardDoneAnimating and the
    // other board reports arrive through it.
    gameBoard_->setDelegate(self());
    addChild(gameBoard_, kZBoard);
}

void KivoTutorialDirector::removeGameBoard() {
    if (!gameBoard_) return;
    gameBoard_->removeFromParent();
    gameBoard_.reset();
}

void KivoTutorialDirector::makeTutorialBoard() {
    // Needs a board, a page and a non-empty dot layout; otherwise the board stays as it is.
    if (!gameBoard_ || !tutorial_ || !tutorial_->dotLayout() || tutorial_->dotLayout()->empty()) return;
    const Layout& dots = *tutorial_->dotLayout();
    // Only with a tile layout are the row and column counts set, taken from the dot layout: 4
    // inner lists of 5 entries give 4 rows and 5 columns.
    if (tutorial_->tileLayout()) {
        gameBoard_->setNumberOfRows(static_cast<int>(dots.size()));
        gameBoard_->setNumberOfColumns(static_cast<int>(dots.front().size()));
        gameBoard_->initializeBoardTilesWithLayout(*tutorial_->tileLayout());
    }
    gameBoard_->initializeGridWithLayout(dots);
}

void KivoTutorialDirector::showPopup() {
    if (tutorial_->type() == KivoTutorial::kQuest) {
        // A quest page without a quest logs the problem and shows no pop-up; touches stay enabled,
        // so a tap still ends the page.
        if (!tutorial_->quest()) {
            plat::logError("tutorial: {} has no quest to show", getCurrentScreen());
            return;
        }
        popup_ = PopUpQuest::popUpWithQuest(tutorial_->quest());
        // Touches stay off for kQuestTouchDelay, so touchEnded cannot end the page while the quest
        // pop-up is arriving; the re-enable is skipped if the page has changed.
        setUserInteractionEnabled(false);
        const int serial = pageSerial_;
        performAfterDelay(kQuestTouchDelay, [serial](KivoTutorialDirector& scene) {
            if (scene.pageSerial_ == serial) scene.setUserInteractionEnabled(true);
        });
    } else {
        auto goals = PopUpGameStartGoals::popupWithTutorial(*tutorial_);
        std::weak_ptr<KivoTutorialDirector> weak = self();
        // The goals pop-up's random power button acts as the supply crate, and tapping it leads to
        // supplyCrateButtonTapped.
        if (const auto& button = goals->randomPowerButton()) {
            button->setTarget([weak](fw::Button& tapped) {
                if (auto scene = weak.lock()) scene->supplyCrateButtonTapped(tapped.shared_from_this());
            });
        }
        popup_ = goals;
    }
    // The pop-up from an earlier page was only sent off screen by hidePopup; the member now points
    // to the new one.
    addChild(popup_, kZPopUp);
    popup_->transitionOnScreenWithDelay(kPopUpDelay);
}

void KivoTutorialDirector::hidePopup() {
    if (popup_) popup_->transitionOffScreenWithDelay(0.0f);
}

// ---- the supply crate -----------------------------------------------------------------------------

void KivoTutorialDirector::supplyCrateButtonTapped(const std::shared_ptr<fw::Node>& button) {
    // The crate button is removed so it cannot be tapped twice. The board is filled after
    // kCrateBoardDelay, and all touches stay off until endSpin turns them back on.
    if (button) button->removeFromParent();
    hidePopup();
    const int serial = pageSerial_;
    performAfterDelay(kCrateBoardDelay, [serial](KivoTutorialDirector& scene) {
        if (scene.pageSerial_ == serial) scene.makeTutorialBoard();
    });
    setBoardTouchesEnabled(false);
    setUserInteractionEnabled(false);
    animateOnPowerUpSpinner();
}

void KivoTutorialDirector::animateOnPowerUpSpinner() {
    auto powerUp = KivoPuzzlePowerUp::powerUpWithType(kPowerUpWaterfall);
    if (auto waterfall = std::dynamic_pointer_cast<KivoPuzzleWaterfall>(powerUp)) waterfall->setColor(kWaterfallColour);
    // Removes any spinner still showing so only one exists.
    if (powerUpSpinner_) powerUpSpinner_->removeFromParent();
    powerUpSpinner_ = KPPowerUpSpinner::powerUpSpinnerWithPowerups({powerUp});
    powerUpSpinner_->setPosition(KPPositionHelper::getCenterPoint() - fw::Vec2{0.0f, deviceSized(kSpinnerDrop)});
    addChild(powerUpSpinner_, kZSpinner);
    std::weak_ptr<KivoTutorialDirector> weak = self();
    const int serial = pageSerial_;
    // The result is dropped if the scene is leaving or the page has changed since the spin began.
    powerUpSpinner_->showPowerUpSpinnerWithEndBlock([weak, serial](const std::shared_ptr<KivoPuzzlePowerUp>& prize) {
        auto scene = weak.lock();
        if (!scene || scene->isLeaving() || scene->pageSerial_ != serial) return;
        scene->endSpin(prize);
    });
}

void KivoTutorialDirector::endSpin(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp) {
    // The board receives the prize before the spinner goes and touches come back.
    if (gameBoard_) gameBoard_->getPowerUp(powerUp);
    if (powerUpSpinner_) {
        powerUpSpinner_->removeFromParent();
        powerUpSpinner_.reset();
    }
    setBoardTouchesEnabled(true);
    setUserInteractionEnabled(true);
}

// Called once the board has finished animating the crate; touches return and the next special
// event runs.
void KivoTutorialDirector::doneAnimatingSupplyCrateInGameBoard() {
    setBoardTouchesEnabled(true);
    performSpecialEvent();
}

// ---- timer and events -----------------------------------------------------------------------------

void KivoTutorialDirector::startTimer(float seconds) {
    // A time of zero, or no page, schedules nothing.
    if (seconds == 0.0f || !tutorial_) return;
    cleanUpTimer();
    // The page's own time, whatever value asked for the timer.
    std::weak_ptr<KivoTutorialDirector> weak = self();
    timer_ = plat::RunLoop::main().scheduleTimer(tutorial_->time(), false, [weak](plat::Timer&) {
        auto scene = weak.lock();
        if (!scene || scene->isLeaving()) return;
        // The member is cleared before the event runs, so the event's own cleanUpTimer or
        // startTimer does not find a finished timer.
        scene->timer_.reset();
        scene->performSpecialEvent();
    });
}

void KivoTutorialDirector::cleanUpTimer() {
    if (!timer_) return;
    timer_->invalidate();
    timer_.reset();
}

bool KivoTutorialDirector::hasTimer() const { return timer_ && timer_->isValid(); }

bool KivoTutorialDirector::hasEventsLeft() const {
    // False with no page or once the index has passed the list; nextEventType indexes without
    // checking, so it relies on this test first.
    return tutorial_ && nextSpecialEvent_ >= 0 &&
           static_cast<std::size_t>(nextSpecialEvent_) < tutorial_->specialEvents().size();
}

int KivoTutorialDirector::nextEventType() const {
    return tutorial_->specialEvents()[static_cast<std::size_t>(nextSpecialEvent_)]->type();
}

// With no events left the page ends. Otherwise the event's text, if it has one, is shown whatever
// the event type.
void KivoTutorialDirector::performSpecialEvent() {
    if (!hasEventsLeft()) {
        tutorialIsOver();
        return;
    }
    const Event& event = *tutorial_->specialEvents()[static_cast<std::size_t>(nextSpecialEvent_)];
    if (event.textCopy()) setTextCopyLabelWithString(*event.textCopy());
    switch (event.type()) {
    // Adds one dot of the event's colour in the event's column, moves to the next event and stops
    // the page timer.
    case Event::kAddDot:
        ++nextSpecialEvent_;
        if (gameBoard_) gameBoard_->addDot(Dot::dotViaIndex(event.colorIndex()), event.col());
        cleanUpTimer();
        break;
    // Does not advance the index, so the same fill runs again on each later trigger, such as every
    // move reported by madeAMoveInGameBoard.
    case Event::kFillColumns:
        if (!gameBoard_) break;
        for (int col = 0; col < static_cast<int>(gameBoard_->columns().size()); ++col) {
            // Bounded by the row count: a column that never reports full cannot hold the scene.
            for (int added = 0; added < gameBoard_->numberOfRows() && !gameBoard_->isColumnFull(col); ++added) {
                gameBoard_->addDot(Dot::dotViaIndex(event.colorIndex()), col);
            }
        }
        break;
    // Replaces the board with a fresh one built from the page layout; like the fill, it does not
    // advance the index.
    case Event::kRebuildBoard:
        initializeGameBoard();
        makeTutorialBoard();
        break;
    // The text was already shown above. Restarting the timer makes the next event run when it
    // fires.
    case Event::kChangeText:
        ++nextSpecialEvent_;
        cleanUpTimer();
        startTimer(event.time());
        break;
    // Unknown types are logged and skipped, so the rest of the list can still run.
    default:
        plat::logError("tutorial: unknown event type {}", event.type());
        ++nextSpecialEvent_;
        break;
    }
}

// ---- board reports --------------------------------------------------------------------------------

bool KivoTutorialDirector::isPack(const char* packName) const { return pack_ && pack_->packName() == packName; }

// Returns 0 when there is no board.
std::size_t KivoTutorialDirector::zezuOnBoard() const { return gameBoard_ ? gameBoard_->zezu().size() : 0; }

// The checks run in this order: a board cleared of zezu ends the page. In the bomb pack, with one
// zezu left, the index moves past one event, the event after it runs, and the page ends after
// kBombPageEndDelay. A pending fill or rebuild runs on each move, while other pending events do
// not. Otherwise the bomb pack ends its page, and the quests pack ends page index 5 once the board
// has no more moves.
void KivoTutorialDirector::madeAMoveInGameBoard() {
    if (zezuOnBoard() == 0) {
        endPageAfterDelay(kPageEndDelay);
        return;
    }
    if (isPack(KivoTutorialPackFactory::kBomb) && zezuOnBoard() == 1) {
        ++nextSpecialEvent_;
        performSpecialEvent();
        endPageAfterDelay(kBombPageEndDelay);
        return;
    }
    if (hasEventsLeft()) {
        const int type = nextEventType();
        if (type == Event::kFillColumns || type == Event::kRebuildBoard) performSpecialEvent();
        return;
    }
    if (isPack(KivoTutorialPackFactory::kBomb)) {
        endPageAfterDelay(kPageEndDelay);
    } else if (isPack(KivoTutorialPackFactory::kQuests) && gameBoard_ && gameBoard_->noMoreMoves() &&
               tutorial_->tutorialIndex() == 5) {
        endPageAfterDelay(kPageEndDelay);
    }
}

void KivoTutorialDirector::gameBoardDoneAnimating() {
    // The anchors of the anchor page leave the board only while it settles.
    if (isPack(KivoTutorialPackFactory::kQuests) && gameBoard_ && zezuOnBoard() == 0 && tutorial_->tutorialIndex() == 2) {
        endPageAfterDelay(kPageEndDelay);
    }
}

void KivoTutorialDirector::didAttemptToConnectDiagonally() {
    // A diagonal connect attempt advances the events only when the next one adds a dot.
    if (hasEventsLeft() && nextEventType() == Event::kAddDot) performSpecialEvent();
}

// Sets both the board's touch flag and its user interaction, so both are off or on together.
void KivoTutorialDirector::setBoardTouchesEnabled(bool enabled) {
    if (!gameBoard_) return;
    gameBoard_->setTouchesEnabled(enabled);
    gameBoard_->setUserInteractionEnabled(enabled);
}

// ---- touches --------------------------------------------------------------------------------------

bool KivoTutorialDirector::touchBegan(const fw::Touch&) { return true; }

// touchBegan claims every touch, so any touch that ends while interaction is on ends the current
// page.
void KivoTutorialDirector::touchEnded(const fw::Touch&) { tutorialIsOver(); }

// ---- the end of a page ----------------------------------------------------------------------------

void KivoTutorialDirector::tutorialIsOver() {
    // Repeated calls while the scene is leaving do nothing.
    if (!tutorial_ || isLeaving()) return;
    plat::logDebug("tutorial: {} ends", getCurrentScreen());
    setUserInteractionEnabled(false);
    // The board, pop-up and timer of this page are torn down before the next page builds its own.
    removeGameBoard();
    hidePopup();
    cleanUpTimer();

    const auto& pages = pack_->tutorials();
    // The next page is found from the page's own index plus one, so indices must match positions
    // in the pack's list; index 2 leads to entry 3.
    const auto next = static_cast<std::size_t>(tutorial_->tutorialIndex()) + 1;
    if (next < pages.size()) {
        tutorial_ = pages[next];
        startTutorial();
        return;
    }
    auto nextScene = nextScene_;
    // An explicit next scene comes first, then the fallback builder.
    if (!nextScene && fallbackSceneBuilder()) nextScene = fallbackSceneBuilder()();
    // With nowhere to go the scene stays on the last page, and interaction is already off.
    if (!nextScene) {
        plat::logError("tutorial: \"{}\" has no scene to hand over to", pack_->packName());
        return;
    }
    auto& analytics = LocalyticsEventsManager::sharedManager();
    // Only the gameplay scene itself counts as a level to report, not a scene derived from it.
    const fw::Scene& handedTo = *nextScene;
    // Only an exact type match lets the static_cast run; for any other scene the pointer is null
    // and the settings event is tagged instead.
    const auto* game = typeid(handedTo) == typeid(KivoGameDirector) ? static_cast<const KivoGameDirector*>(&handedTo)
                                                                    : nullptr;
    if (game && game->puzzle()) {
        analytics.tagEventTutorialsDone(*pack_, *game->puzzle());
    } else {
        analytics.tagEventTutorialsDoneFromSettings(*pack_);
    }
    transitionOffScreenWithNewScene(nextScene);
    // The pack is recorded as complete as soon as the exit fade starts, before the scene switch.
    KPDefaultHelper::completeTutorialPackWithName(pack_->packName());
}

}  // namespace zel
