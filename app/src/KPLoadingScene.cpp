/*
 * Shows the logo, a random tip and a spinner while the next scene is built. onEnter tags the
 * screen, purges cached data and starts the spinner, then calls startHeadingToNextScene after
 * kBuildDelaySeconds. That step builds the target through preloadScene and waits out the rest of
 * kShortestShowSeconds before getNextScene fades to the new scene through white. A process-wide
 * builder that setTargetBuilder can replace makes the target; while it is empty, buildDefault
 * turns the target code into a scene.
 */
#include "app/KPLoadingScene.h"

#include "app/KPHomeScene.h"
#include "app/KPLoadingSpinner.h"
#include "app/KPMapScene.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/Sprite.h"
#include "fw/TransitionFade.h"
#include "game/HUDwithGameMenu.h"
#include "model/KPDeviceHelper.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "model/KivoPuzzlePlayerMe.h"
#include "platform/Clock.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/RunLoop.h"
#include "services/KPScreenTagging.h"
#include "ui/ColorFromHex.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Indexed by the tip number that isTipAllowed checks; the declared size ties the table to
// kTipCount.
constexpr const char* kTips[KPLoadingScene::kTipCount] = {
    "Connecting to Facebook will sync your progress across devices.",
    "When in doubt, just make squares.",
    "Anchors are worth 10 points when you sink them to the bottom.",
    "Ice takes three hits to break.",
    "Play against your friends. Connect to Facebook to see who's the best!",
    "Lives regenerate every 20 minutes.",
    "Stuck on a hard level?\nTry using power-ups!",
    "Don't want push notifications?\nDisable them in the game menu.",
    "We will NEVER post anything\nwithout your permission.",
};

// A function-local static, so one builder serves the whole process, is shared by every loading
// scene and lasts across scenes.
KPLoadingScene::TargetBuilder& targetBuilder() {
    static KPLoadingScene::TargetBuilder builder;
    return builder;
}

// Only the map code gets the map. The home code and any unknown code get the home scene, and an
// unknown code also logs an error.
std::shared_ptr<fw::Scene> buildDefault(int targetCode) {
    if (targetCode == KPLoadingScene::kTargetMap) return KPMapScene::create();
    if (targetCode != KPLoadingScene::kTargetHome) {
        plat::logError("loading screen: unknown target {}, going home instead", targetCode);
    }
    return KPHomeScene::create();
}

}  // namespace

std::shared_ptr<KPLoadingScene> KPLoadingScene::sceneWithTargetScene(int targetCode) {
    auto scene = std::make_shared<KPLoadingScene>(targetCode);
    scene->init();
    return scene;
}

void KPLoadingScene::setTargetBuilder(TargetBuilder builder) { targetBuilder() = std::move(builder); }

// A number out of range gives an empty string rather than reading past the table.
const char* KPLoadingScene::tipText(int r) { return r >= 0 && r < kTipCount ? kTips[r] : ""; }

// Tip 2 waits for progress 12 and tip 3 for progress 37. Any other number in range is allowed, and
// one out of range never is.
bool KPLoadingScene::isTipAllowed(int r, int progress) {
    if (r == 2) return progress >= 12;
    if (r == 3) return progress >= 37;
    // The notifications tip sends the player to a switch that only some systems' menus hold.
    if (r == kNotificationsTip) return HUDwithGameMenu::offersNotificationsSwitch();
    return r >= 0 && r < kTipCount;
}

std::string KPLoadingScene::getRandomTip() {
    const int progress = KivoPuzzlePlayerManager::sharedManager().playerMe()->getProgress();
    // Six of the nine tips hold at every progress and on every system, so the draw ends at once in most cases.
    for (;;) {
        // Draws with replacement until a tip passes, so each allowed tip is equally likely.
        const int r = plat::rand() % kTipCount;
        if (isTipAllowed(r, progress)) return plat::localized(kTips[r]);
    }
}

void KPLoadingScene::init() {
    const bool pad = KPDeviceHelper::isiPad();
    const float width = KPPositionHelper::getScreenWidth();
    const float height = KPPositionHelper::getScreenHeight();
    addChild(fw::LayerColor::create(toColor3B(colorFromHex(kBackgroundColour)), 1.0f, {width, height}));

    auto container = fw::Node::create();
    container->setContentSize({width, height});
    container->setAnchorPoint({0.0f, 0.0f});
    auto logo = fw::Sprite::create("horizLogoClean.png");
    tipLabel_ = fw::Label::create(getRandomTip(), "GothamBook", pad ? 28.0f : 14.0f,
                                  {pad ? width - 80.0f : width - 40.0f, pad ? 120.0f : 60.0f},
                                  fw::TextAlignment::Center);
    tipLabel_->setColor(toColor3B(themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->labelDarkGrey)));
    // Stacks the logo above the tip with 28 points between them on iPad and 14 on phones; the
    // container is then centred on the screen.
    KPPositionHelper::verticallyAlignSpritesFromArray({logo, tipLabel_}, pad ? 28 : 14, *container);
    container->setPosition(KPPositionHelper::getCenterPoint());
    addChild(container);

    spinner_ = KPLoadingSpinner::create(pad ? 20.0f : 10.0f);
    // The spinner sits 140 points below centre on iPad and 70 on phones.
    spinner_->setPosition(width / 2.0f, height / 2.0f - (pad ? 140.0f : 70.0f));
    addChild(spinner_, 1);
}

void KPLoadingScene::performAfterDelay(double seconds, void (KPLoadingScene::*step)()) {
    std::weak_ptr<fw::Node> weak = weak_from_this();
    plat::RunLoop::main().performAfterDelay(seconds, [weak, step] {
        if (const auto self = std::static_pointer_cast<KPLoadingScene>(weak.lock())) ((*self).*step)();
    });
}

void KPLoadingScene::onEnter() {
    fw::Scene::onEnter();
    tagCurrentScreen(kScreenName);
    // Cached data is purged before the build starts, so the next scene is built into an emptied
    // cache.
    fw::Director::shared().purgeCachedData();
    spinner_->startAnimating();
    performAfterDelay(kBuildDelaySeconds, &KPLoadingScene::startHeadingToNextScene);
}

void KPLoadingScene::startHeadingToNextScene() {
    const double buildSeconds = preloadScene();
    // Pads the build time up to kShortestShowSeconds. A 0.3 s build against a 1 s floor waits 0.7
    // s more; a build longer than the floor moves on with delay 0.
    performAfterDelay(buildSeconds < kShortestShowSeconds ? kShortestShowSeconds - buildSeconds : 0.0,
                      &KPLoadingScene::getNextScene);
}

double KPLoadingScene::preloadScene() {
    const double start = plat::now();
    const auto& builder = targetBuilder();
    // A set builder always wins over buildDefault. The built scene waits in actualTargetScene_
    // until getNextScene hands it on.
    actualTargetScene_ = builder ? builder(targetScene_) : buildDefault(targetScene_);
    return plat::now() - start;
}

void KPLoadingScene::getNextScene() {
    spinner_->stopAnimating();
    // If the builder returned no scene, the loading scene stays up with its spinner stopped.
    if (actualTargetScene_) transitionOffScreenWithNewScene(actualTargetScene_);
}

void KPLoadingScene::transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) {
    // Fades through white over kFadeSeconds.
    fw::Director::shared().replaceScene(fw::TransitionFade::create(kFadeSeconds, std::move(next), {255, 255, 255}));
}

}  // namespace zel
