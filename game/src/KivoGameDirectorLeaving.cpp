// The gameplay scene's side menu with its Restart and Exit and the leave warning before them, and
// saving the level in play as the player's interrupted level.
#include "game/KivoGameDirector.h"

#include <string>
#include <utility>

#include "board/Dot.h"
#include "board/KivoBoardTile.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/Label.h"
#include "game/HUDwithGameMenu.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "services/LocalyticsEventsManager.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPThemeManager.h"
#include "ui/PopUpMessagesWithButton.h"

namespace zel {
namespace {

constexpr const char* kEmptyCellText = "8";  // a plain tile
constexpr int kNoDot = -1;

fw::Color4F themeBackgroundColor() {
    return themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->backgroundColor);
}

LayoutCell codeText(int code) { return LayoutCell::text(std::to_string(code)); }

bool inside(const Layout& layout, int row, int col) {
    return row >= 0 && col >= 0 && static_cast<std::size_t>(row) < layout.size() &&
           static_cast<std::size_t>(col) < layout[static_cast<std::size_t>(row)].size();
}

}  // namespace

// ---- the side menu --------------------------------------------------------------------------------

void KivoGameDirector::addSideMenu() {
    std::weak_ptr<KivoGameDirector> weak = self();
    sideMenu_ = HUDwithGameMenu::inLevelMenu();
    sideMenu_->restartGameButton()->setTarget([weak](fw::Button&) {
        if (auto scene = weak.lock()) scene->onRestartGameTapped();
    });
    sideMenu_->exitGameButton()->setTarget([weak](fw::Button&) {
        if (auto scene = weak.lock()) scene->onExitGameTapped();
    });
    addChild(sideMenu_, kZSideMenu);
}

void KivoGameDirector::onRestartGameTapped() {
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    const int lives = me && me->lives() ? me->lives()->currentNumberOfLives() : 0;
    if (lives <= 1) {
        showLivesPopUp();
        transitionOffMenu();
        return;
    }
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.setPostLevelButtonLevelEnded("Replay in Menu");
    analytics.setReplayAttributesForLevelEnded();
    if (isFirstMoveMade_) {
        isAttemptingRestart_ = true;
        addWarningWithCTA(plat::localized("Restart Game"), plat::localized("You will lose a life."),
                          plat::localized("Are you sure?"));
        transitionOffMenu();
    } else {
        transitionOffMenu();
        restartRound();
    }
}

void KivoGameDirector::onExitGameTapped() {
    auto& analytics = LocalyticsEventsManager::sharedManager();
    analytics.setBackToMapAttributesForLevelEnded();
    analytics.setPostLevelButtonLevelEnded("Exit To Map in Menu");
    if (isFirstMoveMade_) {
        isAttemptingExit_ = true;
        addWarningWithCTA(plat::localized("Exit Game"), plat::localized("You will lose a life."),
                          plat::localized("Are you sure?"));
    } else {
        performAfterDelayInScene(kExitUnstartedDelay, [](KivoGameDirector& scene) { scene.exitGame(); });
    }
    // The menu paused the round; it stays paused until the warning is declined.
    transitionOffMenu();
}

// ---- the leave warning ----------------------------------------------------------------------------

void KivoGameDirector::addWarningWithCTA(const std::string& cta, const std::string& topMessage,
                                         const std::string& bottomMessage) {
    if (actionPopUp_) {
        actionPopUp_->topMessageLabel()->setString(topMessage);
        actionPopUp_->activeButton()->setTitle(KPCallToActionButton::paddedTitle(cta));
        actionPopUp_->bottomeMessageLabel()->setString(bottomMessage);
    } else {
        actionPopUp_ = PopUpMessagesWithButton::popUpWithTopMessage(topMessage, bottomMessage, cta);
        std::weak_ptr<KivoGameDirector> weak = self();
        actionPopUp_->activeButton()->setTarget([weak](fw::Button&) {
            if (auto scene = weak.lock()) scene->onActionPopUpButtonTapped();
        });
        addChild(actionPopUp_, kZPopUp);
    }
    transitionOnActionPopUp();
    disableGameBoardTouches();
    disableTopHUD();
}

void KivoGameDirector::transitionOnActionPopUp() {
    actionPopUp_->transitionOnScreenWithDelay(0.0f);
    actionPopUp_->fadeInFadeOverlayWithColor(themeBackgroundColor(), 0.0f);
}

void KivoGameDirector::transitionOffActionPopUp() {
    if (!actionPopUp_) return;
    actionPopUp_->transitionOffScreenWithDelay(0.0f);
    actionPopUp_->fadeOutFadeOverlay();
}

void KivoGameDirector::hideWarningWithCTA() {
    transitionOffActionPopUp();
    enableTopHUD();
    unpauseGame();
}

void KivoGameDirector::onActionPopUpButtonTapped() {
    if (isAttemptingExit_) {
        performAfterDelayInScene(kConfirmedLeaveDelay, [](KivoGameDirector& scene) { scene.exitGame(); });
        hideWarningWithCTA();
        takeLifeForLeaving();
    } else if (isAttemptingRestart_) {
        performAfterDelay(kConfirmedLeaveDelay, [](KivoGameDirector& scene) { scene.restartRound(); });
        transitionOffActionPopUp();
        takeLifeForLeaving();
    }
    isAttemptingExit_ = false;
    isAttemptingRestart_ = false;
}

void KivoGameDirector::takeLifeForLeaving() {
    // A round held in the record (a crate or a paid power-up in it) goes with the life's save: a
    // kill before the leave restores neither the round left nor a second life's worth of it.
    const bool released = releaseRoundFromRecord();
    if (!checkForLifeRemoval() && released) KivoPuzzlePlayerManager::sharedManager().playerMe()->archiveMe();
}

void KivoGameDirector::handleTapWhileWarningShows(fw::Vec2 point) {
    if (actionPopUp_) {
        // The card's children lie around its position, its visual centre.
        const fw::Size size = actionPopUp_->contentSize() * actionPopUp_->scale();
        const fw::Vec2 at = actionPopUp_->position();
        const fw::Rect card{{at.x - size.width / 2.0f, at.y - size.height / 2.0f}, size};
        if (card.containsPoint(point)) return;
    }
    isAttemptingExit_ = false;
    isAttemptingRestart_ = false;
    hideWarningWithCTA();
}

// ---- the interrupted level ------------------------------------------------------------------------

void KivoGameDirector::attemptToSaveLayout() {
    // A finished level is not resumed.
    if (isLevelFinished_) return;
    // Before its board is laid a level has nothing to resume: it starts again from the map.
    if (!isBoardBuiltInRound_ || !puzzle_->dotLayout()) {
        plat::logInfo("game: level {} has no board yet; not saved as interrupted", puzzle_->puzzleIndex());
        return;
    }
    // Every cell holds the live dot standing there, or none: on a fixed board a cleared cell stays
    // cleared when the level is resumed.
    Layout dots = *puzzle_->dotLayout();
    for (auto& row : dots) {
        for (auto& cell : row) cell = LayoutCell(kNoDot);
    }
    for (const auto& dot : gameBoard_->zezu()) {
        if (!inside(dots, dot->idealRow(), dot->idealCol())) {
            plat::logWarning("game: dot at row {}, column {} lies outside the level's layout; not saved",
                             dot->idealRow(), dot->idealCol());
            continue;
        }
        dots[static_cast<std::size_t>(dot->idealRow())][static_cast<std::size_t>(dot->idealCol())] =
            codeText(dot->classIndex());
    }
    // Tiles: a layout of the board's size, plain everywhere but where a tile stands. A level
    // without tiles keeps an empty tile layout.
    Layout tiles;
    const auto& levelTiles = puzzle_->tileLayout();
    if (levelTiles && !levelTiles->empty()) {
        for (const auto& row : dots) tiles.emplace_back(row.size(), LayoutCell::text(kEmptyCellText));
        for (const auto& tile : gameBoard_->tiles()) {
            if (!inside(tiles, tile->row(), tile->col())) {
                plat::logWarning("game: tile at row {}, column {} lies outside the level's layout; not saved",
                                 tile->row(), tile->col());
                continue;
            }
            tiles[static_cast<std::size_t>(tile->row())][static_cast<std::size_t>(tile->col())] =
                codeText(tile->classIndex());
        }
    }
    puzzle_->setDotLayout(makeLayout(std::move(dots)));
    puzzle_->setTileLayout(makeLayout(std::move(tiles)));
    const auto& me = KivoPuzzlePlayerManager::sharedManager().playerMe();
    if (me) me->setCurrentPuzzle(puzzle_);
    keepPowerUpWaitingOnBoard();
}

// ---- analytics ------------------------------------------------------------------------------------

std::string KivoGameDirector::getCurrentScreen() const {
    // The offer and the end card stay built after they slide off (until replaced or the scene
    // ends), so once a level has ended here its end names hold, through a replayed round too.
    if (callItQuitsAndPowerUpsPopUp_) {
        switch (puzzle_->puzzleType()) {
            case kMoves:
                return "EOG: Fail: Moves";
            case kTimed:
                return "EOG: Fail: Time";
            default:
                return "In Game";
        }
    }
    if (gameOverPopUp_) return "EOG: Completed";
    return isMenuShowing_ ? "Settings" : "In Game";
}

}  // namespace zel
