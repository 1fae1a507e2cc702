// The world map: the nine stacked worlds with every level's button in the local player's state, the
// player's pin, the window of three loaded worlds with its loading bars, dragged by the mouse.
#include <memory>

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
}

}  // namespace sandbox
