#pragma once
// The scene that plays one tutorial pack page by page, then hands over to the scene it was given:
// the level's gameplay scene when the pack plays before a level, the way back to the map when the
// player picked the pack in the side menu.
//
// A page runs from startTutorial to tutorialIsOver. Text pages show their text; board pages make a
// tiny fixed board the player clears, with scripted events (text changes, a helping dot, columns
// topped up, the board rebuilt); quest pages show the daily-quest pop-up. A page ends when its
// board is empty after a move (0.5 s later), by the Bomb and Quests rules, when its timer fires
// with no events left, or on a tap on the scene (text and quest pages: the board covers the whole
// screen and takes the touches on board pages).
//
// The pack is the registry's and is only read: the scene keeps its own page and event position.
// Every delayed step holds the scene weakly, does nothing once the scene leaves, and a page end
// scheduled for one page never ends a later one.
//
// Z-orders: board 1, text 100, pop-up 100, spinner 1000, the cream entry and exit layers 10000.
#include <functional>
#include <memory>
#include <string>

#include "board/KivoGameBoardDelegate.h"
#include "ui/KPBaseScene.h"

namespace fw {
class Label;
class LayerColor;
class Node;
class Touch;
}  // namespace fw

namespace plat {
class Timer;
}

namespace zel {

class KPPowerUpSpinner;
class KivoGameBoardGrid;
class KivoGameDirector;
class KivoPuzzlePowerUp;
class KivoTutorial;
class KivoTutorialPack;
class PopUp;

class KivoTutorialDirector : public KPBaseScene, public KivoGameBoardDelegate {
public:
    using SceneBuilder = std::function<std::shared_ptr<fw::Scene>()>;

    static constexpr const char* kScreenName = "In Tutorial";
    static constexpr const char* kTextFont = "GothamBook";
    static constexpr unsigned kLayerColour = 0xFEF2DC;

    // Seconds.
    static constexpr double kEntryFadeSeconds = 0.5;
    static constexpr double kEntryEaseRate = 3.0;
    static constexpr double kExitFadeSeconds = 0.2;
    static constexpr double kTextFadeSeconds = 0.3;
    static constexpr double kPageEndDelay = 0.5;
    static constexpr double kBombPageEndDelay = 1.8;
    static constexpr double kQuestTouchDelay = 2.0;
    static constexpr double kCrateBoardDelay = 0.2;
    static constexpr float kPopUpDelay = 0.2f;

    // Points (doubled on an iPad, but for the text's raise: 250).
    static constexpr float kTextFontSize = 16.0f;
    static constexpr float kTextRaiseOverBoard = 150.0f;
    static constexpr float kTextRaiseOverBoardIpad = 250.0f;
    static constexpr float kSpinnerDrop = 55.0f;

    static constexpr int kZBoard = 1;
    static constexpr int kZText = 100;
    static constexpr int kZPopUp = 100;
    static constexpr int kZSpinner = 1000;
    static constexpr int kZColourLayer = 10000;

    // The scene that plays the pack from its first page and then leaves for `nextScene`.
    static std::shared_ptr<KivoTutorialDirector> tutorialDirectorSceneWithTutorialPack(
        std::shared_ptr<KivoTutorialPack> pack, std::shared_ptr<fw::Scene> nextScene);
    // What the map runs to start a level: the tutorial of the pack the level names (unless that pack
    // is completed) with the level's gameplay scene as its next scene, else the gameplay scene.
    static std::shared_ptr<fw::Scene> sceneBeforeLevel(std::shared_ptr<KivoGameDirector> game);
    // The scene a pack without a next scene hands over to (the program installs the way back to
    // the map); without one the scene stays on its last page.
    static void setFallbackSceneBuilder(SceneBuilder builder);

    ~KivoTutorialDirector() override;

    // "In Tutorial - <packName>, page <tutorialIndex>".
    std::string getCurrentScreen() const;

    // ---- screen -------------------------------------------------------------------------------
    // The base entry, the screen tagged "In Tutorial", then the first page.
    void onEnter() override;
    // A cream layer fades out over 0.5 s (ease-in, rate 3).
    void transitionOnScreen() override;
    // A cream layer fades in over 0.2 s, then the base scene's purge and replacement.
    void transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) override;

    // ---- pages --------------------------------------------------------------------------------
    void startTutorial();
    void initializeGameBoard();
    void makeTutorialBoard();
    void showPopup();
    void hidePopup();
    void supplyCrateButtonTapped(const std::shared_ptr<fw::Node>& button);
    void startTimer(float seconds);
    void cleanUpTimer();
    void performSpecialEvent();
    void tutorialIsOver();
    void setTextCopyLabelWithString(const std::string& text);

    // ---- KivoGameBoardDelegate ----------------------------------------------------------------
    void madeAMoveInGameBoard() override;
    void gameBoardDoneAnimating() override;
    void doneAnimatingSupplyCrateInGameBoard() override;
    void didAttemptToConnectDiagonally() override;

    bool touchBegan(const fw::Touch& touch) override;
    void touchEnded(const fw::Touch& touch) override;

    // ---- fields -------------------------------------------------------------------------------
    const std::shared_ptr<KivoTutorialPack>& pack() const { return pack_; }
    const std::shared_ptr<KivoTutorial>& tutorial() const { return tutorial_; }
    const std::shared_ptr<fw::Scene>& nextScene() const { return nextScene_; }
    const std::shared_ptr<fw::Label>& textCopyLabel() const { return textCopyLabel_; }
    const std::shared_ptr<KivoGameBoardGrid>& gameBoard() const { return gameBoard_; }
    int nextSpecialEvent() const { return nextSpecialEvent_; }
    const std::shared_ptr<PopUp>& popup() const { return popup_; }
    const std::shared_ptr<KPPowerUpSpinner>& powerUpSpinner() const { return powerUpSpinner_; }
    bool hasTimer() const;

    KivoTutorialDirector() = default;

private:
    void initWithPack(std::shared_ptr<KivoTutorialPack> pack, std::shared_ptr<fw::Scene> nextScene);
    void initializeTextCopy();
    void animateOnPowerUpSpinner();
    void endSpin(const std::shared_ptr<KivoPuzzlePowerUp>& powerUp);
    void removeGameBoard();
    void setBoardTouchesEnabled(bool enabled);
    bool hasEventsLeft() const;
    int nextEventType() const;
    bool isPack(const char* packName) const;
    std::size_t zezuOnBoard() const;
    // The current page ends `seconds` from now, unless another page has started by then.
    void endPageAfterDelay(double seconds);
    // Runs `step` `seconds` from now, unless the scene is gone or leaving by then.
    void performAfterDelay(double seconds, std::function<void(KivoTutorialDirector&)> step);
    std::shared_ptr<KivoTutorialDirector> self();
    std::shared_ptr<fw::LayerColor> addColourLayer(float opacity);

    std::shared_ptr<plat::Timer> timer_;
    std::shared_ptr<fw::Scene> nextScene_;
    std::shared_ptr<KivoTutorialPack> pack_;
    std::shared_ptr<KivoTutorial> tutorial_;
    std::shared_ptr<fw::Label> textCopyLabel_;
    std::shared_ptr<KivoGameBoardGrid> gameBoard_;
    int nextSpecialEvent_ = 0;
    std::shared_ptr<PopUp> popup_;
    std::shared_ptr<KPPowerUpSpinner> powerUpSpinner_;
    // Counts the pages started, so that a step scheduled for one page knows when it is stale.
    int pageSerial_ = 0;
};

}  // namespace zel
