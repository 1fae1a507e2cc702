#include "app/KPMapScene.h"

#include "fw/Label.h"
#include "services/KPScreenTagging.h"
#include "ui/KPColor.h"
#include "ui/KPDeviceHelper.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPThemeManager.h"

namespace zel {

std::shared_ptr<KPMapScene> KPMapScene::create() {
    auto scene = std::make_shared<KPMapScene>();
    scene->init();
    return scene;
}

void KPMapScene::init() {
    KPBaseScene::init();
    auto placeholder = fw::Label::create("Map", "GothamBook", KPDeviceHelper::isiPad() ? 48.0f : 24.0f);
    placeholder->setName("mapPlaceholder");
    placeholder->setColor(toColor3B(themeColorOrWhite(KPThemeManager::sharedManager().currentTheme()->labelDarkGrey)));
    placeholder->setPosition(KPPositionHelper::getCenterPoint());
    addChild(placeholder, 1);
}

void KPMapScene::transitionOnScreen() {
    tagCurrentScreen(kScreenName);
    KPBaseScene::transitionOnScreen();
}

}  // namespace zel
