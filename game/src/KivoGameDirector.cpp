/*
 * Builds and runs the gameplay scene for one level. The static factory checks the puzzle and
 * creates the scene through make_shared, and only then runs the instance setup, because that setup
 * calls self(). The setup picks the level's theme, creates the rules mode, builds the bars and
 * then the board, and either restores a round or shows the start card. Leaving goes through
 * builders held in function-local statics, which all scenes share and which are set from outside,
 * so an empty builder keeps the player in the level. The background decoration is rebuilt from the
 * current theme whenever it is set.
 */
#include "game/KivoGameDirector.h"

#include <string>
#include <utility>

#include "board/KivoGameBoardGrid.h"
#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "fw/LayerGradient.h"
#include "fw/Sprite.h"
#include "game/HUDBottomBar.h"
#include "game/HUDTopBar.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePackMailExport.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "services/CrashReporter.h"
#include "services/KPScreenTagging.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/ColorFromHex.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/KPTransitionHelper.h"
#include "ui/SimpleAudioWrapper.h"

#include "KivoGameDirectorShared.h"

namespace zel {

namespace {

// One exit builder is shared by every scene and replaced by setExitSceneBuilder; while it is
// empty, exitGame logs and stays in the level.
KivoGameDirector::ExitSceneBuilder& exitSceneBuilder() {
    static KivoGameDirector::ExitSceneBuilder builder;
    return builder;
}

// Shared editor builder; while it is empty, onBuilderMenuEditPuzzleTapped logs and leaves the
// level as it is.
KivoGameDirector::EditorSceneBuilder& editorSceneBuilder() {
    static KivoGameDirector::EditorSceneBuilder builder;
    return builder;
}

// Shared developer menu hook; onEnter runs it at most once per scene.
KivoGameDirector::DeveloperMenuAttacher& developerMenuAttacher() {
    static KivoGameDirector::DeveloperMenuAttacher attacher;
    return attacher;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------------

std::shared_ptr<KivoGameDirector> KivoGameDirector::initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle,
                                                                    bool isRestoring) {
    // A null puzzle gives nullptr without a log; a puzzle that fails KivoPuzzleCheck gives nullptr
    // with one.
    if (!puzzle) return nullptr;
    // A level that cannot be played gets no scene: its bars and board would read what it lacks.
    if (const auto problem = KivoPuzzleCheck::problemWithPuzzle(*puzzle)) {
        plat::logError("game: level {} cannot be played ({}); not started", puzzle->puzzleIndex(), *problem);
        return nullptr;
    }
    // The scene must already be owned by a shared_ptr before the instance setup runs, since that
    // setup calls self() (shared_from_this).
    auto scene = std::make_shared<KivoGameDirector>();
    // puzzle_ is set before the instance setup, which reads it on its first line.
    scene->puzzle_ = std::move(puzzle);
    scene->initWithPuzzle(isRestoring);
    return scene;
}

void KivoGameDirector::setExitSceneBuilder(ExitSceneBuilder builder) { exitSceneBuilder() = std::move(builder); }

void KivoGameDirector::setEditorSceneBuilder(EditorSceneBuilder builder) { editorSceneBuilder() = std::move(builder); }

void KivoGameDirector::setDeveloperMenuAttacher(DeveloperMenuAttacher attacher) {
    developerMenuAttacher() = std::move(attacher);
}

// The check covers a scene whose rules mode was never created.
KivoGameDirector::~KivoGameDirector() {
    if (gameMode_) gameMode_->cleanUpBeforeDeallocation();
}

// Valid only while a shared_ptr owns the scene; the factory guarantees this before any caller can
// reach the scene.
std::shared_ptr<KivoGameDirector> KivoGameDirector::self() {
    return std::static_pointer_cast<KivoGameDirector>(shared_from_this());
}

// The level's theme is switched first, so every bar, board and colour built below uses it.
void KivoGameDirector::initWithPuzzle(bool isRestoring) {
    isIpad_ = KPDeviceHelper::isiPad();
    KPThemeManager::sharedManager().switchToThemeWithPuzzleIndex(puzzle_->puzzleIndex());
    KPBaseScene::init();

    // A restored round counts as already started, so restarting or exiting it brings up the
    // lose-a-life warning instead of leaving quietly.
    isFirstMoveMade_ = isRestoring;
    gameMode_ = KivoPuzzleMode::puzzleModeWithPuzzle(puzzle_);
    gameMode_->setDelegate(self());

    // The bars are placed in this container so that opening the menu slides them together with the
    // board.
    mainContentContainer_ = fw::Node::create();
    mainContentContainer_->setContentSize(contentSize());
    addChild(mainContentContainer_, kZContent);

    // The bars must be built before the board: setBoardSizeAndPosition reads the bottom bar's real
    // height and only falls back to kBottomBarHeight when the bar is missing.
    initializeGameHUD();
    initializeGameBoard();

    LocalyticsEventsManager::sharedManager().createLevelEndedEventForPuzzle(puzzle_);
    CrashReporter::sharedReporter().setObjectValue(std::to_string(puzzle_->puzzleIndex()), "Level Number");

    // The observer holds a weak pointer, so it does not keep the scene alive, and a toggle that
    // arrives after the scene is gone does nothing.
    std::weak_ptr<KivoGameDirector> weak = self();
    colorBlindObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationColorBlindToggleSwitched, [weak](const plat::Notification&) {
            if (auto scene = weak.lock()) scene->switchColorBlindMode();
        });

    // A restored round starts at once; a new one first shows the start-of-game goals card.
    if (isRestoring) {
        startRestoredRound();
    } else {
        showPopUpForSOG();
    }
}

void KivoGameDirector::initializeGameBoard() {
    gameBoard_ = KivoGameBoardGrid::initWithPuzzleType(puzzle_->puzzleType());
    // An empty dot index list leaves the board with its own default list.
    if (!puzzle_->dotIndexList().empty()) gameBoard_->setDotIndexList(puzzle_->dotIndexList());
    setBoardSizeAndPosition();
    gameBoard_->setDelegate(self());
    addChild(gameBoard_, kZBoard);
}

void KivoGameDirector::setBoardSizeAndPosition() {
    // The board fills the gap between the bars: with a 568-high screen and bars 44 and 60 high, it
    // is 464 high and sits at y 60.
    const float scale = isIpad_ ? 2.0f : 1.0f;
    const float topHeight = kTopBarHeight * scale;
    const float bottomHeight = bottomHUD_ ? bottomHUD_->contentSize().height : kBottomBarHeight * scale;
    const fw::Size screen = contentSize();
    gameBoard_->setContentSize({screen.width, screen.height - topHeight - bottomHeight});
    gameBoard_->setPosition(0.0f, bottomHeight);
}

// ---- screen ---------------------------------------------------------------------------------------

void KivoGameDirector::onEnter() {
    // Whether music is already playing is read before the base onEnter runs: if it is, the player
    // hears a crossfade to the level track; if not, the track starts looping at kLevelMusicVolume.
    const bool musicWasPlaying = fw::audioEngine().isBackgroundMusicPlaying();
    KPBaseScene::onEnter();
    // A theme without a music file leaves the current music untouched.
    if (const auto music = KPThemeManager::sharedManager().getMusicFileNameWithPuzzleIndex(puzzle_->puzzleIndex())) {
        if (musicWasPlaying) {
            SimpleAudioWrapper::sharedInstance().crossfadeBgTo(*music);
        } else {
            fw::audioEngine().playBackgroundMusic(*music, true);
            fw::audioEngine().setBackgroundMusicVolume(kLevelMusicVolume);
        }
    }
    tagScreen("In Game");
    // The flag keeps a repeated onEnter from attaching the developer menu twice.
    if (!isDeveloperMenuAttached_ && developerMenuAttacher()) {
        isDeveloperMenuAttached_ = true;
        developerMenuAttacher()(*this);
    }
}

void KivoGameDirector::transitionOnScreen() {
    // Without a background node, only the background colour is set and nothing fades in.
    setBackground();
    if (!background()) return;
    background()->setOpacity(0.0f);
    background()->runAction(fw::FadeTo::create(kBackgroundFadeSeconds, 1.0f));
}

void KivoGameDirector::transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) {
    // beginLeaving decides whether this leave goes ahead; when it returns false, nothing moves.
    if (!beginLeaving()) return;
    transitionOffGameBoardAndHUD();
    // The finishing step holds the scene weakly, so a scene destroyed before the fade ends never
    // switches to the next scene.
    std::weak_ptr<KivoGameDirector> weak = self();
    auto finish = fw::CallFunc::create([weak, next] {
        if (auto scene = weak.lock()) scene->finishLeaving(next);
    });
    if (!background()) {
        // With nothing to fade, the switch happens at once, while the board and bars are still
        // sliding off.
        finishLeaving(next);
        return;
    }
    // Stops any fade-in still running, so it cannot fight the fade-out.
    background()->stopAllActions();
    background()->runAction(fw::Sequence::create(fw::FadeTo::create(kBackgroundFadeSeconds, 0.0f), finish));
}

void KivoGameDirector::setBackground() {
    setBackgroundColor(themeBackgroundColor());
    // The old decoration is removed first, so a repeated call (a colour-blind toggle) swaps it out
    // rather than stacking another one.
    if (backgroundDecoration_) {
        backgroundDecoration_->removeFromParent();
        backgroundDecoration_.reset();
    }
    if (!background()) return;
    const auto& manager = KPThemeManager::sharedManager();
    const auto& theme = manager.currentTheme();
    // A colour-blind theme gets the plain colour with no decoration.
    if (theme->colorBlind) return;
    const fw::Size screen = contentSize();
    // The background sprite is screen-sized, so its own space is screen space.
    if (manager.currentThemeType() == kUnderseaTheme) {
        // Standard-definition iPads get their own underwater image.
        const bool standardIpad = KPDeviceHelper::sharedHelper().isIPadSD();
        backgroundDecoration_ = fw::Sprite::create(standardIpad ? "Underwater-ipad.jpg" : "Underwater.jpg");
        backgroundDecoration_->setPosition(KPPositionHelper::getActivePosition(0, *backgroundDecoration_));
    } else if (theme->backgroundGradient) {
        const int type = manager.currentThemeType();
        // Of the gradient themes, only these two get a drawn gradient; any other keeps the plain
        // colour.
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
    // This step is reached only by the two branches that built a decoration.
    background()->addChild(backgroundDecoration_);
    setImageBackground(backgroundDecoration_);
}

// Called by the colour-blind toggle notification; the background, the board's dots and the goal
// icons are redrawn in turn.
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
    // Slides the board to minus its own width, fully off the left edge.
    if (gameBoard_) KPTransitionHelper::transitionNodeToXPosition(*gameBoard_, -gameBoard_->contentSize().width);
    if (topHUD_) topHUD_->transitionOffScreenWithDelay(0.0f);
    if (bottomHUD_) bottomHUD_->transitionOffScreenWithDelay(0.0f);
}

void KivoGameDirector::tagScreen(const std::string& name) { tagCurrentScreen(name); }

void KivoGameDirector::exitGame() {
    // A scene already leaving ignores further exit requests.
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
    // The round is released from the saved record before the puzzle is reset, so a reopened level
    // cannot restore the round that was left.
    releaseRoundFromRecordAndSave();
    puzzle_->resetPuzzle();
    SimpleAudioWrapper::sharedInstance().crossfadeBgTo(kMenuMusic);
    transitionOffScreenWithNewScene(build());
}

// ---- developer tools ------------------------------------------------------------------------------

void KivoGameDirector::exitGameToScene(std::shared_ptr<fw::Scene> next) {
    // A null target scene is ignored along with repeat calls.
    if (isLeaving() || !next) return;
    releaseRoundFromRecordAndSave();
    puzzle_->resetPuzzle();
    // An ended round stops a timed level's clock.
    if (gameMode_) gameMode_->setGameIsOver(true);
    // Marking the level finished keeps attemptToSaveLayout from saving it as an interrupted level.
    isLevelFinished_ = true;
    transitionOffScreenWithNewScene(std::move(next));
}

void KivoGameDirector::onBuilderMenuEditPuzzleTapped() {
    const auto& build = editorSceneBuilder();
    if (!build) {
        plat::logError("game: no level editor installed; level {} stays", puzzle_->puzzleIndex());
        return;
    }
    // The editor builder is handed the puzzle already reset to its starting state.
    puzzle_->resetPuzzle();
    exitGameToScene(build(puzzle_));
}

void KivoGameDirector::onBuilderMenuEmailTapped() {
    KivoPuzzlePackMailExport::exportExperimentalPack(KivoPuzzlePackFactory::sharedFactory());
}

}  // namespace zel
