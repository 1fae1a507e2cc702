/*
 * Builds a screen for viewing HUD pieces on their own. A dark grey backdrop fills the screen. A
 * red Exit button near the top leaves for the home scene. A connect panel sits at the centre,
 * twice its set size on iPad, and a progress bar sits below it. The scene must be made through
 * create(), because init() takes shared_from_this() to wire the button.
 */
#include "editor/KPHudTesterScene.h"

#include "app/KPHomeScene.h"
#include "fw/LayerColor.h"
#include "model/KPDeviceHelper.h"
#include "platform/Localization.h"
#include "services/KPFacebookConnectModule.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPProgressBarNode.h"

namespace zel {
namespace {

constexpr unsigned char kDarkGrey = 85;  // a white level of one third

}  // namespace

std::shared_ptr<KPHudTesterScene> KPHudTesterScene::create() {
    auto scene = std::make_shared<KPHudTesterScene>();
    // init() runs only after make_shared, since it calls shared_from_this(), which needs the scene
    // already owned by a shared_ptr.
    scene->init();
    return scene;
}

void KPHudTesterScene::init() {
    KPBaseScene::init();
    const float width = KPPositionHelper::getScreenWidth();
    const float height = KPPositionHelper::getScreenHeight();
    setContentSize({width, height});
    auto backdrop = fw::LayerColor::create({kDarkGrey, kDarkGrey, kDarkGrey}, 1.0f, {width, height});
    backdrop->setPosition(0.0f, 0.0f);
    addChild(backdrop, 0);

    auto exit = KPCallToActionButton::callToActionButtonWithTitle(plat::localized("Exit"));
    exit->setToColor({1.0f, 0.0f, 0.0f, 1.0f});
    // The handler keeps only a weak pointer. The button is a child of the scene, so a strong
    // capture would keep the scene alive through its own child.
    std::weak_ptr<KPHudTesterScene> weak = std::static_pointer_cast<KPHudTesterScene>(shared_from_this());
    exit->setTarget([weak](fw::Button& button) {
        if (auto scene = weak.lock()) scene->onBtnExitClicked(button);
    });
    exit->setPosition(width * 0.5f, height * 0.9f);
    addChild(exit, kZExit);

    // On iPad both sides of kConnectPanelSize are doubled; elsewhere the size is used as it
    // stands.
    const float scale = KPDeviceHelper::isiPad() ? 2.0f : 1.0f;
    auto connect = KPFacebookConnectModule::initFacebookConnectModuleWithContentSize(
        {kConnectPanelSize.width * scale, kConnectPanelSize.height * scale});
    connect->setPosition(width * 0.5f, height * 0.5f);
    addChild(connect, 0);

    auto loading = KPProgressBarNode::initWithProgressBarNode();
    loading->setPosition(width * 0.5f, height * 0.3f);
    addChild(loading, 0);
}

void KPHudTesterScene::onBtnExitClicked(fw::Button&) { transitionOffScreenWithNewScene(KPHomeScene::create()); }

}  // namespace zel
