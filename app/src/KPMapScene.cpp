/*
 * Assembles the map screen and acts as delegate for most of its parts. In init, a full-screen
 * container is built holding the dark overlay, top bar, scroll view, bottom menu and update
 * banner; the side menu, modal queue and fades are direct children of the scene. On entry the
 * scene queues quest, unseen-postcard, lives, review and social sign-in pop-ups into the modal
 * container, which shows them in order. changeStateTo slides the container and menus between the
 * idle, side-menu and bottom-menu layouts; any other state is only recorded. A tapped map item
 * leads through the level card to onStartPuzzle, which builds the game scene, wraps it in a
 * pending tutorial and leaves through a fade guarded by beginLeaving. queuedPostcards_ pairs
 * postcard pop-ups with their postcards, so a postcard is marked seen only when its pop-up reaches
 * the front.
 */
#include "app/KPMapScene.h"

#include <algorithm>

#include "MapPopUps.h"
#include "app/HUDWithMapBottomMenu.h"
#include "app/HUDWithUpdateAvailableInfo.h"
#include "app/KPLoadingScene.h"
#include "app/KPMapScrollView.h"
#include "fw/Actions.h"
#include "fw/Button.h"
#include "fw/LayerColor.h"
#include "fw/Sequence.h"
#include "game/HUDTopBar.h"
#include "game/HUDwithGameMenu.h"
#include "game/KivoGameDirector.h"
#include "game/KivoTutorialDirector.h"
#include "game/LivesRefill.h"
#include "game/SideButtonForHUD.h"
#include "model/KPDefaultHelper.h"
#include "model/KPPushSettings.h"
#include "model/KPQuest.h"
#include "model/KPQuestManager.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleLives.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePackMailExport.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "model/KivoPuzzlePostcard.h"
#include "model/KivoTutorialPackFactory.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "services/GCManager.h"
#include "services/KPPurchaseLoadingOverlay.h"
#include "services/KPScreenTagging.h"
#include "services/ServerConfigManager.h"
#include "ui/ColorFromHex.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPDarkEmptyOverlay.h"
#include "ui/KPModalWindowContainerNode.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "ui/KPToggleButton.h"
#include "ui/KPTransitionHelper.h"
#include "ui/HUD.h"
#include "ui/PopUp.h"

namespace zel {
namespace {

// Assumes playerMe() is non-null; every player access in this file goes through here.
KivoPuzzlePlayerMe& me() { return *KivoPuzzlePlayerManager::sharedManager().playerMe(); }

fw::Color3B fadeColour() { return toColor3B(colorFromHex(KPMapScene::kFadeColour)); }

// A function-local static shared by every map scene. It is set through setDeveloperMenuAttacher
// and called at most once per scene in onEnter.
KPMapScene::DeveloperMenuAttacher& developerMenuAttacher() {
    static KPMapScene::DeveloperMenuAttacher attacher;
    return attacher;
}

}  // namespace

// init calls self(), which needs shared_from_this, so the scene must already be owned by a
// shared_ptr before init runs.
std::shared_ptr<KPMapScene> KPMapScene::create() {
    auto scene = std::make_shared<KPMapScene>();
    scene->init();
    return scene;
}

std::shared_ptr<KPMapScene> KPMapScene::self() { return std::static_pointer_cast<KPMapScene>(shared_from_this()); }

void KPMapScene::init() {
    KPBaseScene::init();
    // Stays 0 until a level card is opened.
    selectedPuzzleIndex_ = 0;
    const fw::Size screen{KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()};
    mainContentContainer_ = fw::Node::create();
    mainContentContainer_->setContentSize(screen);
    addChild(mainContentContainer_, kZContainer);

    darkOverlay_ = KPDarkEmptyOverlay::create();
    darkOverlay_->setDelegate(self());
    mainContentContainer_->addChild(darkOverlay_, kZDarkOverlay);

    topBar_ = HUDTopBar::HUDwithTopLivesBar();
    topBar_->menuButton()->bgButton()->setTarget(self(), &KPMapScene::onTopBarMenuTapped);
    mainContentContainer_->addChild(topBar_, kZTopBar);

    buildScrollView();
    buildSideMenu();
    KPQuestManager::sharedManager().issueADailyQuestToPlayerMeWithForceAdd(false);
    buildBottomMenu();
    setBackgroundColor(themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->hudDarkGrey));

    // The modal container is added to the scene, not to mainContentContainer_, so pop-ups do not
    // slide when the container moves.
    modalWindowContainer_ = KPModalWindowContainerNode::create();
    modalWindowContainer_->setDelegate(self());
    addChild(modalWindowContainer_, kZModalQueue);

    // A weak capture, so a notification arriving after the scene is gone does nothing.
    std::weak_ptr<KPMapScene> weak = self();
    dataProcessedObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
        plat::kNotificationDBDataProcessed, [weak](const plat::Notification&) {
            if (const auto scene = weak.lock()) scene->connectedToFB();
        });
}

// Also called again by onBuilderMenuAddPuzzleTapped after the old view is dropped; the new view
// starts scrolled to the last played level.
void KPMapScene::buildScrollView() {
    scrollView_ = KPMapScrollView::initKPMapContentNode();
    scrollView_->setFlipYCoordinates(false);
    scrollView_->setHorizontalScrollEnabled(false);
    scrollView_->setBounces(false);
    scrollView_->setMapContentNodeDelegate(std::static_pointer_cast<KPMapContentNodeDelegate>(self()));
    mainContentContainer_->addChild(scrollView_, kZScrollView);
    scrollView_->autoScrollToLastPlayed();
}

void KPMapScene::buildSideMenu() {
    sideMenu_ = HUDwithGameMenu::HUDwithMapMenu();
    sideMenu_->setDelegate(std::static_pointer_cast<GameMenuTutorialsDelegate>(self()));
    sideMenu_->exitGameButton()->setTarget(self(), &KPMapScene::onBuilderMenuExitTapped);
    addChild(sideMenu_, kZSideMenu);
}

void KPMapScene::buildBottomMenu() {
    // A second call keeps the existing menu instead of adding another.
    if (bottomMenu_) return;
    bottomMenu_ = HUDWithMapBottomMenu::HUDwithMapBottomMenu();
    bottomMenu_->setDelegate(std::static_pointer_cast<HUDWithMapBottomMenuDelegate>(self()));
    mainContentContainer_->addChild(bottomMenu_, kZBottomMenu);
}

// ---- Entry --------------------------------------------------------------------------------------

void KPMapScene::onEnter() {
    // Pop-ups are queued in this order and therefore shown in it: quest, unseen postcards, lives
    // (only with none left), review, then social sign-in. The developer attacher runs once per
    // scene instance, guarded by isDeveloperMenuAttached_.
    tagCurrentScreen(kScreenName);
    me().doubleCheckMyProgress();
    checkForQuestPopUp();
    checkAndShowNewPostcardIfNeeded();
    if (hasNoLife()) showLivesPopUp();
    showReviewPopUp();
    showFacebookPopUp();
    GCManager::sharedManager().submitPendingAchievements();
    checkForUpdateBanner();
    KPBaseScene::onEnter();
    if (!isDeveloperMenuAttached_ && developerMenuAttacher()) {
        isDeveloperMenuAttached_ = true;
        developerMenuAttacher()(*this);
    }
}

// True at 0 lives or fewer.
bool KPMapScene::hasNoLife() { return me().lives()->currentNumberOfLives() < 1; }

// A null pop-up (the factory declined to build one) is ignored and nothing is tagged. The name set
// here is what getCurrentScene compares against.
void KPMapScene::queuePopUp(const std::shared_ptr<PopUp>& popUp, float delay, const std::string& screenName) {
    if (!popUp) return;
    popUp->setName(screenName);
    modalWindowContainer_->enqueue(popUp, delay);
    tagCurrentScreen(screenName);
}

// A quest shown for the first time is queued without checking completion. Otherwise a pop-up
// appears only when the quest is complete; the reward is given after queuing, and the bottom menu
// is refreshed to match.
void KPMapScene::checkForQuestPopUp() {
    const auto quest = me().currentQuest();
    if (!quest) return;
    if (quest->showingQuestForFirstTime()) {
        // The flag is cleared before queuing, so the first-time pop-up appears only once.
        quest->setShowingQuestForFirstTime(false);
        showQuestPopUp();
        return;
    }
    auto& quests = KPQuestManager::sharedManager();
    if (!quests.checkForCurrentQuestCompletion()) return;
    showQuestPopUp();
    quests.rewardPlayerMeAndMarkQuestCompletion();
    bottomMenu_->update();
}

void KPMapScene::showQuestPopUp() {
    auto popUp = mapQuestPopUp(me().currentQuest());
    if (!popUp) return;
    popUp->setFullScreenTapOffEnabled(true);
    queuePopUp(popUp, 0.0f, "Quest Pop Up");
}

// Each unseen postcard is queued with kPostcardDelay; it stays unseen until markPostcardSeen runs
// for its pop-up.
void KPMapScene::checkAndShowNewPostcardIfNeeded() {
    me().getAllPostcardsForCurrentProgress();
    for (const auto& postcard : me().postcards()) {
        if (!postcard->isSeen()) showPopupForPostcard(postcard, kPostcardDelay);
    }
    bottomMenu_->update();
}

// postcardTapped also comes here with no delay, so a postcard already seen can be shown again. The
// entry keeps the pop-up only weakly.
void KPMapScene::showPopupForPostcard(const std::shared_ptr<KivoPuzzlePostcard>& postcard, float delay) {
    auto popUp = mapPostcardPopUp(postcard);
    if (!popUp) return;
    // Seen once its pop-up shows: one dropped unseen from the queue stays new.
    queuedPostcards_.push_back({popUp, postcard});
    queuePopUp(popUp, delay, "Postcard Pop Up");
}

void KPMapScene::showLivesPopUp() {
    auto refill = mapRefillLivesPopUp();
    if (!refill.popUp) return;
    // Each button is wired only if the pop-up factory provides it.
    if (refill.livesButton) refill.livesButton->setTarget(self(), &KPMapScene::onLivesPopUpButtonTapped);
    if (refill.notifyButton) refill.notifyButton->setTarget(self(), &KPMapScene::onLivesPopUpNotificationButtonTapped);
    queuePopUp(refill.popUp, 0.0f, "Out Of Life");
}

void KPMapScene::showReviewPopUp() {
    std::weak_ptr<KPMapScene> weak = self();
    auto popUp = mapReviewPopUp([weak] {
        if (const auto scene = weak.lock()) scene->reviewButtonPressed();
    });
    queuePopUp(popUp, 0.0f, "Review Pop Up");
}

// Records the review and closes the front pop-up; achievements open after kGameCenterDelay on the
// main run loop.
void KPMapScene::reviewButtonPressed() {
    KPDefaultHelper::setUserHasReviewedApp(true);
    modalWindowContainer_->dequeue();
    plat::RunLoop::main().performAfterDelay(kGameCenterDelay, [] { GCManager::sharedManager().showAchievementsViewController(); });
}

void KPMapScene::showFacebookPopUp() { queuePopUp(mapFacebookConnectPopUp(), 0.0f, "Facebook Map Pop Up"); }

void KPMapScene::checkForUpdateBanner() {
    auto& config = ServerConfigManager::sharedClient();
    // The banner appears at most once, because the shown flag is set here and checked on every
    // later entry.
    if (!config.appHasNewerVersion() || config.hasShownNewVersionMessage()) return;
    updateAvailableBar_ = HUDWithUpdateAvailableInfo::create();
    mainContentContainer_->addChild(updateAvailableBar_, kZBanner);
    updateAvailableBar_->transitionOnScreenWithDelay(static_cast<float>(kBannerDelay));
    config.setHasShownNewVersionMessage(true);
}

// The fade layer starts fully opaque and fades out with ease rate 3. Only after that does the top
// bar slide in.
void KPMapScene::transitionOnScreen() {
    const fw::Size screen{KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()};
    entryFade_ = fw::LayerColor::create(fadeColour(), 1.0f, screen);
    addChild(entryFade_, kZEntryFade);
    std::weak_ptr<HUDTopBar> bar = topBar_;
    entryFade_->runAction(fw::Sequence::create(fw::EaseIn::create(fw::FadeOut::create(kEntryFadeSeconds), 3.0),
                                               fw::CallFunc::create([bar] {
                                                   if (const auto alive = bar.lock()) alive->transitionOnScreenWithDelay(0.0f);
                                               })));
}

// beginLeaving returning false means a departure is already under way, so repeated taps start only
// one transition. The lambda holds next strongly until the fade ends and finishLeaving receives
// it.
void KPMapScene::transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) {
    if (!beginLeaving()) return;
    scrollView_->cleanUpBeforeTransitionOff();
    const fw::Size screen{KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()};
    auto fade = fw::LayerColor::create(fadeColour(), 0.0f, screen);
    addChild(fade, kZExitFade);
    std::weak_ptr<KPMapScene> weak = self();
    fade->runAction(fw::Sequence::create(fw::FadeIn::create(kExitFadeSeconds), fw::CallFunc::create([weak, next] {
                                             if (const auto scene = weak.lock()) scene->finishLeaving(next);
                                         })));
}

// ---- States -------------------------------------------------------------------------------------

void KPMapScene::changeStateTo(int state) {
    state_ = state;
    const float width = KPPositionHelper::getScreenWidth();
    switch (state) {
        case kBottomMenuOpen:
            KPTransitionHelper::transitionNodeToXPosition(*mainContentContainer_, 0.0f);
            sideMenu_->transitionOffScreenWithDelay(0.0f);
            bottomMenu_->transitionOnScreenWithDelay(0.0f);
            darkOverlay_->show();
            break;
        case kSideMenuOpen: {
            const float menuButton = topBar_->menuButton()->contentSize().width;
            // The container slides left until only a strip as wide as the menu button is left on
            // screen. With a screen 320 wide and a 44-point button, x = -276; the int cast
            // truncates toward zero, so -276.5 becomes -276.
            KPTransitionHelper::transitionNodeToXPosition(*mainContentContainer_,
                                                          static_cast<float>(static_cast<int>(menuButton - width)));
            sideMenu_->transitionOnScreenWithDelay(0.0f);
            bottomMenu_->transitionOffScreenWithDelay(0.0f);
            darkOverlay_->show();
            // Settings may have changed elsewhere (in a level) since the menu was built.
            sideMenu_->update();
            break;
        }
        case kIdle:
            bottomMenu_->transitionOffScreenWithDelay(0.0f);
            KPTransitionHelper::transitionNodeToXPosition(*mainContentContainer_, 0.0f);
            sideMenu_->transitionOffScreenWithDelay(0.0f);
            darkOverlay_->hide();
            break;
        default:
            break;
    }
}

// The first pop-up only records kPopUpsShowing; no layout changes.
void KPMapScene::modalWindowContainerWillShowFirstModal(KPModalWindowContainerNode&) { changeStateTo(kPopUpsShowing); }

// Pop-ups that are not postcards are ignored. A postcard shown with no delay is marked seen at
// once.
void KPMapScene::modalWindowContainerWillShowModal(KPModalWindowContainerNode&, PopUp& popUp, float delay) {
    if (findQueuedPostcard(&popUp) == queuedPostcards_.end()) return;
    if (delay <= 0.0f) {
        markPostcardSeen(&popUp);
        return;
    }
    // Seen once on screen, if it is still the one in front then.
    std::weak_ptr<KPMapScene> weak = self();
    std::weak_ptr<fw::Node> card = popUp.shared_from_this();
    // The check runs only if both the scene and the pop-up still exist and that pop-up is still
    // first in the queue.
    plat::RunLoop::main().performAfterDelay(delay, [weak, card] {
        const auto scene = weak.lock();
        const auto shown = card.lock();
        if (!scene || !shown) return;
        const auto& queue = scene->modalWindowContainer_->queue();
        if (!queue.empty() && queue.front().get() == shown.get()) scene->markPostcardSeen(queue.front().get());
    });
}

// Expired entries are pruned first, so the returned iterator can be erased. Matching is by pop-up
// address.
std::vector<KPMapScene::QueuedPostcard>::iterator KPMapScene::findQueuedPostcard(const PopUp* popUp) {
    std::erase_if(queuedPostcards_, [](const QueuedPostcard& entry) { return entry.popUp.expired(); });
    return std::find_if(queuedPostcards_.begin(), queuedPostcards_.end(),
                        [popUp](const QueuedPostcard& entry) { return entry.popUp.lock().get() == popUp; });
}

// Does nothing if the pop-up has no entry, so a second call for the same pop-up is a no-op.
void KPMapScene::markPostcardSeen(const PopUp* popUp) {
    const auto found = findQueuedPostcard(popUp);
    if (found == queuedPostcards_.end()) return;
    found->postcard->setIsSeen(true);
    queuedPostcards_.erase(found);
}

void KPMapScene::darkOverlayTouched() { changeStateTo(kIdle); }

void KPMapScene::willOpenBottomMenu() { changeStateTo(kBottomMenuOpen); }

void KPMapScene::willCloseBottomMenu() { changeStateTo(kIdle); }

void KPMapScene::postcardTapped(const std::shared_ptr<KivoPuzzlePostcard>& postcard) {
    showPopupForPostcard(postcard, 0.0f);
}

// Toggles between idle and the side menu.
void KPMapScene::onTopBarMenuTapped(fw::Button&) { changeStateTo(sideMenu_->isShowing() ? kIdle : kSideMenuOpen); }

// ---- Levels -------------------------------------------------------------------------------------

void KPMapScene::mapItemTapped(int globalIndex) {
    // With no lives, the lives pop-up replaces the level card.
    if (hasNoLife()) {
        showLivesPopUp();
        return;
    }
    // The theme is switched to the level's before its card is built.
    KPThemeManager::sharedManager().switchToThemeWithPuzzleIndex(globalIndex);
    showPuzzleInfoPopUp(globalIndex);
}

// A quest pick goes through the same lives check as a tap on the map.
void KPMapScene::questLevelPicked(int globalIndex) { mapItemTapped(globalIndex); }

void KPMapScene::showPuzzleInfoPopUp(int globalIndex) {
    // Stored for onStartPuzzle; the most recently opened card wins.
    selectedPuzzleIndex_ = globalIndex;
    auto card = mapLevelStartPopUp(KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(globalIndex));
    if (!card.popUp) return;
    if (card.startButton) card.startButton->setTarget(self(), &KPMapScene::onStartPuzzle);
    queuePopUp(card.popUp, 0.0f, "Puzzle Info Popup");
}

// The Quests tutorial takes priority once the level index passes kQuestTutorialAfterLevel and that
// pack is not completed. Otherwise the level's own pack is used if it is named, non-empty and not
// completed. If neither applies, the result is empty.
std::optional<std::string> KPMapScene::tutorialPackBeforePuzzle(const KivoPuzzle& puzzle) {
    if (puzzle.puzzleIndex() > kQuestTutorialAfterLevel &&
        !KPDefaultHelper::isCompletedTutorialPackWithName(kQuestsTutorialPack)) {
        return std::string(kQuestsTutorialPack);
    }
    const auto& own = puzzle.tutorialPackName();
    if (own && !own->empty() && !KPDefaultHelper::isCompletedTutorialPackWithName(*own)) return own;
    return std::nullopt;
}

void KPMapScene::onStartPuzzle(fw::Button&) {
    // Taps that arrive during the exit fade are ignored.
    if (isLeaving()) return;
    const auto puzzle = KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(selectedPuzzleIndex_);
    if (!puzzle) {
        plat::logError("map: no level {} to start", selectedPuzzleIndex_);
        return;
    }
    const auto game = KivoGameDirector::initWithPuzzle(puzzle, false);
    if (!game) return;  // a level that cannot be played (logged): the map stays
    const auto tutorial = tutorialPackBeforePuzzle(*puzzle);
    // The crate the Quests tutorial hands out, given once (the record says whether it was).
    if (tutorial == kQuestsTutorialPack) me().handOutFirstSupplyCrates(1);
    std::shared_ptr<fw::Scene> next = game;
    // A tutorial name with no matching pack is logged, and the game then starts without the
    // tutorial.
    if (tutorial) {
        if (const auto pack = KivoTutorialPackFactory::sharedFactory().getPackByPackName(*tutorial)) {
            next = KivoTutorialDirector::tutorialDirectorSceneWithTutorialPack(pack, game);
        } else {
            plat::logError("map: no tutorial pack \"{}\" before level {}", *tutorial, puzzle->puzzleIndex());
        }
    }
    // Set before leaving, so the scroll view's autoScrollToLastPlayed centres on this level when
    // the map is rebuilt.
    me().setLastPlayed(puzzle->puzzleIndex());
    transitionOffScreenWithNewScene(next);
}

// The tutorial runs first, then a loading scene that targets the map.
void KPMapScene::openTutorialPack(const std::shared_ptr<KivoTutorialPack>& pack) {
    if (!pack) {
        plat::logError("map: no tutorial pack to open");
        return;
    }
    transitionOffScreenWithNewScene(KivoTutorialDirector::tutorialDirectorSceneWithTutorialPack(
        pack, KPLoadingScene::sceneWithTargetScene(KPLoadingScene::kTargetMap)));
}

void KPMapScene::onBuilderMenuExitTapped(fw::Button&) {
    transitionOffScreenWithNewScene(KPLoadingScene::sceneWithTargetScene(KPLoadingScene::kTargetHome));
}

// ---- Developer tools ----------------------------------------------------------------------------

void KPMapScene::setDeveloperMenuAttacher(DeveloperMenuAttacher attacher) {
    // Affects only scenes that have not yet attached; a scene that already ran its attacher does
    // not run it again.
    developerMenuAttacher() = std::move(attacher);
}

// The old view is removed and released before the pack changes; a fresh view is then built over
// the new pack and the layout returns to idle.
void KPMapScene::onBuilderMenuAddPuzzleTapped() {
    if (scrollView_) scrollView_->removeFromParent(true);
    scrollView_.reset();
    KivoPuzzlePackFactory::sharedFactory().addEmptyPuzzle();
    me().unlockAllPuzzles();
    buildScrollView();
    changeStateTo(kIdle);
}

void KPMapScene::onBuilderMenuEmailTapped() {
    KivoPuzzlePackMailExport::exportExperimentalPack(KivoPuzzlePackFactory::sharedFactory());
}

// ---- Lives --------------------------------------------------------------------------------------

void KPMapScene::onLivesPopUpButtonTapped(fw::Button&) {
    auto& player = me();
    // The first tap while free lives are unused grants the refill and closes the pop-up. After
    // that, taps start a purchase unless an overlay already exists.
    if (!player.haveUsedFreeLives()) {
        grantFreeLivesRefill(player);
        modalWindowContainer_->dequeue();
        return;
    }
    if (purchaseOverlay_) return;
    startLivesPurchase();
}

// All queued pop-ups are dropped before the purchase starts, and the state becomes
// kPurchaseRunning.
void KPMapScene::startLivesPurchase() {
    purchaseOverlay_ = KPPurchaseLoadingOverlay::create();
    purchaseOverlay_->setDelegate(std::static_pointer_cast<KPPurchaseLoadingOverlayDelegate>(self()));
    modalWindowContainer_->dequeueAll();
    tagCurrentScreen("Buy Lives");
    // The catalogue's refill is granted when the payment is made, even after Cancel dropped the overlay.
    purchaseOverlay_->purchaseItemWithIdentifier("lives", nullptr, nullptr);
    changeStateTo(kPurchaseRunning);
}

void KPMapScene::onLivesPopUpNotificationButtonTapped(fw::Button&) {
    // The pop-up closes first; nothing else happens if push notifications are already active.
    modalWindowContainer_->dequeue();
    if (KPPushSettings::setting()->isSettingActive()) return;
    // Switched on exactly as the menu's own switch would; from system 8.0 on the menu has none.
    if (const auto& push = sideMenu_->pushButton()) push->tapToggle();
}

void KPMapScene::purchaseOverlayShown() {
    // The overlay is added only once, even if it reports being shown again.
    if (purchaseOverlay_ && purchaseOverlay_->parent() != this) addChild(purchaseOverlay_, kZPurchaseOverlay);
}

void KPMapScene::purchaseOverlayHidden() {
    if (purchaseOverlay_) {
        purchaseOverlay_->removeFromParent(false);
        // The overlay reports this from inside its own call: it stays alive until that call is over.
        plat::RunLoop::main().post([overlay = std::move(purchaseOverlay_)] {});
    }
    changeStateTo(kIdle);
}

// ---- Social network -----------------------------------------------------------------------------

void KPMapScene::connectedToFB() {
    me().doubleCheckMyProgress();
    changeStateTo(kIdle);
    bottomMenu_->update();
    if (modalWindowContainer_->isPopUpShowing()) {
        // Postcards not yet seen come back after the others have gone.
        std::vector<std::shared_ptr<PopUp>> unseen;
        for (const auto& popUp : modalWindowContainer_->queue()) {
            if (findQueuedPostcard(popUp.get()) != queuedPostcards_.end()) unseen.push_back(popUp);
        }
        modalWindowContainer_->dequeueAll();
        for (const auto& popUp : unseen) modalWindowContainer_->enqueue(popUp, 0.0f);
    }
    checkForQuestPopUp();
}

std::string KPMapScene::getCurrentScene() const {
    // Reports a separate screen name while the social sign-in pop-up is at the front; note that
    // "Popup" here is spelled differently from the pop-up name "Pop Up".
    if (modalWindowContainer_ && modalWindowContainer_->isPopUpShowing() && !modalWindowContainer_->queue().empty() &&
        modalWindowContainer_->queue().front()->name() == "Facebook Map Pop Up") {
        return "Facebook Map Popup";
    }
    return kScreenName;
}

}  // namespace zel
