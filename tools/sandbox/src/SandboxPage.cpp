#include "sandbox/SandboxPage.h"

#include "fw/Director.h"
#include "fw/TouchDispatcher.h"
#include "sandbox/SandboxNodes.h"
#include "sandbox/SandboxPages.h"

namespace sandbox {
namespace {

constexpr fw::Color3B kBackground{34, 40, 49};
constexpr fw::Color3B kTab{255, 176, 59};
constexpr fw::Size kTabSize{64, 28};
constexpr const char* kTitleFont = "GothamMedium";

struct PageEntry {
    const char* title;
    void (*build)(fw::Scene&);
};

constexpr PageEntry kPages[] = {
    {"Actions and eases", buildEasesPage},
    {"Nodes, shapes and labels", buildNodesPage},
    {"Widgets", buildWidgetsPage},
    {"Themes and shapes", buildLookPage},
};

}  // namespace

int SandboxPage::pageCount() { return static_cast<int>(std::size(kPages)); }

std::shared_ptr<SandboxPage> SandboxPage::create(int index) {
    const int count = pageCount();
    auto page = std::make_shared<SandboxPage>(((index % count) + count) % count);
    page->addFrame(kPages[page->index()].title);
    kPages[page->index()].build(*page);
    return page;
}

SandboxPage::SandboxPage(int index) : index_(index) {}

fw::Size SandboxPage::tabSize() const { return kTabSize * layoutUnit(contentSize()); }

void SandboxPage::addFrame(const std::string& title) {
    const fw::Size view = contentSize();
    const float unit = layoutUnit(view);
    const fw::Size tabSize = this->tabSize();
    addChild(BoxNode::create(view, kBackground), -10);
    auto heading = makeCaption(title, kTitleFont, 17 * unit);
    heading->setAnchorPoint({0.0f, 0.5f});
    heading->setPosition(10 * unit, view.height - tabSize.height / 2 - 4 * unit);
    addChild(heading);

    auto tab = BoxNode::create(tabSize, kTab);
    tab->setPosition(view.width - tabSize.width - 4 * unit, view.height - tabSize.height - 4 * unit);
    addChild(tab);
    auto next = makeCaption("Next " + std::to_string((index_ + 1) % pageCount() + 1) + "/" +
                                std::to_string(pageCount()),
                            kTitleFont, 11 * unit, {34, 40, 49});
    next->setPosition(tabSize.width / 2, tabSize.height / 2);
    tab->addChild(next);
}

bool SandboxPage::onNextTab(fw::Vec2 location) const {
    const fw::Size view = contentSize(), tab = tabSize();
    const float margin = 8 * layoutUnit(view);
    return location.x >= view.width - tab.width - margin && location.y >= view.height - tab.height - margin;
}

void SandboxPage::onEnter() {
    fw::Scene::onEnter();
    fw::Director::shared().touchDispatcher().addTargetedHandler(
        std::static_pointer_cast<SandboxPage>(shared_from_this()), 0, true);
}

void SandboxPage::onExit() {
    fw::Director::shared().touchDispatcher().removeHandler(this);
    fw::Scene::onExit();
}

bool SandboxPage::touchBegan(const fw::Touch&) { return true; }

void SandboxPage::touchEnded(const fw::Touch& touch) {
    if (onNextTab(touch.location())) fw::Director::shared().replaceScene(create(index_ + 1));
}

}  // namespace sandbox
