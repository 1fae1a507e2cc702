/*
 * Builds the title scene and runs its intro. It lays down a cream full-screen layer and a photo
 * backdrop that starts transparent, then the two characters in a container with gradients and a
 * cover, then falling snow and the logo. The Play button appears straight away when offline, or
 * once the server's A/B tag request settles, and tapping it leads to a loading scene aimed at the
 * map. onEnter schedules two delayed steps through performAfterDelay: fading the backdrop in and
 * the cover out, then starting the characters' random sequences. Delayed steps and the button
 * target hold the scene weakly, so a released scene simply skips them.
 */
#include "app/KPHomeScene.h"

#include <algorithm>

#include "app/KPLoadingScene.h"
#include "fw/Actions.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/ParticleSystem.h"
#include "fw/Sprite.h"
#include "fw/TextureCache.h"
#include "model/KPDeviceHelper.h"
#include "platform/Localization.h"
#include "platform/RunLoop.h"
#include "services/KPNetworkReachability.h"
#include "services/KPScreenTagging.h"
#include "services/ServerConfigManager.h"
#include "ui/ColorFromHex.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPColor.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"
#include "worldart/KPNerys.h"
#include "worldart/KPTobin.h"

namespace zel {
namespace {

// Picks the -ipad asset variants for backdrop and snow; layout sizes use KPDeviceHelper::isiPad()
// instead.
bool isIPadSD() { return KPDeviceHelper::sharedHelper().isIPadSD(); }

fw::Color3B hexColour(unsigned hex) { return toColor3B(colorFromHex(hex)); }

// Tints one overlay texture with the scene's cream and centres it in the character's content box,
// ready to be added as that character's child.
std::shared_ptr<fw::Sprite> characterGradient(const fw::Node& character) {
    auto gradient = fw::Sprite::create("characterOverGradient.png");
    gradient->setColor(hexColour(KPHomeScene::kCreamColour));
    gradient->setPosition(character.contentSize().width / 2.0f, character.contentSize().height / 2.0f);
    return gradient;
}

}  // namespace

std::shared_ptr<KPHomeScene> KPHomeScene::create() {
    auto scene = std::make_shared<KPHomeScene>();
    scene->init();
    return scene;
}

// Smaller screens sit the characters lower: a 480-point-high screen gets 50, a 568-point phone 80
// and a 1024-point iPad 120.
float KPHomeScene::characterContainerY(float screenHeight, bool pad) {
    if (screenHeight <= 480.0f) return 50.0f;
    return pad ? 120.0f : 80.0f;
}

void KPHomeScene::init() {
    KPBaseScene::init();
    playBtnTapped_ = false;
    const float width = KPPositionHelper::getScreenWidth();
    const float height = KPPositionHelper::getScreenHeight();
    addChild(fw::LayerColor::create(hexColour(kCreamColour), 1.0f, {width, height}), 0);

    // Starts fully transparent; fadeInElements fades it in after kFadeInElementsDelay.
    backdrop_ = fw::Sprite::create(isIPadSD() ? "HomeSceneBg-ipad.jpg" : "HomeSceneBg.jpg");
    backdrop_->setAnchorPoint({0.0f, 0.0f});
    backdrop_->setOpacity(0.0f);
    addChild(backdrop_, 0);

    // Characters go in at z-order 0, snow at 2 and the logo at 3, so the snow falls in front of
    // the characters and behind the logo.
    addNerysAndTobin();

    addSnow();

    logoSprite_ = fw::Sprite::create("horizLogoClean.png");
    logoSprite_->setPosition(width * 0.5f, height * 0.6f);
    addChild(logoSprite_, 3);

    // Offline, this adds the Play button at once; online, only when the A/B tag request answers.
    askServers();
    setBackgroundColor(themeColorOrWhite(KPThemeManager::sharedManager().getTheme(0)->backgroundColor));
}

void KPHomeScene::addSnow() {
    const float width = KPPositionHelper::getScreenWidth();
    snow_ = fw::ParticleSystem::create(isIPadSD() ? "snow-ipad.plist" : "snow.plist");
    // Flakes are born at the emitter's origin plus the position variance: the origin goes to the
    // middle of the top edge and the variance reaches both sides, so the snow falls into view.
    snow_->setPosition(width / 2.0f, KPPositionHelper::getScreenHeight());
    auto& spread = snow_->definition().positionVariance;
    // Widens the configured spread to at least half the screen width and never narrows a wider
    // one: on a 320-point screen a variance of 100 becomes 160.
    spread.x = std::max(spread.x, width / 2.0f);
    addChild(snow_, 2);
}

void KPHomeScene::askServers() {
    if (!KPNetworkReachability::isInternetReachable()) {
        addPlayButton();
        return;
    }
    // Held weakly so a reply arriving after the scene is gone adds nothing.
    std::weak_ptr<fw::Node> weak = weak_from_this();
    auto addButton = [weak] {
        if (const auto self = std::static_pointer_cast<KPHomeScene>(weak.lock())) self->addPlayButton();
    };
    auto& config = ServerConfigManager::sharedClient();
    // The same callback serves success and failure, so the Play button shows either way once the
    // request settles.
    config.getABTestTagWithSuccess(addButton, addButton);
    // The manager records whether a newer version exists; the map's banner reads it.
    config.getVersionInfoWithSuccess(nullptr, nullptr);
}

void KPHomeScene::addNerysAndTobin() {
    nerys_ = KPNerys::create();
    tobin_ = KPTobin::create();
    // Both characters get the same anchor, half scale and hat setup before they are aligned below.
    for (KPCharacter* character : {static_cast<KPCharacter*>(nerys_.get()), static_cast<KPCharacter*>(tobin_.get())}) {
        character->setAnchorPoint({0.5f, 0.5f});
        character->setScale(0.5f);
        character->addHat(false);
    }
    const float width = KPPositionHelper::getScreenWidth();
    const float height = KPPositionHelper::getScreenHeight();
    charContainerNode_ = fw::Node::create();
    charContainerNode_->setContentSize({width, tobin_->contentSize().height});
    charContainerNode_->setAnchorPoint({0.0f, 0.0f});
    charContainerNode_->setPosition(width / 2.0f, characterContainerY(height, KPDeviceHelper::isiPad()));
    addChild(charContainerNode_, 0);
    // Lays the two characters side by side in the container with kCharacterPadding between them,
    // truncated to whole points.
    KPPositionHelper::horizontallyAlignSpritesFromArray({nerys_, tobin_}, static_cast<int>(kCharacterPadding),
                                                        *charContainerNode_);

    tobinGradient_ = characterGradient(*tobin_);
    tobin_->addChild(tobinGradient_);
    nerysGradient_ = characterGradient(*nerys_);
    nerys_->addChild(nerysGradient_);

    const bool pad = KPDeviceHelper::isiPad();
    // The cover is 60% of the screen wide truncated to whole points (192 on a 320-point screen),
    // 200 tall on iPad and 120 on phones. It starts opaque and fadeInElements fades it out while
    // the backdrop fades in over the same time.
    characterCover_ = fw::LayerColor::create(hexColour(kCoverColour), 1.0f,
                                             {static_cast<float>(static_cast<int>(0.6f * width)), pad ? 200.0f : 120.0f});
    characterCover_->setIgnoreAnchorPointForPosition(false);
    characterCover_->setAnchorPoint({0.5f, 0.0f});
    characterCover_->setPosition(width / 2.0f, 0.0f);
    addChild(characterCover_, 0);
}

void KPHomeScene::addPlayButton() {
    // Runs at most once per scene: any later call finds the button already made and returns.
    if (playNowBtn_) return;
    const bool pad = KPDeviceHelper::isiPad();
    playNowBtn_ = KPCallToActionButton::create();
    playNowBtn_->initWithTitle(plat::localized("Play"), KPCallToActionButton::kDefaultFont, pad ? 28.0f : 14.0f,
                               pad ? fw::Size{200.0f, 46.0f} : fw::Size{120.0f, 28.0f});
    playNowBtn_->setName("playNowBtn");
    playNowBtn_->setPosition(KPPositionHelper::getScreenWidth() * 0.5f, KPPositionHelper::getScreenHeight() * 0.5f);
    std::weak_ptr<fw::Node> weak = weak_from_this();
    // The scene owns the button, so the target holds the scene weakly to avoid the two keeping
    // each other alive.
    playNowBtn_->setTarget([weak](fw::Button&) {
        if (const auto self = std::static_pointer_cast<KPHomeScene>(weak.lock())) self->onPlayNowClicked();
    });
    addChild(playNowBtn_, 0);
    // Only the normal-state background and the title fade in from zero; a part the button lacks is
    // skipped.
    for (const auto& part : {playNowBtn_->backgroundNode(fw::Button::State::Normal), playNowBtn_->titleNode()}) {
        if (!part) continue;
        part->setOpacity(0.0f);
        part->runAction(fw::FadeIn::create(kPlayButtonFadeSeconds));
    }
}

// Runs a member step on the main run loop after a delay, holding the scene weakly so a scene
// released in the meantime skips the step.
void KPHomeScene::performAfterDelay(double seconds, void (KPHomeScene::*step)()) {
    std::weak_ptr<fw::Node> weak = weak_from_this();
    plat::RunLoop::main().performAfterDelay(seconds, [weak, step] {
        if (const auto self = std::static_pointer_cast<KPHomeScene>(weak.lock())) ((*self).*step)();
    });
}

void KPHomeScene::onEnter() {
    KPBaseScene::onEnter();
    // Both delays count from entering. startCharactersRandomAnimations checks isLeaving, since the
    // player may have tapped Play by then.
    performAfterDelay(kFadeInElementsDelay, &KPHomeScene::fadeInElements);
    performAfterDelay(kCharactersStartDelay, &KPHomeScene::startCharactersRandomAnimations);
}

void KPHomeScene::transitionOnScreen() {
    // The screen is tagged before the base class runs its own transition.
    tagCurrentScreen(kScreenName);
    KPBaseScene::transitionOnScreen();
}

void KPHomeScene::fadeInElements() {
    backdrop_->runAction(fw::FadeIn::create(kBackdropFadeSeconds));
    characterCover_->runAction(fw::FadeOut::create(kBackdropFadeSeconds));
}

void KPHomeScene::startCharactersRandomAnimations() {
    // A scene already on its way out keeps its characters still.
    if (isLeaving()) return;
    tobin_->playRandomSequence();
    nerys_->playRandomSequence();
}

void KPHomeScene::stopCharactersRandomAnimations() {
    tobin_->stopSequence();
    nerys_->stopSequence();
}

void KPHomeScene::onPlayNowClicked() {
    // The first tap wins; further taps during the transition are ignored, so only one loading
    // scene is made.
    if (playBtnTapped_) return;
    playBtnTapped_ = true;
    transitionOffScreenWithNewScene(KPLoadingScene::sceneWithTargetScene(KPLoadingScene::kTargetMap));
}

void KPHomeScene::transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) {
    // Characters stop before the exit, so no sequence runs while the scene goes away.
    stopCharactersRandomAnimations();
    exitToAndReplaceScene(std::move(next));
}

void KPHomeScene::onExit() {
    auto& textures = fw::TextureCache::shared();
    // Both backdrop variants leave the texture cache whichever one was loaded, along with the logo
    // and gradient, before the base onExit runs.
    for (const char* name : {"HomeSceneBg.jpg", "HomeSceneBg-ipad.jpg", "horizLogoClean.png", "characterOverGradient.png"}) {
        textures.removeTextureForKey(name);
    }
    KPBaseScene::onExit();
}

}  // namespace zel
