/*
 * Base scene for the game's screens. On init it builds a coloured base layer behind a themed
 * full-screen background. On entry it fades in, loads the player record, starts the menu music if
 * nothing is playing and reapplies the stored music and sound settings. Leaving goes through
 * beginLeaving, so only the first request in a scene takes effect. The new scene replaces this one
 * after kReplaceDelaySeconds, either right away or after a fade-out.
 */
#include "ui/KPBaseScene.h"

#include "fw/Actions.h"
#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "fw/Sprite.h"
#include "model/KPDefaultHelper.h"
#include "model/KPSettingsToggle.h"
#include "model/KivoPuzzlePlayerManager.h"
#include "platform/RunLoop.h"
#include "ui/ColorFromHex.h"
#include "ui/KPColor.h"
#include "ui/KPPolyTexture.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {
namespace {

// Full-screen rect sprite centred on the screen. It serves both as the fixed base layer and as the
// tintable background.
std::shared_ptr<fw::Sprite> screenLayer() {
    const fw::Size screen{KPPositionHelper::getScreenWidth(), KPPositionHelper::getScreenHeight()};
    auto layer = fw::Sprite::createWithTexture(KPPolyTexture::makeRectOfSize(screen, 0.0f));
    layer->setPosition(KPPositionHelper::getCenterPoint());
    return layer;
}

// Runs the toggle's on or off method to match its stored value, so each scene entry reapplies the
// setting.
void applyStoredSetting(int type) {
    const auto toggle = KPSettingsToggle::settingsWithType(type);
    if (KPDefaultHelper::getToggleValueForKey(*toggle)) {
        toggle->toggleOnMethod();
    } else {
        toggle->toggleOffMethod();
    }
}

}  // namespace

std::shared_ptr<KPBaseScene> KPBaseScene::create() {
    auto scene = std::make_shared<KPBaseScene>();
    scene->init();
    return scene;
}

void KPBaseScene::init() {
    auto base = screenLayer();
    tintNode(*base, colorFromHex(kBaseLayerColour));
    // z -2 keeps the base layer behind the background and behind children added at the default z.
    addChild(base, -2);
    background_ = screenLayer();
    setBackgroundColor(themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->backgroundColor));
    addChild(background_);
}

void KPBaseScene::onEnter() {
    fw::Scene::onEnter();
    transitionOnScreen();
    // Every screen may show the player's progress or lives: the record is loaded on the first entry.
    KivoPuzzlePlayerManager::sharedManager().playerMe();
    audioSetup();
}

void KPBaseScene::transitionOnScreen() {
    setCascadeOpacityEnabled(true);
    setOpacity(0.0f);
    stopAllActions();
    // Opacity is set to 0 first so the fade always starts from invisible. Stopping earlier actions
    // drops any fade still running.
    runAction(fw::Sequence::create(fw::FadeIn::create(kFadeSeconds)));
}

void KPBaseScene::audioSetup() {
    fw::AudioEngine& audio = fw::audioEngine();
    // The menu music starts only when nothing is playing, so a track from an earlier scene carries
    // on. The stored toggles then switch music and effects on or off.
    if (!audio.isBackgroundMusicPlaying()) {
        audio.playBackgroundMusic(kMenuMusic, true);
        audio.setBackgroundMusicVolume(kMusicVolume);
    }
    applyStoredSetting(kSettingsToggleMusic);
    applyStoredSetting(kSettingsToggleSoundEffects);
}

// Returns true only on the first call. Both ways of leaving check it, so a second leave request in
// the same scene does nothing.
bool KPBaseScene::beginLeaving() {
    if (isLeaving_) return false;
    isLeaving_ = true;
    return true;
}

void KPBaseScene::transitionOffScreenWithNewScene(std::shared_ptr<fw::Scene> next) {
    if (!beginLeaving()) return;
    std::weak_ptr<KPBaseScene> weak = std::static_pointer_cast<KPBaseScene>(shared_from_this());
    setCascadeOpacityEnabled(true);
    stopAllActions();
    // The replacement is scheduled only after the fade ends. The weak pointer skips it if the
    // scene has been freed by then.
    runAction(fw::Sequence::create(fw::FadeOut::create(kFadeSeconds), fw::CallFunc::create([weak, next] {
        if (const auto alive = weak.lock()) alive->finishLeaving(next);
    })));
}

void KPBaseScene::exitToAndReplaceScene(std::shared_ptr<fw::Scene> next) {
    if (!beginLeaving()) return;
    finishLeaving(std::move(next));
}

void KPBaseScene::finishLeaving(std::shared_ptr<fw::Scene> next) {
    // Guards against scheduling the replacement twice.
    if (replacementScheduled_) return;
    replacementScheduled_ = true;
    fw::Director::shared().purgeCachedData();
    std::weak_ptr<fw::Node> weak = weak_from_this();
    plat::RunLoop::main().performAfterDelay(kReplaceDelaySeconds, [weak, next] {
        // The replacement is skipped if this scene is gone by the time the delay ends.
        if (!weak.expired()) fw::Director::shared().replaceScene(next);
    });
}

// Pushes the next scene on top after the delay and keeps this one beneath it. It sets no leaving
// flag, so repeated calls each push.
void KPBaseScene::exitToScene(std::shared_ptr<fw::Scene> next) {
    std::weak_ptr<fw::Node> weak = weak_from_this();
    plat::RunLoop::main().performAfterDelay(kReplaceDelaySeconds, [weak, next] {
        if (!weak.expired()) fw::Director::shared().pushScene(next);
    });
}

void KPBaseScene::setBackgroundColor(fw::Color4F color) {
    if (background_) tintNode(*background_, color);
}

}  // namespace zel
