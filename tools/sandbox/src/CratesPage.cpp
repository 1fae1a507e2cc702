// Supply crates: the crate wheel spinning on a level's crates (again every few seconds), the crate
// list scrolling through the nine crates, the crate purchase with its three packs, and the power-up
// explanation over a board-sized strip. Buttons along the bottom open each again.
#include <functional>
#include <memory>
#include <string>

#include "fw/Actions.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/SpriteFrameCache.h"
#include "game/KPPowerUpSpinner.h"
#include "game/KivoPuzzlePowerUpTutorialOverlay.h"
#include "game/PopUpSupplyCrateInfo.h"
#include "game/PopUpSupplyCratePurchase.h"
#include "headless/HeadlessHost.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PowerUpType.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"
#include "ui/KPPositionHelper.h"
#include "ui/KPTransitionHelper.h"

namespace sandbox {
namespace {

// These constants style the four bottom buttons. The pressed colour has lower values in each
// colour channel than the normal one.
constexpr const char* kFont = "GothamMedium";
constexpr fw::Color4F kButtonColour{1.0f, 0.69f, 0.23f, 1.0f};
constexpr fw::Color4F kButtonPressed{0.8f, 0.55f, 0.15f, 1.0f};

// The node owns the bottom buttons. The spinner, the two pop-ups and the explanation strip are
// added to the page rather than to this node, so their z orders are compared with the node's own
// 950: the pop-ups at 1000 sit over it, while the spinner at 900 and the strip at 800 sit under
// it.
class CratesDemo : public fw::Node {
public:
    // The seconds between automatic spins. replayCratesPage's timings assume this value of 6.
    static constexpr double kSpinEvery = 6.0;

    // Stores the page pointer and the unit that spin and explain dereference later. Both pop-ups
    // are created once here and only slid in afterwards.
    void build(fw::Scene& page) {
        page_ = &page;
        unit_ = layoutUnit(page.contentSize());
        // The spinner's sprite frames are loaded before the first spin uses them.
        fw::SpriteFrameCache::shared().addSpriteFramesWithFile("PowerUpSpinner.plist");
        const float w = page.contentSize().width;
        // The four buttons sit at 20, 40, 60 and 80% of the width, 16 units up. Each callback
        // captures this.
        addButton("Spin", {w * 0.2f, 16 * unit_}, [this] { spin(); });
        addButton("Crates", {w * 0.4f, 16 * unit_}, [this] { showInfo(); });
        addButton("Buy", {w * 0.6f, 16 * unit_}, [this] { showPurchase(); });
        addButton("Explain", {w * 0.8f, 16 * unit_}, [this] { explain(); });
        info_ = zel::PopUpSupplyCrateInfo::initWithExitBlock(nullptr);
        page.addChild(info_, 1000);
        purchase_ = zel::PopUpSupplyCratePurchase::initWithExitBlock(nullptr);
        page.addChild(purchase_, 1000);
    }

    // The first spin is immediate; the scheduled ones follow every kSpinEvery seconds.
    void onEnter() override {
        fw::Node::onEnter();
        spin();
        schedule("spin", [this](double) { spin(); }, kSpinEvery);
    }

    void spin() {
        // A spin started before the previous one is removed replaces it, so at most one spinner
        // made by this method stays on the page.
        if (spinner_) spinner_->removeFromParent();
        // The same three power-ups are offered on every spin.
        spinner_ = zel::KPPowerUpSpinner::powerUpSpinnerWithPowerups(
            {zel::KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpWaterfall),
             zel::KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpDynamite),
             zel::KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpAnchorSmash)});
        const fw::Vec2 centre = zel::KPPositionHelper::getCenterPoint();
        spinner_->setPosition(centre.x, centre.y - 55 * unit_);
        page_->addChild(spinner_, 900);
        // The end block holds a weak pointer, so it does not keep the spinner alive. Once a prize
        // is shown, the spinner waits 0.4 s and then removes itself.
        std::weak_ptr<zel::KPPowerUpSpinner> shown = spinner_;
        spinner_->showPowerUpSpinnerWithEndBlock([shown](const std::shared_ptr<zel::KivoPuzzlePowerUp>&) {
            if (auto spinner = shown.lock()) spinner->runAction(fw::Sequence::create(fw::DelayTime::create(0.4), fw::RemoveSelf::create()));
        });
    }

    void showInfo() {
        // The other pop-up is sent back first, so only one of the two is on screen at a time.
        purchase_->backButtonPressed();
        zel::KPTransitionHelper::transitionOnScreenFromRight(*info_);
    }

    void showPurchase() {
        info_->backButtonPressed();
        zel::KPTransitionHelper::transitionOnScreenFromRight(*purchase_);
    }

    void hidePopUps() {
        info_->backButtonPressed();
        purchase_->backButtonPressed();
    }

    void explain() {
        // The strip spans the full width and is 120 units shorter than the page, raised 40 units
        // above the button row. For a page 480 tall at unit 1 it covers y 40 to 400.
        const fw::Size size{page_->contentSize().width, page_->contentSize().height - 120 * unit_};
        auto strip = fw::LayerColor::create({40, 46, 58}, 1.0f, size);
        strip->setPosition(0.0f, 40 * unit_);
        page_->addChild(strip, 800);
        auto overlay = zel::KivoPuzzlePowerUpTutorialOverlay::initWithSize(size);
        overlay->addLabelsForPowerUp(*zel::KivoPuzzlePowerUp::powerUpWithType(zel::kPowerUpBombPlacer));
        overlay->setBombTutorialStringForDotColor(2);
        strip->addChild(overlay);
        overlay->fadeIn();
        std::weak_ptr<zel::KivoPuzzlePowerUpTutorialOverlay> weak = overlay;
        // After 3 s the overlay fades out; 0.4 s later the strip removes itself, taking the
        // overlay with it as its child. The weak pointer skips the fade if the overlay is already
        // gone.
        strip->runAction(fw::Sequence::create(fw::DelayTime::create(3.0), fw::CallFunc::create([weak] {
                                                  if (auto shown = weak.lock()) shown->fadeOut();
                                              }),
                                              fw::DelayTime::create(0.4), fw::RemoveSelf::create()));
    }

private:
    void addButton(const std::string& title, fw::Vec2 at, std::function<void()> action) {
        auto label = fw::Label::create(title, kFont, 10 * unit_);
        auto button = fw::Button::create(label, fw::LayerColor::create({255, 255, 255}, 1.0f, fw::Size{56 * unit_, 22 * unit_}));
        button->setBackgroundColor(kButtonColour, fw::Button::State::Normal);
        button->setBackgroundColor(kButtonPressed, fw::Button::State::Highlighted);
        button->setPosition(at);
        // The std::function is copied into the button's target, so the caller's copy may go away.
        button->setTarget([action](fw::Button&) { action(); });
        addChild(button);
    }

    fw::Scene* page_ = nullptr;
    float unit_ = 1.0f;
    std::shared_ptr<zel::KPPowerUpSpinner> spinner_;
    std::shared_ptr<zel::PopUpSupplyCrateInfo> info_;
    std::shared_ptr<zel::PopUpSupplyCratePurchase> purchase_;
};

// A weak pointer, so the replay never keeps the demo alive. Each use locks it and skips the step
// if the page is gone.
std::weak_ptr<CratesDemo> shownDemo;

}  // namespace

void buildCratesPage(fw::Scene& page) {
    auto demo = std::make_shared<CratesDemo>();
    page.addChild(demo, 950);
    demo->build(page);
    shownDemo = demo;
}

void replayCratesPage(headless::HeadlessHost& host, const std::string& screenshot) {
    const auto shoot = [&](const char* stage) {
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, stage));
    };
    // Screenshots are taken at 2.4 s, while the spin runs, and at 4.55 s, once the prize shows.
    // Both come before the next spin at 6 s.
    host.advance(2.4);
    shoot("spinning");
    host.advance(4.55 - 2.4);
    shoot("prize");
    if (auto demo = shownDemo.lock()) demo->showInfo();
    host.advance(2.0);
    shoot("info");
    if (auto demo = shownDemo.lock()) demo->showPurchase();
    host.advance(2.0);
    shoot("purchase");
    if (auto demo = shownDemo.lock()) {
        demo->hidePopUps();
        demo->explain();
    }
    // The last shot comes 0.5 s into the explanation, well before its 3 s fade.
    host.advance(0.5);
    shoot("explain");
}

}  // namespace sandbox
