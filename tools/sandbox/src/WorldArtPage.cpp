// The world art: a chosen world's band on a stand-in map content, on stage with its decoration
// running (animations, parallax, clouds above everything, particles). The band scrolls up and down
// by itself; buttons choose the world, stop the scroll and switch the low-end device class on and
// off (the world is rebuilt, as the map does when it loads it again).
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fw/Button.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "headless/HeadlessHost.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxShapes.h"
#include "sandbox/WorldArtShapes.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPWorldBaseNode.h"
#include "worldart/KPWorldBeyondNode.h"
#include "worldart/KPWorldBeyondTwoNode.h"
#include "worldart/KPWorldDesertNode.h"
#include "worldart/KPWorldFireNode.h"
#include "worldart/KPWorldHomeNode.h"
#include "worldart/KPWorldIceNode.h"
#include "worldart/KPWorldMoreNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSeaNode.h"
#include "worldart/KPWorldSpaceNode.h"

namespace sandbox {
namespace {

// The worlds the page can show; `key` names their screenshots.
struct ChoosableWorld {
    const char* title;
    const char* key;
    std::function<std::shared_ptr<zel::KPWorldBaseNode>()> make;
};

const std::vector<ChoosableWorld>& choosableWorlds() {
    static const std::vector<ChoosableWorld> worlds{
        {"Antarctic", "ice", [] { return zel::KPWorldIceNode::create(); }},
        {"Fire forest", "fire", [] { return zel::KPWorldFireNode::create(); }},
        {"Home", "home", [] { return zel::KPWorldHomeNode::create(); }},
        {"Desert", "desert", [] { return zel::KPWorldDesertNode::create(); }},
        {"Top", "top", [] { return zel::KPWorldMoreNode::create(); }},
        {"Undersea", "undersea", [] { return zel::KPWorldSeaNode::create(); }},
        {"Space", "space", [] { return zel::KPWorldSpaceNode::create(); }},
        {"Beyond", "beyond", [] { return zel::KPWorldBeyondNode::create(); }},
        {"Beyond two", "beyond-two", [] { return zel::KPWorldBeyondTwoNode::create(); }},
    };
    return worlds;
}

// The world the page opens on (--world).
std::size_t& openingWorld() {
    static std::size_t index = 0;
    return index;
}

// The scroll's clock at which the band shows its upper part (about 0.8 of the way up).
constexpr double kNearTheTopSeconds = 5.5;

// The stand-in map content: holds the chosen world, scrolls its band up and down and posts each step.
class ShowcaseStage : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(zel::KPWorldBaseNode&) override {}

    void start() {
        scheduleUpdate();
        show(openingWorld());
    }
    void show(std::size_t index) {
        if (world) {
            world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
            world->removeFromParent();
            background->removeFromParent();
        }
        chosen = index % choosableWorlds().size();
        world = choosableWorlds()[chosen].make();
        background = world->createBackgroundNode();
        addChild(background, 0);
        addChild(world, 10);
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
        time = 0.0;
        step(0.0);
    }
    void update(double dt) override {
        if (scrolling) step(dt);
    }
    // From the band's bottom to its top and back.
    void step(double dt) {
        time += dt;
        const double span = std::max(0.0f, world->getIdealContentHeight() - zel::KPPositionHelper::getScreenHeight());
        setPositionY(static_cast<float>(-span * (1.0 - std::cos(time * 0.4)) / 2.0));
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    }
    void rebuild() {
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    }
    std::string worldTitle() const { return std::string("World: ") + choosableWorlds()[chosen].title; }

    std::shared_ptr<zel::KPWorldBaseNode> world;
    std::shared_ptr<fw::Node> background;
    std::size_t chosen = 0;
    bool scrolling = true;
    double time = 0.0;
};

void setButtonTitle(fw::Button& button, const std::string& title) {
    if (auto label = std::dynamic_pointer_cast<fw::Label>(button.titleNode())) label->setString(title);
}

std::string lowEndTitle() { return plat::isLowEndForced() ? "Low-end: on" : "Low-end: off"; }

void setLowEnd(fw::Node& page, ShowcaseStage& stage, bool lowEnd) {
    plat::setLowEndForced(lowEnd);
    if (const auto button = std::dynamic_pointer_cast<fw::Button>(page.getChildByName("worldArtLowEnd"))) {
        setButtonTitle(*button, lowEndTitle());
    }
    stage.rebuild();
}

}  // namespace

void buildWorldArtPage(fw::Scene& page) {
    installGameContent();
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    auto stage = std::make_shared<ShowcaseStage>();
    stage->setName("worldArtStage");
    page.addChild(stage, -5);
    stage->start();
    addShapesShowcase(page, view, unit);
    std::weak_ptr<ShowcaseStage> weak = stage;
    auto chooser = addPageButton(page, stage->worldTitle(), {view.width * 0.5f, 80 * unit}, 140, unit);
    chooser->setName("worldArtChooser");
    chooser->setTarget([weak](fw::Button& button) {
        if (const auto s = weak.lock()) {
            s->show(s->chosen + 1);
            setButtonTitle(button, s->worldTitle());
        }
    });
    addPageButton(page, "Scroll: on", {view.width * 0.25f, 40 * unit}, 96, unit)->setTarget([weak](fw::Button& button) {
        if (const auto s = weak.lock()) {
            s->scrolling = !s->scrolling;
            setButtonTitle(button, s->scrolling ? "Scroll: on" : "Scroll: off");
        }
    });
    auto lowEnd = addPageButton(page, lowEndTitle(), {view.width * 0.75f, 40 * unit}, 96, unit);
    lowEnd->setName("worldArtLowEnd");
    lowEnd->setTarget([weak, &page](fw::Button&) {
        if (const auto s = weak.lock()) setLowEnd(page, *s, !plat::isLowEndForced());
    });
}

// Per world: animated near the band's bottom, scrolled up, then the other device class at the top.
// Half a second of frames, then quarter seconds, keep the replay short on every device class: every
// frame is drawn, and there are ten worlds.
bool isWorldArtChoice(const std::string& name) {
    return std::any_of(choosableWorlds().begin(), choosableWorlds().end(),
                       [&name](const ChoosableWorld& world) { return name == world.key; });
}

std::string worldArtChoicesHelp() {
    std::string help;
    for (const ChoosableWorld& world : choosableWorlds()) help += (help.empty() ? "" : ", ") + std::string(world.key);
    return help;
}

void chooseWorldArt(const std::string& name) {
    for (std::size_t i = 0; i < choosableWorlds().size(); ++i) {
        if (name == choosableWorlds()[i].key) openingWorld() = i;
    }
}

void replayWorldArtPage(headless::HeadlessHost& host, const std::string& screenshot) {
    const auto page = host.director().runningScene();
    const auto stage = page ? std::dynamic_pointer_cast<ShowcaseStage>(page->getChildByName("worldArtStage")) : nullptr;
    if (!stage) return;
    const auto shoot = [&](const std::string& shot) {
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, shot));
    };
    const bool wasLowEnd = plat::isLowEndForced();
    const auto chooser = std::dynamic_pointer_cast<fw::Button>(page->getChildByName("worldArtChooser"));
    for (std::size_t i = 0; i < choosableWorlds().size(); ++i) {
        const std::string key = choosableWorlds()[i].key;
        stage->show(i);
        if (chooser) setButtonTitle(*chooser, stage->worldTitle());
        host.advance(0.5);
        shoot(key + "-animated");
        stage->time = kNearTheTopSeconds;
        host.advance(0.25);
        shoot(key + "-scrolled");
        setLowEnd(*page, *stage, !wasLowEnd);
        host.advance(0.25);
        shoot(key + (wasLowEnd ? "-full" : "-lowend"));
        setLowEnd(*page, *stage, wasLowEnd);
    }
}

}  // namespace sandbox
