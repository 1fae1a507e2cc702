#pragma once
// The scene that plays one level. It owns the level played (the registry's own KivoPuzzle, or the
// restored one), the rules of the run (KivoPuzzleMode), the board (KivoGameBoardGrid), the bars and
// the pop-ups of the level. It builds the board when the round starts, hands every board event to
// the rules and the bars, and after every settle of the board decides whether the board must be
// shuffled or the round is over.
//
// The flow of a level (seconds after the tap that closes the start pop-up):
//   start pop-up up (0.25 s after entering) -> tap -> board built (0.5) -> round started (0.8)
//   -> moves, settles -> waiting to be over -> over at the next settle -> end of the level.
// A restored level skips the start pop-up: board built 0.5 s, round started 0.65 s after entering.
//
// Every delayed step is a delayed call on the main run loop that holds the scene weakly and does
// nothing once the scene is gone or leaving. A step of a round also does nothing once its round
// was replaced (a restart or a replay begins a new round): each round has a serial, and the step
// carries the serial it was scheduled in. Within its round each step checks the state it needs,
// since none is cancelled when the flow changes (a tap that shuffles early leaves the timed
// shuffle step to find its message gone).
//
// Touches: while the board takes touches the scene does not, and the other way round; the scene
// then routes taps (start the round, close the side menu, shuffle at once). The round set over
// turns board touches off for good (until a new round).
//
// The end of a level: a won round plays its praise word and bonus, is recorded for the player
// and shows the win card; a lost one shows the fail card (one life fewer). From the card, Replay
// plays the level again in this scene and Back leaves through the loading scene to the map. The
// attempt's "Level Ended" record is sent on either, while the level still holds its end state.
//
// Z-orders: board 1, side menu 9, content container 98 (top bar 50, bottom bar 40 inside it),
// pop-ups and messages 1000, the quest pop-up 2000.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "board/KivoGameBoardDelegate.h"
#include "game/KivoPuzzleMode.h"
#include "game/KivoPuzzleModeDelegate.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePowerUpsManager.h"
#include "platform/ObserverToken.h"
#include "services/KPPurchaseLoadingOverlayDelegate.h"
#include "ui/KPBaseScene.h"

namespace fw {
class Node;
class Sprite;
class Touch;
}  // namespace fw

namespace zel {

class HUDBottomBar;
class HUDTopBar;
class HUDwithGameMenu;
class KivoGameBoardGrid;
class KivoPuzzle;
class KivoPuzzlePowerUp;
class KivoPuzzlePowerUpTutorialOverlay;
class KPPowerUpSpinner;
class KPPurchaseButton;
class KPPurchaseItem;
class KPPurchaseLoadingOverlay;
class PopUpCallItQuitsAndPowerUps;
class PopUpGameOverWinAndFail;
class PopUpGameStartGoals;
class PopUpQuest;
class PopUpRefillLives;
class PopUpLargeHeaderOnly;
class PopUpMessagesWithButton;

class KivoGameDirector : public KPBaseScene,
                         public KivoGameBoardDelegate,
                         public KivoPuzzleModeDelegate,
                         public KPPurchaseLoadingOverlayDelegate {
public:
    // Seconds.
    static constexpr double kSlideInDelay = 0.25;
    static constexpr double kBuildBoardDelay = 0.5;
    static constexpr double kStartRoundDelay = 0.8;
    static constexpr double kRestoredStartRoundDelay = 0.65;
    static constexpr double kFreshBoardCheckDelay = 0.5;
    static constexpr double kShuffleMessageSeconds = 1.5;
    static constexpr double kShuffleDelay = 0.4;
    static constexpr double kMessageRemoveDelay = 0.8;
    static constexpr double kStartPopUpExitSeconds = 0.65;
    static constexpr double kBackgroundFadeSeconds = 0.2;
    static constexpr double kWonEndDelay = 1.0;
    static constexpr double kLostEndDelay = 0.25;
    static constexpr double kBarsOffDelay = 0.5;
    static constexpr double kPraiseSeconds = 1.5;
    static constexpr double kBombsAfterPointsDelay = 0.5;
    static constexpr double kEndCardBuildDelay = 0.5;
    static constexpr double kEndCardSlideDelay = 0.55;
    static constexpr double kQuestPopUpDelay = 1.85;
    static constexpr double kReplayDelay = 0.15;
    static constexpr const char* kMenuMusic = "Music_Theme.mp3";

    static constexpr int kZBoard = 1;
    static constexpr int kZSideMenu = 9;
    static constexpr int kZContent = 98;
    static constexpr int kZTopBar = 50;
    static constexpr int kZBottomBar = 40;
    static constexpr int kZPopUp = 1000;
    static constexpr int kZQuestPopUp = 2000;

    // Points: the heights of the top and bottom bars (doubled on an iPad); the board fills the
    // screen between them (the bottom bar's own height once it is built).
    static constexpr float kTopBarHeight = 50.0f;
    static constexpr float kBottomBarHeight = 28.0f;

    // With `isRestoring` the level was interrupted and saved: no start pop-up, and it counts as
    // started from the outset. None (one log line) for a level that fails the level check
    // (model/KivoPuzzleCheck.h): no scene is built on it.
    static std::shared_ptr<KivoGameDirector> initWithPuzzle(std::shared_ptr<KivoPuzzle> puzzle, bool isRestoring);
    ~KivoGameDirector() override;

    // The scene a level is left for (the loading scene on its way to the map), installed by the
    // program: the map lives in a layer above this one. None installed: leaving is logged and the
    // level stays.
    using ExitSceneBuilder = std::function<std::shared_ptr<fw::Scene>()>;
    static void setExitSceneBuilder(ExitSceneBuilder builder);

    // ---- developer tools (reachable only with the developer switch, plat::isDeveloperMode) ---------
    // The level editor on a level, installed by the program (the editor lives above this layer).
    using EditorSceneBuilder = std::function<std::shared_ptr<fw::Scene>(std::shared_ptr<KivoPuzzle>)>;
    static void setEditorSceneBuilder(EditorSceneBuilder builder);
    // What adds the developer menu to a gameplay scene when it first enters; none installed, none shows.
    using DeveloperMenuAttacher = std::function<void(KivoGameDirector&)>;
    static void setDeveloperMenuAttacher(DeveloperMenuAttacher attacher);
    // Resets the level, stops its clock, ends the run, and leaves (board and bars slide off) for the scene.
    void exitGameToScene(std::shared_ptr<fw::Scene> next);
    // "Edit Puzzle": the level reset, then left for the editor on that same level object.
    void onBuilderMenuEditPuzzleTapped();
    // "Email Puzzles": the experimental pack's export (KivoPuzzlePackMailExport).
    void onBuilderMenuEmailTapped();

    // ---- screen -------------------------------------------------------------------------------
    // The base entry (background fade-in), the world's music, the screen tagged "In Game".
    void onEnter() override;
    void transitionOnScreen() override;
    // Slides the board and bars off, fades the background out over 0.2 s, then replaces the scene.
    void transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) override;
    // The theme's colour, and the undersea picture or the gradient of the last two worlds unless
    // colour-blind mode is on.
    void setBackground();
    void switchColorBlindMode();
    void transitionOnGameBoardAndHUD();
    void transitionOffGameBoardAndHUD();
    // The analytics screen and the crash reporter's "Current Screen" become the name.
    static void tagScreen(const std::string& name);

    // ---- start of a round ---------------------------------------------------------------------
    void showPopUpForSOG();
    // The tap that closes the start pop-up: board 0.5 s later, round 0.8 s later.
    void startFirstRound();
    // The start pop-up's supply-crate button.
    void startRoundWithPowerUp(const std::shared_ptr<fw::Node>& button);
    void startRestoredRound();
    void makePuzzleBoard();

    // ---- after every settle -------------------------------------------------------------------
    void checkForNoMoreMovesAndAllZezuRemoved();
    void allZezuRemoved();
    void noMoreMoves();
    void showShufflePopUp();
    // The shuffle step of the message `message` (the timed one, or a tap's).
    void shuffleBoardAndHideShufflePopUp();

    // ---- touches and the side menu ------------------------------------------------------------
    void disableGameBoardTouches();
    // Gives the board its touches back, only to a round that may take them (mayTakeBoardTouches).
    void enableGameBoardTouches();
    void disableTopHUD();
    void setTopHUDTouchesEnabled(bool enabled);
    bool playerHoldsASupplyCrate() const;
    // The top bar's buttons back, except while a crate start waits for its prize's effect.
    void enableTopHUD();
    void onTopBarMenuClicked();
    void transitionOnMenu();
    void transitionOffMenu();
    void pauseGame();
    void unpauseGame();
    bool touchBegan(const fw::Touch& touch) override;
    void touchEnded(const fw::Touch& touch) override;
    // A tap on the scene at a point in scene space (the scene takes taps only while the board does not).
    void handleTapOnScene(fw::Vec2 point);

    // ---- leaving, restarting, saving (KivoGameDirectorLeaving.cpp) -----------------------------
    // Seconds: Exit before the level counts as started leaves this much later; a confirmed
    // warning restarts or leaves this much later.
    static constexpr double kExitUnstartedDelay = 0.55;
    static constexpr double kConfirmedLeaveDelay = 0.15;
    // Writes the board's zezu and tiles into the level's current layouts (decimal texts where a
    // piece stands) and makes the level the player's interrupted level; the caller saves the
    // player. Nothing during the end of a level, nor before the board is built.
    void attemptToSaveLayout();
    // The side menu's Restart and Exit: at once before the level counts as started, otherwise
    // after the leave warning, which costs a life when confirmed.
    void onRestartGameTapped();
    void onExitGameTapped();
    // Shows the leave warning (made once, its texts replaced later) and stops board and top-bar taps.
    void addWarningWithCTA(const std::string& cta, const std::string& topMessage, const std::string& bottomMessage);
    void transitionOnActionPopUp();
    void transitionOffActionPopUp();
    // Slides the warning off, gives the top bar back and resumes the round.
    void hideWarningWithCTA();
    void onActionPopUpButtonTapped();
    // The analytics screen name of what the player sees now.
    std::string getCurrentScreen() const;
    bool isAttemptingExit() const { return isAttemptingExit_; }
    bool isAttemptingRestart() const { return isAttemptingRestart_; }
    const std::shared_ptr<PopUpMessagesWithButton>& actionPopUp() const { return actionPopUp_; }

    // ---- end of the round ---------------------------------------------------------------------
    void performEOGActions();
    void addEOGPoints();
    void addPoints(int points);
    void preformEOGBombs();
    // Decides the end once the board rests: the win recorded and its card, or a loss.
    void showGameOverPopUps();
    // A loss with a live board: the out-of-moves offer (or the fail card when nothing is offered).
    void showOutOfMovesOfferOrFailCard();
    // The fail card at once: board and bars off, one life fewer, the card in.
    void showFailCard();
    void addWinEndOfGamePopUpWithMedal(int medal);
    void addFailEndOfGamePopUp();
    void removeEndOfGamePopUp();
    // A lost level that counts as started costs a life (saved); true when it saved.
    bool checkForLifeRemoval();
    // A confirmed Exit or Restart: the life it costs, saved together with the round's release.
    void takeLifeForLeaving();
    void transitionOnGameOverPopUp();
    void transitionOffGameOverPopUp();
    void showQuestPopUpWithQuestReward(bool completed);
    void addQuestPopUp();
    void hideQuestPopUp();
    void onEOGPopUpReplayTapped();
    void onEOGPopUpBackTapped();
    // The level again from its start card, in this scene.
    void restartRound();
    // Sends the attempt's record, resets the level and leaves for the map.
    void exitGame();

    // ---- KivoGameBoardDelegate ----------------------------------------------------------------
    void madeAMoveInGameBoard() override;
    void usedPowerUpInGameBoard() override;
    void madeOneBonusMoveForEOGInGameBoard() override;
    void doneAnimatingSupplyCrateInGameBoard() override;
    void gameBoardDoneAnimating() override;
    void dotWasRemovedInGameBoard(const std::shared_ptr<Dot>& dot) override;
    void tileWasRemovedInGameBoard(const std::shared_ptr<KivoBoardTile>& tile) override;
    void squareWasCreatedInGameBoard(const std::shared_ptr<KivoSpecialMoveSquare>& square) override;
    void bombWasCreatedInGameBoard(const std::shared_ptr<Dot>& bomb) override;

    // ---- KivoPuzzleModeDelegate ---------------------------------------------------------------
    void gameLimiterUpdated() override;
    void gameOverWithSuccess() override;
    void gameOverWithFailure() override;
    void gameDidTimeUp() override;

    // ---- supply crates and purchases (KivoGameDirectorPurchases.cpp) ---------------------------
    // Points below the screen centre where the crate wheel appears (doubled on an iPad).
    static constexpr float kSpinnerDrop = 55.0f;
    // A crate is spent on its round as a paid power-up is (see keepPaidPowerUp): the wheel draws
    // its prize when it is made, at the tap, and one save takes the crate off the count and records
    // the level as the interrupted one with the prize in force and still to go onto its board. The
    // level stays in the record, saved at every settle, until its round ends in play; restored
    // before the prize's effect acted, the board laid from the save gets the prize (a fire freeze
    // with the moves it has left), so the crate acts once; gone unplayed, it is given back.
    // The crate wheel stopped on `powerUp`: it goes to the board, the round starts 0.8 s later.
    void getSupplyCrate(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp);
    // Buys a crate pack through the purchase overlay; on success the player gets its crates, then
    // `success` runs (when given). A failed or cancelled purchase changes nothing.
    void purchaseSupplyCrates(const std::shared_ptr<KPPurchaseItem>& item, std::function<void()> success);
    // A paid power-up is kept in the player's record with this level until it is on the board:
    // the store's grant saves the level as the interrupted one with the power-up (the scene gone,
    // it is given back as a supply crate) and Let's Play takes it from the record onto the board.
    // A level restored with power-ups kept ends its round where it was saved, at the offer, and
    // goes on with them in place of the offer (true when there were any). Each reaches the board
    // once: the same save that takes it off the kept list records the level with it in force
    // (the limiter it gave, or waiting on the board), and the level stays the interrupted one,
    // saved again at every settle of the live round, until the round ends in play (won, lost for
    // good, left or played again), which releases it; power-ups still kept then are given back.
    static void keepPaidPowerUp(const std::weak_ptr<KivoGameDirector>& scene, int powerUpType);
    void putPaidPowerUpOnBoard(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp);
    bool putKeptPowerUpsOnBoard();
    // The power-up in force whose board part has not acted yet is part of the round a save keeps:
    // one that waits on the board for its tap (bomb, expander, the bomb of moves and bomb), or whose
    // effect is still to come (the extinguisher and the ice pick of a bundle act a moment after
    // they are given, after the save that put them in force). The save records it with the level,
    // and the restored level takes it from the record at its start and puts it back once its
    // board is laid, its board part only (a bundle's moves are in the saved limiter already), so
    // the effect lands on the saved board once. Used, landed, or gone with its round, it is not
    // recorded; free or paid as it was given. A paid effect that lands is saved with the board it
    // leaves at the next rest, also when the round ended with it (a stuck board at the offer).
    void keepPowerUpWaitingOnBoard();
    // What of the power-up in force a save of the live round keeps for the board (none: nothing).
    std::optional<KivoPuzzlePlayerMe::PowerUpOnBoard> powerUpOnBoardToKeep(bool effectKept, bool freezeHolds) const;
    void takePowerUpOnBoardFromRecord();
    void putPowerUpBackOnBoard();
    bool isPowerUpWaitingForTap() const;
    bool isPowerUpEffectToCome() const;
    // KPPurchaseLoadingOverlayDelegate: the overlay goes into the scene at z 1000 (blocking what is
    // under it), and out again, kept for the next purchase.
    void purchaseOverlayShown() override;
    void purchaseOverlayHidden() override;
    // The out-of-lives pop-up (the side menu's Restart with one life or none): the free refill
    // while it is not spent, else the lives bought through the purchase overlay; either restarts
    // the level. Closing it without buying gives the board back and unpauses the round.
    void showLivesPopUp();
    void hideLivesPopUp();
    void purchaseLives();
    bool isLivesPopUpShowing() const { return isLivesPopUpShowing_; }
    const std::shared_ptr<PopUpRefillLives>& livesPopUp() const { return livesPopUp_; }
    const std::shared_ptr<KPPowerUpSpinner>& powerUpSpinner() const { return powerUpSpinner_; }
    const std::shared_ptr<KPPurchaseLoadingOverlay>& purchaseOverlay() const { return purchaseOverlay_; }

    // ---- the out-of-moves offer (KivoGameDirectorOffer.cpp) -----------------------------------
    // Seconds after the end of a lost round was decided: the card is built, then slides on.
    static constexpr double kOfferDelay = 0.5;
    static constexpr double kOfferSlideDelay = 0.55;
    // A lost round on a live board: the offer card 0.5 s later, sliding on at 0.55 s; with nothing
    // to offer, the level ends as lost at once.
    void offerPowerUpOnLostRound();
    // The power-up the offer shows for this level and board (empty: no offer, on a fixed board).
    PowerUpList getAvailablePowerUps() const;
    // A fresh offer card at z 1000 with its buttons wired ("EOG: PowerUps: Moves" / "Time").
    void addPowerUpsPopUp();
    void transitionOnPowerUpsPopUp();
    void transitionOffPowerUpsPopUp();
    // Free the first time, otherwise bought through the purchase overlay. The offer takes one
    // answer: after the first (a power-up taken, a purchase begun, "Call It Quits") its buttons do
    // nothing, until a purchase that fails or is cancelled opens it again.
    void onPowerUpButtonTapped(KPPurchaseButton& button);
    void purchasePowerUp(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp);
    // The round leaves its end and goes on with the power-up's grant. Its spent flag is the
    // caller's to write, after the save that holds the round.
    void getEOGPowerUp(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp);
    // The free first take: granted, and held in the record as a paid power-up's round is (see
    // keepPaidPowerUp), never given back as bought. The record's write comes before the spent
    // flag's, and a record read with the take in force sets the flag again.
    void takeFreePowerUp(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp);
    // A bomb in force (bomb placer, moves and bomb) brings its explanation over the board and,
    // 0.3 s later, the top bar's bomb button.
    void showBombExplanation();
    // "Call It Quits": the offer goes and the level ends as lost.
    void onPowerUpGameEndButtonTapped();
    // The bomb explanation over the board (bomb placer, moves and bomb); hiding fades it out.
    void showPowerUpTutorialOverlay();
    void hidePowerUpTutorialOverlay();
    const std::shared_ptr<PopUpCallItQuitsAndPowerUps>& callItQuitsAndPowerUpsPopUp() const {
        return callItQuitsAndPowerUpsPopUp_;
    }
    const std::shared_ptr<KivoPuzzlePowerUpTutorialOverlay>& powerUpTutorialOverlay() const {
        return powerUpTutorialOverlay_;
    }

    // ---- fields -------------------------------------------------------------------------------
    const std::shared_ptr<KivoPuzzle>& puzzle() const { return puzzle_; }
    const std::shared_ptr<KivoPuzzleMode>& gameMode() const { return gameMode_; }
    const std::shared_ptr<KivoGameBoardGrid>& gameBoard() const { return gameBoard_; }
    bool isWaitingForTouchToStartRound() const { return isWaitingForTouchToStartRound_; }
    void setIsWaitingForTouchToStartRound(bool waiting) { isWaitingForTouchToStartRound_ = waiting; }
    bool isCratePurchaseShowing() const { return isCratePurchaseShowing_; }
    const std::shared_ptr<KivoPuzzlePowerUp>& powerUp() const { return powerUp_; }
    void setPowerUp(std::shared_ptr<KivoPuzzlePowerUp> powerUp) { powerUp_ = std::move(powerUp); }
    bool isIpad() const { return isIpad_; }
    bool isFirstMoveMade() const { return isFirstMoveMade_; }
    bool isLevelFinished() const { return isLevelFinished_; }
    bool isMenuShowing() const { return isMenuShowing_; }
    bool isShuffleMessageShowing() const { return isShuffleMessageShowing_; }
    const std::shared_ptr<fw::Node>& mainContentContainer() const { return mainContentContainer_; }
    const std::shared_ptr<HUDTopBar>& topHUD() const { return topHUD_; }
    const std::shared_ptr<HUDBottomBar>& bottomHUD() const { return bottomHUD_; }
    const std::shared_ptr<HUDwithGameMenu>& sideMenu() const { return sideMenu_; }
    const std::shared_ptr<PopUpLargeHeaderOnly>& messagePopup() const { return messagePopup_; }
    const std::shared_ptr<PopUpGameStartGoals>& startOfGameGoalPopUp() const { return startOfGameGoalPopUp_; }
    const std::shared_ptr<PopUpGameOverWinAndFail>& gameOverPopUp() const { return gameOverPopUp_; }
    bool isQuestPopUpShowing() const { return isQuestPopUpShowing_; }
    // The last quest card shown; kept after it slides off until the next one replaces it.
    const std::shared_ptr<PopUpQuest>& questPopUp() const { return questPopUp_; }
    // How many times the end of a round was shown in this scene (once per round).
    int endSequencesShown() const { return endSequencesShown_; }

    KivoGameDirector() = default;

private:
    void initWithPuzzle(bool isRestoring);
    // The round in the record (see keepPaidPowerUp), on a paid power-up or a free first take:
    // saved with the power-up in force in one write, saved again at each settle while live,
    // released when the round ends in play.
    void saveRoundWithPowerUpInForce(int powerUpType);
    bool isRoundHeldInRecord() const;
    void saveRoundHeldInRecord();
    // In memory: the caller's save (the win, the life taken) writes it with the round's end.
    bool releaseRoundFromRecord();
    void releaseRoundFromRecordAndSave();
    void initializeGameHUD();
    void removeGameHUD();
    void initializeGameBoard();
    void setBoardSizeAndPosition();
    void transitionOnStartOfGameGoalPopUp();
    void transitionOffStartOfGameGoalPopUp();
    // Runs `step` on this scene `seconds` from now, unless the scene is gone or leaving by then, or
    // the round it was scheduled in was replaced by a new one.
    void performAfterDelay(double seconds, std::function<void(KivoGameDirector&)> step);
    // The same for a step that belongs to the scene rather than to a round (removing a message
    // that slid off, leaving the level): only a scene gone or leaving skips it.
    void performAfterDelayInScene(double seconds, std::function<void(KivoGameDirector&)> step);
    // A new round: a fresh serial and the per-round flags cleared, so that no step of the round
    // before acts on this one.
    void beginRound();
    bool isRoundCurrent(unsigned serial) const { return serial == roundSerial_; }
    std::shared_ptr<KivoGameDirector> self();
    // The round is playing or paused: neither waiting to be over nor over.
    bool isRoundLive() const;
    // A live round, not paused, whose crate start (if any) has seen its prize's effect end.
    bool mayTakeBoardTouches() const;
    // A dead board: no two zezu of one colour, or none that can be joined.
    bool isBoardDead() const;
    // A dead board ends the round: a won level through its ordinary end, a lost one at once.
    void endRoundOnDeadBoard();
    void slideMessageOffAndRemove(const std::shared_ptr<PopUpLargeHeaderOnly>& message);
    void refreshLimiterDisplay();
    void refreshGoalAmounts();
    void refreshStarProgress();
    // The fail report of a round (its record and the fail sound), once per round.
    void reportFailureOnce();
    float menuButtonWidth() const;
    // The in-level side menu, its buttons wired to Restart and Exit.
    void addSideMenu();
    // A tap on the scene while the leave warning is up: outside it, the warning is declined.
    void handleTapWhileWarningShows(fw::Vec2 point);

    std::shared_ptr<KivoPuzzlePowerUp> powerUp_;
    bool isIpad_ = false;
    bool isFirstMoveMade_ = false;
    bool isLevelFinished_ = false;
    bool isDeveloperMenuAttached_ = false;
    bool isAttemptingExit_ = false;
    bool isAttemptingRestart_ = false;
    bool isMenuShowing_ = false;
    bool isShuffleMessageShowing_ = false;
    bool isLivesPopUpShowing_ = false;
    bool isQuestPopUpShowing_ = false;
    std::shared_ptr<fw::Node> mainContentContainer_;
    std::shared_ptr<HUDTopBar> topHUD_;
    std::shared_ptr<HUDBottomBar> bottomHUD_;
    std::shared_ptr<HUDwithGameMenu> sideMenu_;
    std::shared_ptr<PopUpLargeHeaderOnly> messagePopup_;
    std::shared_ptr<PopUpMessagesWithButton> actionPopUp_;
    std::shared_ptr<PopUpGameStartGoals> startOfGameGoalPopUp_;
    std::shared_ptr<PopUpGameOverWinAndFail> gameOverPopUp_;
    std::shared_ptr<PopUpQuest> questPopUp_;
    bool isCratePurchaseShowing_ = false;
    bool isWaitingForTouchToStartRound_ = false;
    std::shared_ptr<KivoPuzzle> puzzle_;
    std::shared_ptr<KivoPuzzleMode> gameMode_;
    std::shared_ptr<KivoGameBoardGrid> gameBoard_;

    // Bumped by beginRound() alone: a delayed step of an older round finds it changed.
    unsigned roundSerial_ = 0;
    // The board of this round was laid: settles reported before (by the reset of a replay) are
    // not this round's.
    bool isBoardBuiltInRound_ = false;
    // A move was made since the round began: before it, a fixed board counts as cleared or stuck
    // only at rest.
    bool isMoveMadeInRound_ = false;
    // The end of this round was shown, or its failure was reported (each once per round).
    bool isEndShownInRound_ = false;
    bool isFailureReportedInRound_ = false;
    // A crate start waits for its prize's effect to end: until then nothing but that end gives
    // touches back (a shuffle of a stuck board comes in the middle of the wheel).
    bool isWaitingForCrateEffect_ = false;
    // The held power-up's effect was still to come at the last save: the board it leaves is saved
    // at the first rest after it lands.
    bool isHeldEffectUnsaved_ = false;
    // The prize of the crate opened at this round's start while the wheel still spins: in the
    // record as still to go onto the board, so every save before it lands keeps it so.
    std::shared_ptr<KivoPuzzlePowerUp> cratePrizeToCome_;
    int endSequencesShown_ = 0;
    std::shared_ptr<fw::Sprite> backgroundDecoration_;
    plat::ObserverToken colorBlindObserver_;

    // Supply crates and purchases.
    KPPurchaseLoadingOverlay& purchaseOverlayMadeOnce();
    std::shared_ptr<KPPowerUpSpinner> powerUpSpinner_;
    std::shared_ptr<KPPurchaseLoadingOverlay> purchaseOverlay_;
    // The power-up in force was paid for (given back when its level can no longer be played; a
    // free take is free again then).
    bool isPowerUpInForcePaid_ = false;
    // Taken from the record by a restored level, waiting for its board to be laid.
    std::optional<KivoPuzzlePlayerMe::PowerUpOnBoard> powerUpToPutBackOnBoard_;
    void addOutOfLivesPopUp();
    // The pop-up goes, the board and top bar take touches again.
    void closeLivesPopUp();
    bool isOutsideLivesPopUp(fw::Vec2 point) const;
    std::shared_ptr<PopUpRefillLives> livesPopUp_;

    // The out-of-moves offer.
    void setLimiter(int amount);
    void purchaseOverlayTouchesOfOffer(bool enabled);
    // The dot the bomb explanation names: row 3, column 3, else the touchable plain dot nearest the
    // board's middle; none when the board has no such dot.
    std::shared_ptr<Dot> dotForTheBombExplanation() const;
    // The offer declined: the level ends as lost (the fail card).
    void declinePowerUpOffer();
    // Where the offer's answer stands: no offer waiting, the offer waiting for its answer, or its
    // power-up being bought (a failed or cancelled purchase opens the offer again).
    enum class OfferState { None, Open, Buying };
    // The offer's answer taken: further taps on its buttons do nothing.
    void closeOffer();
    OfferState offerState_ = OfferState::None;
    std::shared_ptr<PopUpCallItQuitsAndPowerUps> callItQuitsAndPowerUpsPopUp_;
    std::shared_ptr<KivoPuzzlePowerUpTutorialOverlay> powerUpTutorialOverlay_;
};

}  // namespace zel
