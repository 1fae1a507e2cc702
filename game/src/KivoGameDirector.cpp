#include "game/KivoGameDirector.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoGameBoardGrid.h"
#include "board/KivoSpecialMoveSquare.h"
#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "fw/LayerGradient.h"
#include "fw/Sprite.h"
#include "fw/Touch.h"
#include "game/HUDBottomBar.h"
#include "game/HUDTopBar.h"
#include "game/HUDwithGameMenu.h"
#include "game/PopUpGameOverWinAndFail.h"
#include "game/PopUpGameStartGoals.h"
#include "game/PopUpQuest.h"
#include "game/SideButtonForHUD.h"
#include "services/KPPurchaseButton.h"
#include "model/KPQuest.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePackMailExport.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/RunLoop.h"
#include "services/CrashReporter.h"
#include "services/GCManager.h"
#include "services/InstallAttributionTracker.h"
#include "services/KPScreenTagging.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/ColorFromHex.h"
#include "ui/HUD.h"
#include "ui/KPColor.h"
#include "ui/KPDeviceHelper.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPSquareButtonWithIcon.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"
#include "ui/PopUpLargeHeaderOnly.h"
#include "ui/SimpleAudioWrapper.h"

namespace zel {

namespace {

constexpr float kLevelMusicVolume = 0.6f;
constexpr int kUnderseaTheme = 1;
constexpr int kGradientThemeSpace = 6;
constexpr int kGradientThemeBeyond = 7;
// The horizontal slides of the board and the bars' container (in from the left, and aside with the
// side menu) carry this tag. Slides add up with other moves of a node, so a second one started
// beside the first would land off its target: each replaces the one before instead.
constexpr int kHorizontalSlideTag = 0x51de;

void slideHorizontallyTo(fw::Node& node, float x) {
    node.stopActionByTag(kHorizontalSlideTag);
    KPTransitionHelper::transitionNodeToXPosition(node, x, 0.0f, false)->setTag(kHorizontalSlideTag);
}

fw::Color4F themeBackgroundColor() {
    return themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->backgroundColor);
}

KivoGameDirector::ExitSceneBuilder& exitSceneBuilder() {
    static KivoGameDirector::ExitSceneBuilder builder;
    return builder;
}

KivoGameDirector::EditorSceneBuilder& editorSceneBuilder() {
    static KivoGameDirector::EditorSceneBuilder builder;
    return builder;
}

KivoGameDirector::DeveloperMenuAttacher& developerMenuAttacher() {
    static KivoGameDirector::DeveloperMenuAttacher attacher;
    return attacher;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------------

std::shared_ptr<KivoGameDirector> KivoGameDirector::initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle,
                                                                    bool isRestoring) {
    if (!puzzle) return nullptr;
    // A level that cannot be played gets no scene: its bars and board would read what it lacks.
    if (const auto problem = KivoPuzzleCheck::problemWithPuzzle(*puzzle)) {
        plat::logError("game: level {} cannot be played ({}); not started", puzzle->puzzleIndex(), *problem);
        return nullptr;
    }
    auto scene = std::make_shared<KivoGameDirector>();
    scene->puzzle_ = std::move(puzzle);
    scene->initWithPuzzle(isRestoring);
    return scene;
}

void KivoGameDirector::setExitSceneBuilder(ExitSceneBuilder builder) { exitSceneBuilder() = std::move(builder); }

void KivoGameDirector::setEditorSceneBuilder(EditorSceneBuilder builder) { editorSceneBuilder() = std::move(builder); }

void KivoGameDirector::setDeveloperMenuAttacher(DeveloperMenuAttacher attacher) {
    developerMenuAttacher() = std::move(attacher);
}

KivoGameDirector::~KivoGameDirector() {
    if (gameMode_) gameMode_->cleanUpBeforeDeallocation();
}

std::shared_ptr<KivoGameDirector> KivoGameDirector::self() {
    return std::static_pointer_cast<KivoGameDirector>(shared_from_this());
}

void KivoGameDirector::initWithPuzzle(bool isRestoring) {
    isIpad_ = KPDeviceHelper::isiPad();
    KPThemeManager::sharedManager().switchToThemeWithPuzzleIndex(puzzle_->puzzleIndex());
    KPBaseScene::init();

    isFirstMoveMade_ = isRestoring;
    gameMode_ = KivoPuzzleMode::puzzleModeWithPuzzle(puzzle_);
    gameMode_->setDelegate(self());

    mainContentContainer_ = fw::Node::create();
    mainContentContainer_->setContentSize(contentSize());
    addChild(mainContentContainer_, kZContent);

    initializeGameHUD();
    initializeGameBoard();

    LocalyticsEventsManager::sharedManager().createLevelEndedEventForPuzzle(puzzle_);
    CrashReporter::sharedReporter().setObjectValue(std::to_string(puzzle_->puzzleIndex()), "Level Number");

    std::weak_ptr<KivoGameDirector> weak = self();
    colorBlindObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationColorBlindToggleSwitched, [weak](const plat::Notification&) {
            if (auto scene = weak.lock()) scene->switchColorBlindMode();
        });

    if (isRestoring) {
        startRestoredRound();
    } else {
        showPopUpForSOG();
    }
}

void KivoGameDirector::initializeGameHUD() {
    std::weak_ptr<KivoGameDirector> weak = self();
    topHUD_ = HUDTopBar::HUDwithTopGoalBarWithPuzzle(puzzle_);
    topHUD_->menuButton()->bgButton()->setTarget([weak](fw::Button&) {
        if (auto scene = weak.lock()) scene->onTopBarMenuClicked();
    });
    mainContentContainer_->addChild(topHUD_, kZTopBar);
    bottomHUD_ = HUDBottomBar::HUDwithBottomStarBarWithPuzzle(puzzle_);
    mainContentContainer_->addChild(bottomHUD_, kZBottomBar);

    // The card wires its crate and info buttons to this scene itself.
    startOfGameGoalPopUp_ = PopUpGameStartGoals::popUpWithPuzzle(puzzle_, self());
    addChild(startOfGameGoalPopUp_, kZPopUp);
    addSideMenu();
}

void KivoGameDirector::removeGameHUD() {
    for (const std::shared_ptr<fw::Node>& node :
         std::initializer_list<std::shared_ptr<fw::Node>>{topHUD_, bottomHUD_, sideMenu_}) {
        if (node) node->removeFromParent();
    }
    if (startOfGameGoalPopUp_) startOfGameGoalPopUp_->removeFromParentAndCleanup(true);
    topHUD_.reset();
    bottomHUD_.reset();
    sideMenu_.reset();
    startOfGameGoalPopUp_.reset();
}

void KivoGameDirector::initializeGameBoard() {
    gameBoard_ = KivoGameBoardGrid::initWithPuzzleType(puzzle_->puzzleType());
    if (!puzzle_->dotIndexList().empty()) gameBoard_->setDotIndexList(puzzle_->dotIndexList());
    setBoardSizeAndPosition();
    gameBoard_->setDelegate(self());
    addChild(gameBoard_, kZBoard);
}

void KivoGameDirector::setBoardSizeAndPosition() {
    const float scale = isIpad_ ? 2.0f : 1.0f;
    const float topHeight = kTopBarHeight * scale;
    const float bottomHeight = bottomHUD_ ? bottomHUD_->contentSize().height : kBottomBarHeight * scale;
    const fw::Size screen = contentSize();
    gameBoard_->setContentSize({screen.width, screen.height - topHeight - bottomHeight});
    gameBoard_->setPosition(0.0f, bottomHeight);
}

// ---- screen ---------------------------------------------------------------------------------------

void KivoGameDirector::onEnter() {
    const bool musicWasPlaying = fw::audioEngine().isBackgroundMusicPlaying();
    KPBaseScene::onEnter();
    if (const auto music = KPThemeManager::sharedManager().getMusicFileNameWithPuzzleIndex(puzzle_->puzzleIndex())) {
        if (musicWasPlaying) {
            SimpleAudioWrapper::sharedInstance().crossfadeBgTo(*music);
        } else {
            fw::audioEngine().playBackgroundMusic(*music, true);
            fw::audioEngine().setBackgroundMusicVolume(kLevelMusicVolume);
        }
    }
    tagScreen("In Game");
    if (!isDeveloperMenuAttached_ && developerMenuAttacher()) {
        isDeveloperMenuAttached_ = true;
        developerMenuAttacher()(*this);
    }
}

void KivoGameDirector::transitionOnScreen() {
    setBackground();
    if (!background()) return;
    background()->setOpacity(0.0f);
    background()->runAction(fw::FadeTo::create(kBackgroundFadeSeconds, 1.0f));
}

void KivoGameDirector::transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) {
    if (!beginLeaving()) return;
    transitionOffGameBoardAndHUD();
    std::weak_ptr<KivoGameDirector> weak = self();
    auto finish = fw::CallFunc::create([weak, next] {
        if (auto scene = weak.lock()) scene->finishLeaving(next);
    });
    if (!background()) {
        finishLeaving(next);
        return;
    }
    background()->stopAllActions();
    background()->runAction(fw::Sequence::create(fw::FadeTo::create(kBackgroundFadeSeconds, 0.0f), finish));
}

void KivoGameDirector::setBackground() {
    setBackgroundColor(themeBackgroundColor());
    if (backgroundDecoration_) {
        backgroundDecoration_->removeFromParent();
        backgroundDecoration_.reset();
    }
    if (!background()) return;
    const auto& manager = KPThemeManager::sharedManager();
    const auto& theme = manager.currentTheme();
    if (theme->colorBlind) return;
    const fw::Size screen = contentSize();
    // The background sprite is screen-sized, so its own space is screen space.
    if (manager.currentThemeType() == kUnderseaTheme) {
        const bool standardIpad = KPDeviceHelper::sharedHelper().isIPadSD();
        backgroundDecoration_ = fw::Sprite::create(standardIpad ? "Underwater-ipad.jpg" : "Underwater.jpg");
        backgroundDecoration_->setPosition(KPPositionHelper::getActivePosition(0, *backgroundDecoration_));
    } else if (theme->backgroundGradient) {
        const int type = manager.currentThemeType();
        if (type != kGradientThemeSpace && type != kGradientThemeBeyond) return;
        const auto bottom = toColor3B(colorFromHex(type == kGradientThemeSpace ? 0x1B1F4D : 0x341635));
        const auto top = toColor3B(colorFromHex(type == kGradientThemeSpace ? 0x256B50 : 0x712447));
        auto gradient = fw::LayerGradient::create(bottom, top);
        gradient->setContentSize(screen);
        backgroundDecoration_ = fw::Sprite::create();
        backgroundDecoration_->setContentSize(screen);
        backgroundDecoration_->setAnchorPoint({0.0f, 0.0f});
        backgroundDecoration_->addChild(gradient);
    } else {
        return;
    }
    background()->addChild(backgroundDecoration_);
    setImageBackground(backgroundDecoration_);
}

void KivoGameDirector::switchColorBlindMode() {
    setBackground();
    if (gameBoard_) gameBoard_->switchColorBlindMode();
    if (topHUD_) topHUD_->updateGoals();
}

void KivoGameDirector::transitionOnGameBoardAndHUD() {
    if (gameBoard_) KPTransitionHelper::transitionOnScreenFromLeft(*gameBoard_, 0.0f)->setTag(kHorizontalSlideTag);
    if (topHUD_) topHUD_->transitionOnScreenWithDelay(0.0f);
    if (bottomHUD_) bottomHUD_->transitionOnScreenWithDelay(0.0f);
}

void KivoGameDirector::transitionOffGameBoardAndHUD() {
    if (gameBoard_) KPTransitionHelper::transitionNodeToXPosition(*gameBoard_, -gameBoard_->contentSize().width);
    if (topHUD_) topHUD_->transitionOffScreenWithDelay(0.0f);
    if (bottomHUD_) bottomHUD_->transitionOffScreenWithDelay(0.0f);
}

void KivoGameDirector::tagScreen(const std::string& name) { tagCurrentScreen(name); }

// ---- delayed steps --------------------------------------------------------------------------------

void KivoGameDirector::performAfterDelay(double seconds, std::function<void(KivoGameDirector&)> step) {
    performAfterDelayInScene(seconds, [serial = roundSerial_, step = std::move(step)](KivoGameDirector& scene) {
        if (scene.isRoundCurrent(serial)) step(scene);
    });
}

void KivoGameDirector::performAfterDelayInScene(double seconds, std::function<void(KivoGameDirector&)> step) {
    std::weak_ptr<KivoGameDirector> weak = self();
    plat::RunLoop::main().performAfterDelay(seconds, [weak, step = std::move(step)] {
        auto scene = weak.lock();
        if (!scene || scene->isLeaving()) return;
        step(*scene);
    });
}

void KivoGameDirector::beginRound() {
    ++roundSerial_;
    isBoardBuiltInRound_ = false;
    isMoveMadeInRound_ = false;
    isEndShownInRound_ = false;
    isFailureReportedInRound_ = false;
    isWaitingForCrateEffect_ = false;
    offerState_ = OfferState::None;
}

bool KivoGameDirector::isRoundLive() const {
    return !gameMode_->gameIsOver() && !gameMode_->gameIsWaitingToBeOver();
}

// ---- start of a round -----------------------------------------------------------------------------

void KivoGameDirector::showPopUpForSOG() {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (me && me->currentQuest() && me->currentQuest()->questGoal()) {
        const auto& goal = me->currentQuest()->questGoal();
        goal->setPreviousAmount(goal->currentAmount());
    }
    beginRound();
    disableGameBoardTouches();
    disableTopHUD();
    performAfterDelay(kSlideInDelay, [](KivoGameDirector& scene) {
        scene.transitionOnGameBoardAndHUD();
        scene.transitionOnStartOfGameGoalPopUp();
    });
}

void KivoGameDirector::transitionOnStartOfGameGoalPopUp() {
    isWaitingForTouchToStartRound_ = true;
    if (!startOfGameGoalPopUp_) return;
    startOfGameGoalPopUp_->transitionOnScreenWithDelay(0.0f);
    startOfGameGoalPopUp_->fadeInFadeOverlayWithColor(themeBackgroundColor(), 0.0f);
}

void KivoGameDirector::transitionOffStartOfGameGoalPopUp() {
    if (!startOfGameGoalPopUp_) return;
    PopUpGameStartGoals& card = *startOfGameGoalPopUp_;
    card.stopAllActions();
    const float below = -20.0f - card.contentSize().height * card.scale();
    card.runAction(fw::EaseBackIn::create(fw::MoveTo::create(kStartPopUpExitSeconds, {card.position().x, below})));
    card.fadeOutFadeOverlay();
}

void KivoGameDirector::startFirstRound() {
    if (!isWaitingForTouchToStartRound_) return;
    isWaitingForTouchToStartRound_ = false;
    enableGameBoardTouches();
    enableTopHUD();
    transitionOffStartOfGameGoalPopUp();
    performAfterDelay(kBuildBoardDelay, [](KivoGameDirector& scene) { scene.makePuzzleBoard(); });
    performAfterDelay(kStartRoundDelay, [](KivoGameDirector& scene) { scene.gameMode_->startRound(); });
}

void KivoGameDirector::startRestoredRound() {
    beginRound();
    // The saved board was played: cleared, it ends at its first settle like any cleared board.
    isMoveMadeInRound_ = true;
    performAfterDelay(kSlideInDelay, [](KivoGameDirector& scene) { scene.transitionOnGameBoardAndHUD(); });
    performAfterDelay(kBuildBoardDelay, [](KivoGameDirector& scene) { scene.makePuzzleBoard(); });
    performAfterDelay(kRestoredStartRoundDelay, [](KivoGameDirector& scene) { scene.gameMode_->startRound(); });
}

void KivoGameDirector::makePuzzleBoard() {
    if (const auto problem = KivoGameBoardGrid::problemWithPuzzle(*puzzle_)) {
        plat::logError("game: level {} cannot be laid: {}", puzzle_->puzzleIndex(), *problem);
        return;
    }
    const auto& dots = *puzzle_->dotLayout();
    if (puzzle_->tileLayout() && !puzzle_->tileLayout()->empty()) {
        gameBoard_->setNumberOfRows(static_cast<int>(dots.size()));
        gameBoard_->setNumberOfColumns(static_cast<int>(dots.front().size()));
        gameBoard_->initializeBoardTilesWithLayout(*puzzle_->tileLayout());
    }
    gameBoard_->initializeGridWithLayout(dots);
    isBoardBuiltInRound_ = true;
    // A fresh board without a possible move is shuffled at once.
    performAfterDelay(kFreshBoardCheckDelay, [](KivoGameDirector& scene) { scene.gameBoardDoneAnimating(); });
}

// ---- after every settle ---------------------------------------------------------------------------

void KivoGameDirector::gameBoardDoneAnimating() {
    // The empty board of a reset settles before this round's board is laid.
    if (!isBoardBuiltInRound_) return;
    checkForNoMoreMovesAndAllZezuRemoved();
    if (gameMode_->gameIsWaitingToBeOver() && !gameMode_->gameIsOver()) {
        gameMode_->gameOver();
        disableGameBoardTouches();
    }
    if (!gameMode_->gameIsOver() || gameBoard_->isAnimatingForEOG()) return;
    // The end of a round is shown once, whatever settles follow.
    if (isEndShownInRound_) return;
    isEndShownInRound_ = true;
    isFirstMoveMade_ = true;
    const double delay = puzzle_->checkForPuzzleWin() ? kWonEndDelay : kLostEndDelay;
    performAfterDelay(delay, [](KivoGameDirector& scene) { scene.showGameOverPopUps(); });
}

bool KivoGameDirector::isBoardDead() const {
    return gameBoard_->noMoreZezuOfTheSameColor() || gameBoard_->noMorePositionsForConnection();
}

void KivoGameDirector::checkForNoMoreMovesAndAllZezuRemoved() {
    if (gameBoard_->zezu().empty()) {
        allZezuRemoved();
        return;
    }
    if (isBoardDead()) {
        endRoundOnDeadBoard();
        return;
    }
    if (gameBoard_->isNoPossibleMoves() && !gameMode_->gameIsWaitingToBeOver()) {
        showShufflePopUp();
        return;
    }
    const bool powerUpLeft = powerUp_ && powerUp_->quantity() != 0;
    if (gameBoard_->noMoreMoves() && !powerUpLeft) {
        noMoreMoves();
        return;
    }
    // A fixed board counts no limiter: it ends only cleared or stuck.
    if (puzzle_->puzzleType() == kFixed) return;
    if (puzzle_->limiterAmount() > 0) return;
    gameMode_->setGameIsWaitingToBeOver(true);
}

void KivoGameDirector::endRoundOnDeadBoard() {
    if (gameMode_->gameIsOver()) return;
    disableGameBoardTouches();
    if (puzzle_->checkForPuzzleWin()) {
        // A won level ends through its ordinary end: win sound, and the bonus for what is left,
        // whose limiter steps the rules then take as a round waiting to be over (no reports).
        gameMode_->setGameIsWaitingToBeOver(true);
        gameMode_->gameOver();
        return;
    }
    gameMode_->setGameIsOver(true);
}

void KivoGameDirector::allZezuRemoved() {
    if (puzzle_->puzzleType() != kFixed || !isMoveMadeInRound_) return;
    if (gameMode_->gameIsWaitingToBeOver()) return;
    gameMode_->setGameIsWaitingToBeOver(true);
}

void KivoGameDirector::noMoreMoves() { allZezuRemoved(); }

void KivoGameDirector::showShufflePopUp() {
    disableGameBoardTouches();
    disableTopHUD();
    if (isShuffleMessageShowing_) return;
    isShuffleMessageShowing_ = true;
    if (messagePopup_) messagePopup_->removeFromParent();
    messagePopup_ = PopUpLargeHeaderOnly::popUpWithTitle(plat::localized("SHUFFLE!"),
                                                         plat::localized("No More Possible Moves"));
    addChild(messagePopup_, kZPopUp);
    if (isMenuShowing_) {
        transitionOffMenu();
        // Closing the menu ends its pause, as a tap on the board would: the clock runs on, and the
        // board stays still until the shuffle step gives it back.
        gameMode_->unpauseGame();
    }
    messagePopup_->transitionOnScreenWithDelay(0.0f);
    std::weak_ptr<PopUpLargeHeaderOnly> shown = messagePopup_;
    performAfterDelay(kShuffleMessageSeconds, [shown](KivoGameDirector& scene) {
        // A tap may have shuffled already and taken this message away.
        if (shown.expired() || shown.lock() != scene.messagePopup_) return;
        scene.shuffleBoardAndHideShufflePopUp();
    });
}

void KivoGameDirector::shuffleBoardAndHideShufflePopUp() {
    if (isRoundLive()) {
        enableGameBoardTouches();
        enableTopHUD();
    }
    slideMessageOffAndRemove(messagePopup_);
    messagePopup_.reset();
    if (!isShuffleMessageShowing_) return;
    isShuffleMessageShowing_ = false;
    performAfterDelay(kShuffleDelay, [](KivoGameDirector& scene) { scene.gameBoard_->shuffleAllZezuOnBoard(); });
}

void KivoGameDirector::slideMessageOffAndRemove(const std::shared_ptr<PopUpLargeHeaderOnly>& message) {
    if (!message) return;
    message->transitionOffScreenWithDelay(0.0f);
    std::weak_ptr<PopUpLargeHeaderOnly> weakMessage = message;
    performAfterDelayInScene(kMessageRemoveDelay, [weakMessage](KivoGameDirector&) {
        if (auto gone = weakMessage.lock()) gone->removeFromParent();
    });
}

// ---- touches and the side menu --------------------------------------------------------------------

void KivoGameDirector::disableGameBoardTouches() {
    if (gameBoard_) {
        gameBoard_->setTouchesEnabled(false);
        gameBoard_->setUserInteractionEnabled(false);
    }
    setUserInteractionEnabled(true);
}

bool KivoGameDirector::mayTakeBoardTouches() const {
    return isRoundLive() && !gameMode_->gameIsPaused() && !isWaitingForCrateEffect_;
}

void KivoGameDirector::enableGameBoardTouches() {
    if (!mayTakeBoardTouches()) return;
    if (gameBoard_) {
        gameBoard_->setTouchesEnabled(true);
        gameBoard_->setUserInteractionEnabled(true);
    }
    setUserInteractionEnabled(false);
}

void KivoGameDirector::disableTopHUD() {
    setTopHUDTouchesEnabled(false);
}

void KivoGameDirector::enableTopHUD() {
    if (isWaitingForCrateEffect_) return;
    setTopHUDTouchesEnabled(true);
}

void KivoGameDirector::setTopHUDTouchesEnabled(bool enabled) {
    if (!topHUD_) return;
    for (const auto* side : {&topHUD_->menuButton(), &topHUD_->gameLimiter()}) {
        if (*side && (*side)->bgButton()) (*side)->bgButton()->setEnabled(enabled);
    }
}

bool KivoGameDirector::playerHoldsASupplyCrate() const {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    return me && me->supplyCrateQuantity() >= 1;
}

float KivoGameDirector::menuButtonWidth() const { return kTopBarHeight * (isIpad_ ? 2.0f : 1.0f); }

void KivoGameDirector::onTopBarMenuClicked() {
    if (isMenuShowing_) {
        transitionOffMenu();
        unpauseGame();
    } else {
        transitionOnMenu();
        pauseGame();
    }
}

void KivoGameDirector::transitionOnMenu() {
    tagScreen("Settings");
    isMenuShowing_ = true;
    if (gameBoard_) gameBoard_->forceTouchEnd();
    if (sideMenu_) KPTransitionHelper::transitionNodeToXPosition(*sideMenu_, sideMenu_->activePosition().x);
    const float x = std::trunc(menuButtonWidth() - contentSize().width);
    if (gameBoard_) slideHorizontallyTo(*gameBoard_, x);
    slideHorizontallyTo(*mainContentContainer_, x);
}

void KivoGameDirector::transitionOffMenu() {
    tagScreen("In Game");
    isMenuShowing_ = false;
    if (sideMenu_) KPTransitionHelper::transitionNodeToXPosition(*sideMenu_, sideMenu_->inactivePosition().x);
    if (gameBoard_) slideHorizontallyTo(*gameBoard_, 0.0f);
    slideHorizontallyTo(*mainContentContainer_, 0.0f);
}

void KivoGameDirector::pauseGame() {
    disableGameBoardTouches();
    gameMode_->pauseGame();
}

void KivoGameDirector::unpauseGame() {
    if (gameMode_->gameIsOver()) return;
    if (!gameMode_->gameIsPaused()) return;
    gameMode_->unpauseGame();
    // A round waiting to be over keeps its board still.
    if (!gameMode_->gameIsWaitingToBeOver()) enableGameBoardTouches();
}

bool KivoGameDirector::touchBegan(const fw::Touch&) { return true; }

void KivoGameDirector::touchEnded(const fw::Touch& touch) { handleTapOnScene(convertTouchToNodeSpace(touch)); }

void KivoGameDirector::handleTapOnScene(fw::Vec2 point) {
    if (isWaitingForTouchToStartRound_) {
        startFirstRound();
    } else if (isMenuShowing_) {
        if (gameBoard_ && gameBoard_->boundingBox().containsPoint(point)) {
            transitionOffMenu();
            unpauseGame();
        }
    } else if (isLivesPopUpShowing_) {
        if (isOutsideLivesPopUp(point)) hideLivesPopUp();
    } else if (isShuffleMessageShowing_) {
        shuffleBoardAndHideShufflePopUp();
    } else if (isAttemptingExit_ || isAttemptingRestart_) {
        handleTapWhileWarningShows(point);
    }
    if (isQuestPopUpShowing_) hideQuestPopUp();
}

// ---- board reports --------------------------------------------------------------------------------

void KivoGameDirector::madeAMoveInGameBoard() {
    isFirstMoveMade_ = true;
    isMoveMadeInRound_ = true;
    if (puzzle_->puzzleType() == kMoves) gameMode_->updateLimiter();
    if (powerUp_ && powerUp_->powerUpType() == kPowerUpFireFreeze) {
        if (powerUp_->quantity() < 1) {
            powerUp_.reset();
            gameBoard_->getPowerUp(nullptr);
        } else {
            powerUp_->setQuantity(powerUp_->quantity() - 1);
        }
    }
    if (puzzle_->limiterAmount() <= 0) disableTopHUD();
    refreshLimiterDisplay();
}

void KivoGameDirector::madeOneBonusMoveForEOGInGameBoard() {
    gameMode_->updateLimiter();
    refreshLimiterDisplay();
}

void KivoGameDirector::doneAnimatingSupplyCrateInGameBoard() {
    isWaitingForCrateEffect_ = false;
    // An effect that ends after the round was decided (a fire freeze running out on the last
    // move) gives nothing back: the end of the round owns the touches.
    if (!isRoundLive()) return;
    enableGameBoardTouches();
    enableTopHUD();
}

void KivoGameDirector::dotWasRemovedInGameBoard(const std::shared_ptr<Dot>& dot) {
    if (!dot) return;
    gameMode_->scoreDotThatWasRemoved(*dot);
    refreshGoalAmounts();
    refreshStarProgress();
}

void KivoGameDirector::tileWasRemovedInGameBoard(const std::shared_ptr<KivoBoardTile>& tile) {
    if (!tile) return;
    gameMode_->scoreTileThatWasRemoved(*tile);
    refreshStarProgress();
    refreshGoalAmounts();
}

void KivoGameDirector::squareWasCreatedInGameBoard(const std::shared_ptr<KivoSpecialMoveSquare>& square) {
    if (!square) return;
    gameMode_->scoreSquareThatWasCreated(*square);
    refreshStarProgress();
    GCManager::sharedManager().addPendingAchievementWithId("firstSquare");
}

void KivoGameDirector::bombWasCreatedInGameBoard(const std::shared_ptr<Dot>& bomb) {
    GCManager::sharedManager().addPendingAchievementWithId("bombSuperMove");
    if (bomb) gameMode_->scoreBombThatWasCreated(*bomb);
}

void KivoGameDirector::refreshLimiterDisplay() {
    if (topHUD_) topHUD_->updateLimiterAmount();
}

void KivoGameDirector::refreshGoalAmounts() {
    if (topHUD_) topHUD_->updateGoalAmounts();
}

void KivoGameDirector::refreshStarProgress() {
    if (bottomHUD_) bottomHUD_->updateStarProgress();
}

// ---- rules reports --------------------------------------------------------------------------------

void KivoGameDirector::gameLimiterUpdated() {
    refreshLimiterDisplay();
    if (puzzle_->limiterAmount() <= 0) disableGameBoardTouches();
}

void KivoGameDirector::gameOverWithSuccess() {
    disableGameBoardTouches();
    if (puzzle_->puzzleIndex() == 6) InstallAttributionTracker::sharedTracker().trackAction("Level 6 successfully completed");
    fw::audioEngine().playEffect("congrats.caf");
    LocalyticsEventsManager::sharedManager().setGameOverAttributesForLevelEnded();
    if (puzzle_->puzzleType() == kFixed) return;
    if (puzzle_->limiterAmount() > 0) performEOGActions();
}

void KivoGameDirector::gameOverWithFailure() {
    disableGameBoardTouches();
    reportFailureOnce();
}

void KivoGameDirector::reportFailureOnce() {
    if (isFailureReportedInRound_) return;
    isFailureReportedInRound_ = true;
    LocalyticsEventsManager::sharedManager().setGameOverAttributesForLevelEnded();
    fw::audioEngine().playEffect("cheesy.caf");
}

void KivoGameDirector::gameDidTimeUp() {
    const bool chainOpen = !gameBoard_->connections().empty();
    gameBoard_->forceTouchEnd();
    disableGameBoardTouches();
    // A chain ended now completes as a move and the board settles after it; a board at rest
    // reports nothing more, so the settle checks run here, once the time-up reports are through.
    if (chainOpen || !gameBoard_->isAtRest()) return;
    performAfterDelay(0.0, [](KivoGameDirector& scene) {
        if (scene.gameBoard_->isAtRest()) scene.gameBoardDoneAnimating();
    });
}

// ---- end of the round -----------------------------------------------------------------------------

void KivoGameDirector::performEOGActions() {
    gameBoard_->setIsAnimatingForEOG(true);
    isLevelFinished_ = true;
    disableTopHUD();
    static const char* const kPraise[] = {"BRILLIANT", "GENIUS", "ASTOUNDING", "REMARKABLE", "AWESOME"};
    const int word = plat::rand() % 5;
    if (messagePopup_) messagePopup_->removeFromParent();
    messagePopup_ = PopUpLargeHeaderOnly::popUpWithTitle(plat::localized(kPraise[word]));
    addChild(messagePopup_, kZPopUp);
    if (isMenuShowing_) transitionOffMenu();
    messagePopup_->transitionOnScreenWithDelay(0.0f);
    std::weak_ptr<PopUpLargeHeaderOnly> praise = messagePopup_;
    performAfterDelay(kPraiseSeconds, [praise](KivoGameDirector& scene) {
        if (auto shown = praise.lock()) {
            scene.slideMessageOffAndRemove(shown);
            if (scene.messagePopup_ == shown) scene.messagePopup_.reset();
        }
        if (scene.puzzle_->limiterAmount() >= 6) {
            scene.addEOGPoints();
        } else {
            scene.preformEOGBombs();
        }
    });
}

void KivoGameDirector::addEOGPoints() {
    const int n = puzzle_->limiterAmount();
    const double tick = n < 20 ? 0.1 : 0.05;
    const int ticks = n - 5;
    for (int k = 1; k <= ticks; ++k) {
        const int spread = n - 4 - k;
        performAfterDelay(tick * k, [spread](KivoGameDirector& scene) { scene.addPoints(5 + plat::rand() % spread); });
    }
    performAfterDelay(tick * ticks + kBombsAfterPointsDelay, [](KivoGameDirector& scene) { scene.preformEOGBombs(); });
}

void KivoGameDirector::addPoints(int points) {
    fw::audioEngine().playEffect(KivoPuzzleMode::kTickSound);
    gameMode_->addBonusPoints(points);
    gameMode_->updateLimiter();
    refreshLimiterDisplay();
    refreshStarProgress();
}

void KivoGameDirector::preformEOGBombs() {
    gameMode_->setScoreMultiplier(2);
    const int bombs = puzzle_->limiterAmount();
    if (bombs > 0) {
        gameBoard_->performAnimationForEOGWithNumber(bombs);
        return;
    }
    // Nothing left to drop: the board leaves its end state and the end follows its settle.
    gameBoard_->setIsAnimatingForEOG(false);
    gameBoardDoneAnimating();
}

void KivoGameDirector::showGameOverPopUps() {
    ++endSequencesShown_;
    disableTopHUD();
    hidePowerUpTutorialOverlay();
    if (puzzle_->checkForPuzzleWin()) {
        giveBackKeptPowerUps();
        const int score = puzzle_->stars() ? puzzle_->stars()->currentScore() : 0;
        const int medal = KivoPuzzlePlayerManager::sharedManager().updateMeWithCurrentScore(score, puzzle_->puzzleIndex());
        isLevelFinished_ = true;
        if (isMenuShowing_) transitionOffMenu();
        performAfterDelay(kBarsOffDelay, [](KivoGameDirector& scene) { scene.transitionOffGameBoardAndHUD(); });
        performAfterDelay(kEndCardBuildDelay,
                          [medal](KivoGameDirector& scene) { scene.addWinEndOfGamePopUpWithMedal(medal); });
        performAfterDelay(kEndCardSlideDelay, [](KivoGameDirector& scene) { scene.transitionOnGameOverPopUp(); });
        return;
    }
    if (!isBoardDead()) {
        if (isMenuShowing_) transitionOffMenu();
        showOutOfMovesOfferOrFailCard();
        return;
    }
    reportFailureOnce();
    showFailCard();
}

void KivoGameDirector::showOutOfMovesOfferOrFailCard() { offerPowerUpOnLostRound(); }

void KivoGameDirector::showFailCard() {
    giveBackKeptPowerUps();
    transitionOffGameBoardAndHUD();
    addFailEndOfGamePopUp();
    transitionOnGameOverPopUp();
}

void KivoGameDirector::addWinEndOfGamePopUpWithMedal(int medal) {
    tagScreen("EOG: Completed");
    removeEndOfGamePopUp();
    gameOverPopUp_ = PopUpGameOverWinAndFail::popUpWithPuzzle(puzzle_, medal);
    addChild(gameOverPopUp_, kZPopUp);
    std::weak_ptr<KivoGameDirector> weak = self();
    if (const auto& replay = gameOverPopUp_->replayButton()) {
        replay->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onEOGPopUpReplayTapped();
        });
    }
    if (const auto& next = gameOverPopUp_->nextButton()) {
        next->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onEOGPopUpBackTapped();
        });
    }
}

void KivoGameDirector::addFailEndOfGamePopUp() {
    tagScreen("EOG: Fail");
    checkForLifeRemoval();
    isLevelFinished_ = true;
    removeEndOfGamePopUp();
    // Built after the life was taken, so that it shows the lives left.
    gameOverPopUp_ = PopUpGameOverWinAndFail::popUpWithPuzzle(puzzle_);
    addChild(gameOverPopUp_, kZPopUp);
    std::weak_ptr<KivoGameDirector> weak = self();
    if (const auto& replay = gameOverPopUp_->replayButton()) {
        replay->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onEOGPopUpReplayTapped();
        });
    }
    if (const auto& back = gameOverPopUp_->backButton()) {
        back->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onEOGPopUpBackTapped();
        });
    }
}

void KivoGameDirector::removeEndOfGamePopUp() {
    if (!gameOverPopUp_) return;
    gameOverPopUp_->removeFromParentAndCleanup(true);
    gameOverPopUp_.reset();
}

void KivoGameDirector::checkForLifeRemoval() {
    if (puzzle_->checkForPuzzleWin() || !isFirstMoveMade_) return;
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me) return;
    me->decreaseLife();
    me->archiveMe();
}

void KivoGameDirector::transitionOnGameOverPopUp() {
    if (!gameOverPopUp_) return;
    auto& quests = KPQuestManager::sharedManager();
    quests.issueADailyQuestToPlayerMeWithForceAdd(false);
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (me && me->currentQuest()) {
        const bool completed = quests.checkForCurrentQuestCompletion();
        if (completed || me->currentQuest()->showingQuestForFirstTime()) {
            gameOverPopUp_->setButtonsEnabled(false);
            performAfterDelay(kQuestPopUpDelay,
                              [completed](KivoGameDirector& scene) { scene.showQuestPopUpWithQuestReward(completed); });
        }
    }
    gameOverPopUp_->transitionOnScreenWithDelay(0.0f);
    gameOverPopUp_->fadeInFadeOverlayWithColor(themeBackgroundColor(), 0.0f);
}

void KivoGameDirector::transitionOffGameOverPopUp() {
    if (!gameOverPopUp_) return;
    gameOverPopUp_->transitionOffScreenWithDelay(0.0f);
    gameOverPopUp_->fadeOutFadeOverlay();
}

void KivoGameDirector::showQuestPopUpWithQuestReward(bool completed) {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (!me || !me->currentQuest()) return;
    setUserInteractionEnabled(true);
    addQuestPopUp();
    isQuestPopUpShowing_ = true;
    if (completed) {
        KPQuestManager::sharedManager().rewardPlayerMeAndMarkQuestCompletion();
    } else {
        me->currentQuest()->setShowingQuestForFirstTime(false);
    }
    tagScreen("Quest Pop Up");
    questPopUp_->transitionOnScreenWithDelay(0.0f);
    questPopUp_->fadeInFadeOverlayWithColor(themeBackgroundColor(), 0.0f);
}

void KivoGameDirector::addQuestPopUp() {
    // Built before a completed quest is rewarded, so the card shows the reward it pays.
    if (questPopUp_) questPopUp_->removeFromParentAndCleanup(true);
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    questPopUp_ = PopUpQuest::popUpWithQuest(me ? me->currentQuest() : nullptr);
    addChild(questPopUp_, kZQuestPopUp);
}

void KivoGameDirector::hideQuestPopUp() {
    isQuestPopUpShowing_ = false;
    setUserInteractionEnabled(false);
    // The analytics screen only; the crash reporter keeps its value.
    LocalyticsEventsManager::sharedManager().tagScreen("Map");
    if (questPopUp_) {
        questPopUp_->transitionOffScreenWithDelay(0.0f);
        questPopUp_->fadeOutFadeOverlay();
    }
    if (gameOverPopUp_) gameOverPopUp_->setButtonsEnabled(true);
}

void KivoGameDirector::onEOGPopUpReplayTapped() {
    if (!gameOverPopUp_ || !gameOverPopUp_->isShowing()) return;
    LocalyticsEventsManager::sharedManager().setPostLevelButtonLevelEnded("Replay EOG Popup");
    transitionOffGameOverPopUp();
    performAfterDelay(kReplayDelay, [](KivoGameDirector& scene) { scene.restartRound(); });
}

void KivoGameDirector::onEOGPopUpBackTapped() {
    if (!gameOverPopUp_ || !gameOverPopUp_->isShowing()) return;
    LocalyticsEventsManager::sharedManager().setPostLevelButtonLevelEnded("Back Arrow");
    exitGame();
    transitionOffGameOverPopUp();
}

void KivoGameDirector::restartRound() {
    hidePowerUpTutorialOverlay();
    isFirstMoveMade_ = true;
    // The finished attempt is sent while the level still holds the state it ended in.
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.setPostLevelActionLevelEnded("Replay");
    analytics.tagLevelEndedEvent();

    gameMode_->resetRound();
    removeGameHUD();
    initializeGameHUD();
    // The reset's own settle reports are not the next round's.
    isBoardBuiltInRound_ = false;
    gameBoard_->reset();
    showPopUpForSOG();
    isLevelFinished_ = false;

    analytics.createLevelEndedEventForPuzzle(puzzle_);
    analytics.setPreviousScreenForLevelEnded("Same Game");
    tagScreen("In Game");
}

void KivoGameDirector::exitGame() {
    if (isLeaving()) return;
    const auto& build = exitSceneBuilder();
    if (!build) {
        plat::logError("game: no scene to leave level {} for; staying", puzzle_->puzzleIndex());
        return;
    }
    // The attempt is sent while the level still holds the state it ended in, then reset.
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.setPostLevelActionLevelEnded("Back To Map");
    analytics.tagLevelEndedEvent();
    puzzle_->resetPuzzle();
    SimpleAudioWrapper::sharedInstance().crossfadeBgTo(kMenuMusic);
    transitionOffScreenWithNewScene(build());
}

// ---- developer tools ------------------------------------------------------------------------------

void KivoGameDirector::exitGameToScene(std::shared_ptr<fw::Scene> next) {
    if (isLeaving() || !next) return;
    puzzle_->resetPuzzle();
    // An ended round stops a timed level's clock.
    if (gameMode_) gameMode_->setGameIsOver(true);
    isLevelFinished_ = true;
    transitionOffScreenWithNewScene(std::move(next));
}

void KivoGameDirector::onBuilderMenuEditPuzzleTapped() {
    const auto& build = editorSceneBuilder();
    if (!build) {
        plat::logError("game: no level editor installed; level {} stays", puzzle_->puzzleIndex());
        return;
    }
    puzzle_->resetPuzzle();
    exitGameToScene(build(puzzle_));
}

void KivoGameDirector::onBuilderMenuEmailTapped() {
    KivoPuzzlePackMailExport::exportExperimentalPack(KivoPuzzlePackFactory::sharedFactory());
}

}  // namespace zel
