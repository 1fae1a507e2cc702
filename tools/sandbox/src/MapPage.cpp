// The world map: the nine stacked worlds with every level's button in the local player's state, the
// player's pin, the window of three loaded worlds with its loading bars, dragged by the mouse; the
// bottom drawer under it (its tabs from progress 11; headless replays open it on its postcards and
// medals panels).
#include <memory>

#include "app/HUDWithMapBottomMenu.h"
#include "app/KPMapScrollView.h"
#include "headless/HeadlessHost.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"

namespace sandbox {

void buildMapPage(fw::Scene& page) {
    installGameContent();
    auto map = zel::KPMapScrollView::initKPMapContentNode();
    map->setName("map");
    map->autoScrollToLastPlayed();
    page.addChild(map, -5);
    auto drawer = zel::HUDWithMapBottomMenu::HUDwithMapBottomMenu();
    drawer->setName("drawer");
    page.addChild(drawer, 40);
}

void replayMapPage(headless::HeadlessHost& host, const std::string& screenshot) {
    const auto page = host.director().runningScene();
    if (!page || !page->getChildByName("map")) return;
    host.advance(1.6);  // the pin has popped in, the bars have gone
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "opened"));
    const fw::Size view = page->contentSize();
    host.harness().drag({view.width / 2, view.height * 0.8f}, {view.width / 2, view.height * 0.2f}, 8);
    host.advance(1.0);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "scrolled"));

    const auto drawer = std::dynamic_pointer_cast<zel::HUDWithMapBottomMenu>(page->getChildByName("drawer"));
    if (!drawer) return;
    drawer->showBottomMenuWithState(zel::HUDWithMapBottomMenu::kPostcardsState);
    host.advance(1.6);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "postcards"));
    drawer->showBottomMenuWithState(zel::HUDWithMapBottomMenu::kMedalsState);
    host.advance(1.6);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "medals"));
}

}  // namespace sandbox
