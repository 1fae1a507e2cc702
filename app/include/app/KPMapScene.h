#pragma once
// The world map: the scrolling map of the nine worlds (its scroll view and content), the lives bar
// at the top, the side menu, the bottom drawer, a dark overlay behind open menus, a first-in
// first-out queue of pop-ups and, once per run when a newer version is known, the update banner.
//
// On entry it queues, in this order, the pop-ups that are due: the daily quest, each unseen
// postcard, out of lives, the review request, the social-network prompt. A level tap with no life
// left opens the refill pop-up; otherwise the theme turns to the level's world and the level-start
// pop-up opens, whose Start leaves for the level (after its tutorial when one is due). The refill
// pop-up's button gives the one free refill, then buys lives through the purchase overlay, which
// stands above the pop-ups while the purchase runs.
//
// States (changeStateTo): 0 drawer open, 1 side menu open, 2 pop-ups showing, 3 purchase running,
// 4 idle. Entering 0, 1 or 4 moves the menus, the content container and the dark overlay; 2 and 3
// leave them as they are.
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "app/HUDWithMapBottomMenuDelegate.h"
#include "app/KPMapContentNodeDelegate.h"
#include "game/GameMenuTutorialsDelegate.h"
#include "platform/ObserverToken.h"
#include "services/KPPurchaseLoadingOverlayDelegate.h"
#include "ui/KPBaseScene.h"
#include "ui/KPDarkEmptyOverlayDelegate.h"
#include "ui/KPModalWindowContainerNodeDelegate.h"

namespace fw {
class Button;
class LayerColor;
}

namespace zel {

class HUDTopBar;
class HUDwithGameMenu;
class HUDWithMapBottomMenu;
class HUDWithUpdateAvailableInfo;
class KPDarkEmptyOverlay;
class KPMapScrollView;
class KPModalWindowContainerNode;
class KPPurchaseLoadingOverlay;
class KivoPuzzle;
class KivoPuzzlePostcard;
class KivoTutorialPack;
class PopUp;

class KPMapScene : public KPBaseScene,
                   public KPMapContentNodeDelegate,
                   public HUDWithMapBottomMenuDelegate,
                   public KPModalWindowContainerNodeDelegate,
                   public KPDarkEmptyOverlayDelegate,
                   public GameMenuTutorialsDelegate,
                   public KPPurchaseLoadingOverlayDelegate {
public:
    static constexpr const char* kScreenName = "Map";
    static constexpr const char* kQuestsTutorialPack = "Quests";
    static constexpr int kQuestTutorialAfterLevel = 14;
    static constexpr float kPostcardDelay = 3.0f;
    static constexpr double kBannerDelay = 3.0;
    static constexpr double kEntryFadeSeconds = 0.5;
    static constexpr double kExitFadeSeconds = 0.2;
    static constexpr double kGameCenterDelay = 0.2;
    static constexpr unsigned kFadeColour = 0xFEF2DC;

    enum State : int { kBottomMenuOpen = 0, kSideMenuOpen = 1, kPopUpsShowing = 2, kPurchaseRunning = 3, kIdle = 4 };

    static constexpr int kZContainer = 90;
    static constexpr int kZScrollView = 10;
    static constexpr int kZDarkOverlay = 20;
    static constexpr int kZBottomMenu = 40;
    static constexpr int kZTopBar = 60;
    static constexpr int kZBanner = 80;
    static constexpr int kZSideMenu = 98;
    static constexpr int kZModalQueue = 99;
    static constexpr int kZPurchaseOverlay = 102;
    static constexpr int kZExitFade = 200;
    static constexpr int kZEntryFade = 10000;

    static std::shared_ptr<KPMapScene> create();

    void init() override;
    void onEnter() override;
    void transitionOnScreen() override;
    void transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) override;

    void changeStateTo(int state);

    // Map content.
    void mapItemTapped(int globalIndex) override;
    // Queues the level-start pop-up of that level.
    void showPuzzleInfoPopUp(int globalIndex);

    // Bottom drawer.
    void willOpenBottomMenu() override;
    void willCloseBottomMenu() override;
    void postcardTapped(const std::shared_ptr<KivoPuzzlePostcard>& postcard) override;
    // "Find Your Quest": the same way as a tap on that level.
    void questLevelPicked(int globalIndex) override;

    // Pop-up queue.
    void modalWindowContainerWillShowFirstModal(KPModalWindowContainerNode& queue) override;
    void modalWindowContainerWillShowModal(KPModalWindowContainerNode& queue, PopUp& popUp, float delay) override;
    void darkOverlayTouched() override;

    // Purchase overlay: into the scene when it shows, out (and forgotten) when the purchase is over.
    void purchaseOverlayShown() override;
    void purchaseOverlayHidden() override;

    // Button targets.
    void onTopBarMenuTapped(fw::Button& button);
    void onStartPuzzle(fw::Button& button);
    void onLivesPopUpButtonTapped(fw::Button& button);
    void onLivesPopUpNotificationButtonTapped(fw::Button& button);
    void onBuilderMenuExitTapped(fw::Button& button);

    // ---- developer tools (reachable only with the developer switch, plat::isDeveloperMode) ---------
    // What adds the developer menu to the map when it first enters; none installed, none shows.
    using DeveloperMenuAttacher = std::function<void(KPMapScene&)>;
    static void setDeveloperMenuAttacher(DeveloperMenuAttacher attacher);
    // "Add Puzzles": an empty level appended to the experimental pack, every level unlocked, the
    // map's scroll view built anew, the map idle.
    void onBuilderMenuAddPuzzleTapped();
    // "Email Puzzles": the experimental pack's export (KivoPuzzlePackMailExport).
    void onBuilderMenuEmailTapped();
    // A tutorial chosen in the side menu: its scene, then back to the map through the loading scene.
    void openTutorialPack(const std::shared_ptr<KivoTutorialPack>& pack) override;

    // On "DB_DataProcessedNotification".
    void connectedToFB();

    // The tutorial pack to play before the level, if any: "Quests" from level 15 on until that pack
    // is completed, else the level's own pack while it is not completed. The level is not changed.
    static std::optional<std::string> tutorialPackBeforePuzzle(const KivoPuzzle& puzzle);

    // The analytics screen name of the map.
    std::string getCurrentScene() const;

    int mapSceneState() const { return state_; }
    int selectedPuzzleIndex() const { return selectedPuzzleIndex_; }
    const std::shared_ptr<fw::Node>& mainContentContainer() const { return mainContentContainer_; }
    const std::shared_ptr<KPMapScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<KPDarkEmptyOverlay>& darkOverlay() const { return darkOverlay_; }
    const std::shared_ptr<HUDTopBar>& topBar() const { return topBar_; }
    const std::shared_ptr<HUDwithGameMenu>& sideMenu() const { return sideMenu_; }
    const std::shared_ptr<HUDWithMapBottomMenu>& bottomMenu() const { return bottomMenu_; }
    const std::shared_ptr<KPModalWindowContainerNode>& modalWindowContainer() const { return modalWindowContainer_; }
    const std::shared_ptr<HUDWithUpdateAvailableInfo>& updateAvailableBar() const { return updateAvailableBar_; }
    // The overlay of the lives purchase, only while that purchase runs.
    const std::shared_ptr<KPPurchaseLoadingOverlay>& purchaseOverlay() const { return purchaseOverlay_; }

private:
    // Postcards whose pop-ups wait in the queue; marked seen when their pop-up shows.
    struct QueuedPostcard {
        std::weak_ptr<PopUp> popUp;
        std::shared_ptr<KivoPuzzlePostcard> postcard;
    };

    std::shared_ptr<KPMapScene> self();
    void buildScrollView();
    void buildSideMenu();
    void buildBottomMenu();
    void checkForQuestPopUp();
    void showQuestPopUp();
    void checkAndShowNewPostcardIfNeeded();
    void showPopupForPostcard(const std::shared_ptr<KivoPuzzlePostcard>& postcard, float delay);
    void showLivesPopUp();
    void showReviewPopUp();
    void showFacebookPopUp();
    void checkForUpdateBanner();
    void queuePopUp(const std::shared_ptr<PopUp>& popUp, float delay, const std::string& screenName);
    void reviewButtonPressed();
    void startLivesPurchase();
    void markPostcardSeen(const PopUp* popUp);
    // The queued postcard entry of a live pop-up; forgets entries of pop-ups that are gone.
    std::vector<QueuedPostcard>::iterator findQueuedPostcard(const PopUp* popUp);
    static bool hasNoLife();

    int selectedPuzzleIndex_ = 0;
    int state_ = kIdle;
    bool isDeveloperMenuAttached_ = false;
    std::shared_ptr<fw::Node> mainContentContainer_;
    std::shared_ptr<KPMapScrollView> scrollView_;
    std::shared_ptr<KPDarkEmptyOverlay> darkOverlay_;
    std::shared_ptr<HUDTopBar> topBar_;
    std::shared_ptr<HUDwithGameMenu> sideMenu_;
    std::shared_ptr<HUDWithMapBottomMenu> bottomMenu_;
    std::shared_ptr<KPModalWindowContainerNode> modalWindowContainer_;
    std::shared_ptr<HUDWithUpdateAvailableInfo> updateAvailableBar_;
    std::shared_ptr<KPPurchaseLoadingOverlay> purchaseOverlay_;
    std::shared_ptr<fw::LayerColor> entryFade_;
    // Postcards whose pop-ups wait in the queue.
    std::vector<QueuedPostcard> queuedPostcards_;
    plat::ObserverToken dataProcessedObserver_;
};

}  // namespace zel
