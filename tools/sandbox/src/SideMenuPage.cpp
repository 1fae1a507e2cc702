// The side menu in both forms: the in-level menu slides in from the right edge, a button in the
// strip left of it switches to the map form and back, and the map form's tab raises the list of
// tutorial packs. The switches store and apply the settings as in the game.
#include <memory>
#include <string>

#include "fw/Button.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "game/HUDwithGameMenu.h"
#include "headless/HeadlessHost.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"

namespace sandbox {
namespace {

constexpr const char* kDemoName = "side menu demo";
constexpr const char* kFont = "GothamMedium";
constexpr fw::Color4F kButtonColour{0.98f, 0.69f, 0.23f, 1.0f};
constexpr fw::Color4F kButtonPressed{0.80f, 0.55f, 0.18f, 1.0f};
constexpr double kSlideSeconds = 2.0;

class SideMenuDemo : public fw::Node {
public:
    void build(fw::Scene& page) {
        page_ = &page;
        const fw::Size view = page.contentSize();
        const float unit = layoutUnit(view);
        auto label = fw::Label::create("Form", kFont, 10 * unit);
        auto button = fw::Button::create(label, fw::LayerColor::create({255, 255, 255}, 1.0f, fw::Size{44 * unit, 22 * unit}));
        button->setBackgroundColor(kButtonColour, fw::Button::State::Normal);
        button->setBackgroundColor(kButtonPressed, fw::Button::State::Highlighted);
        button->setPosition(25 * unit, view.height / 2);
        button->setTarget([this](fw::Button&) { switchForm(); });
        addChild(button);
        showForm(zel::HUDwithGameMenu::kTypeInLevel);
    }

    void switchForm() {
        showForm(menu_ && menu_->type() == zel::HUDwithGameMenu::kTypeInLevel ? zel::HUDwithGameMenu::kTypeMap
                                                                               : zel::HUDwithGameMenu::kTypeInLevel);
    }

    void showForm(int type) {
        if (menu_) menu_->removeFromParent();
        menu_ = type == zel::HUDwithGameMenu::kTypeMap ? zel::HUDwithGameMenu::HUDwithMapMenu()
                                                       : zel::HUDwithGameMenu::inLevelMenu();
        // Under the page's title and tab, over its background.
        page_->addChild(menu_, -1);
        menu_->transitionOnScreenWithDelay(0.0f);
        menu_->update();
    }

    const std::shared_ptr<zel::HUDwithGameMenu>& menu() const { return menu_; }

private:
    fw::Scene* page_ = nullptr;
    std::shared_ptr<zel::HUDwithGameMenu> menu_;
};

SideMenuDemo* demoOf(const std::shared_ptr<fw::Scene>& page) {
    if (!page) return nullptr;
    return dynamic_cast<SideMenuDemo*>(page->getChildByName(kDemoName).get());
}

}  // namespace

void buildSideMenuPage(fw::Scene& page) {
    auto demo = std::make_shared<SideMenuDemo>();
    demo->setName(kDemoName);
    page.addChild(demo, 1);
    demo->build(page);
}

void replaySideMenuPage(headless::HeadlessHost& host, const std::string& screenshot) {
    auto* demo = demoOf(host.director().runningScene());
    if (!demo) return;
    host.advance(kSlideSeconds);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "level"));
    demo->switchForm();
    host.advance(kSlideSeconds);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "map"));
    demo->menu()->tutorialsButtonPressed();
    host.advance(kSlideSeconds);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "tutorials"));
}

}  // namespace sandbox
