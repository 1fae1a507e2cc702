// The world art: one world's band on a stand-in map content, with the machinery of its decoration
// running: the yeti (built from its items, animated or holding still), sprites running the ambient
// loops, parallax sprites, a shape drawn at run time and a cloud above everything. The band scrolls
// by itself; buttons stop the scroll and switch the low-end device class on and off (the world is
// rebuilt, as the map does when it loads it again). A third button (or --world) puts one of the map's
// decorated worlds in place of the showcase; a band taller than the screen scrolls through its height.
#include <algorithm>
#include <cmath>
#include <iterator>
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
#include "ui/KPCallToActionButton.h"
#include "ui/KPDeviceHelper.h"
#include "ui/KPPositionHelper.h"
#include "worldart/KPAmbientActions.h"
#include "worldart/KPWorldBaseNode.h"
#include "worldart/KPWorldBeyondTwoNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSprite.h"
#include "worldart/KPYetiNode.h"

namespace sandbox {
namespace {

using zel::KPWorldSpriteItem;

KPWorldSpriteItem picture(const char* uid, const char* png, float x, float y, const char* parent = nullptr) {
    KPWorldSpriteItem item;
    item.type = KPWorldSpriteItem::kTypePicture;
    item.uid = uid;
    item.png = png;
    item.xpos = x;
    item.ypos = y;
    if (parent) item.parent = parent;
    return item;
}

// A showcase of the antarctic band: its sheet, its yeti and a sample of every kind of item.
class ShowcaseWorld : public zel::KPWorldBaseNode {
public:
    std::optional<std::string> getBatchName() const override { return "world_ice"; }
    float getIdealContentHeight() const override { return forDevice(1328.0f); }
    std::string getCorrespondingPackName() const override { return "packNameAntarctic"; }
    fw::Color3B getBackgroundColor() const override { return {35, 48, 103}; }

    std::vector<KPWorldSpriteItem> getSpriteItems() const override {
        std::vector<KPWorldSpriteItem> items{
            picture("iw_left_mountain_1", "iw_left_mountain.png", 70, 420),
            picture("iw_right_mountain_tip_1", "iw_right_mountain_tip.png", 250, 470),
            picture("iw_tree_a_1", "iw_tree_a.png", 40, 250),
            picture("iw_tree_b_1", "iw_tree_b.png", 280, 230),
            picture("iw_round_tree_1", "iw_round_tree.png", 90, 120),
            picture("iw_ice_01_1", "iw_ice_01.png", 230, 90),
            picture("iw_yeti_body_1", "iw_yeti_body.png", 160.6f, 295.4f),
            picture("iw_yeti_pupil_1", "iw_yeti_pupil.png", -9.3f, 94.9f, "iw_yeti_body_1"),
            picture("iw_yeti_pupil_2", "iw_yeti_pupil.png", 10.3f, 95.0f, "iw_yeti_body_1"),
            picture("iw_yeti_eyebrow_1", "iw_yeti_eyebrow.png", -8.9f, 99.9f, "iw_yeti_body_1"),
            picture("iw_yeti_eyebrow_2", "iw_yeti_eyebrow.png", 9.4f, 99.6f, "iw_yeti_body_1"),
            picture("iw_yeti_sunglasses_1", "iw_yeti_sunglasses.png", 0.3f, 93.9f, "iw_yeti_body_1"),
            picture("iw_yeti_left_arm_1", "iw_yeti_left_arm.png", 66.2f, 39.4f, "iw_yeti_body_1"),
            picture("iw_yeti_left_forearm_1", "iw_yeti_left_forearm.png", -3.9f, -88.5f, "iw_yeti_left_arm_1"),
            picture("iw_yeti_left_palm_1", "iw_yeti_left_palm.png", 7.1f, -66.7f, "iw_yeti_left_forearm_1"),
            picture("iw_yeti_right_arm_1", "iw_yeti_right_arm.png", -64.0f, 38.9f, "iw_yeti_body_1"),
            picture("iw_yeti_right_forearm_1", "iw_yeti_right_forearm.png", 6.0f, -83.2f, "iw_yeti_right_arm_1"),
            picture("iw_yeti_right_palm_1", "iw_yeti_right_palm.png", -7.5f, -65.2f, "iw_yeti_right_forearm_1"),
            picture("iw_cloud_a_1", "iw_cloud_a.png", 60, 560, KPWorldSpriteItem::kAboveEverything),
            picture("iw_cloud_b_1", "iw_cloud_b.png", 250, 620),
        };
        KPWorldSpriteItem flipped = picture("iw_tree_c_1", "iw_tree_c.png", 200, 160);
        flipped.flipY = true;
        flipped.tintColor = 0xBFD8FF;
        items.push_back(flipped);
        KPWorldSpriteItem floe;
        floe.type = KPWorldSpriteItem::kTypeShape;
        floe.uid = "showcase_floe";
        floe.xpos = 160;
        floe.ypos = 40;
        floe.w = 120;
        floe.h = 40;
        floe.controlPairs = {-60, -10, 50, -20, 60, 10, -20, 20};
        floe.fillColor = 0xDDEBF7;
        items.push_back(floe);
        return items;
    }

protected:
    void goOnStage() override {
        KPWorldBaseNode::goOnStage();
        if (const auto yeti = std::dynamic_pointer_cast<zel::KPYetiNode>(getSpriteByName(zel::KPYetiNode::kBodyUid))) {
            yeti->initializeYeti();
            if (zel::KPDeviceHelper::sharedHelper().isDeviceThatSucks()) {
                yeti->playStatic();
            } else {
                yeti->playRandomSequence();
            }
        }
        const auto sprite = [this](const char* uid) { return getSpriteByName(uid); };
        if (auto n = sprite("iw_tree_a_1")) zel::runActionRandomRotation(*n, 10.0f);
        if (auto n = sprite("iw_tree_b_1")) zel::runActionBlownAndBounceBack(*n);
        if (auto n = sprite("iw_round_tree_1")) zel::runActionBoomBoomWithRepeat(*n, true);
        if (auto n = sprite("iw_ice_01_1")) zel::runActionAsBlinkingLight(*n, 0.5f);
        if (auto n = sprite("iw_tree_c_1")) zel::runActionContinusStretch(*n);
        if (auto n = sprite("iw_cloud_b_1")) zel::runActionAsRandomWalker(*n);
        const auto parallax = [this](const char* uid, fw::Vec2 top, fw::Vec2 bottom) {
            if (auto s = std::dynamic_pointer_cast<zel::KPWorldSprite>(getSpriteByName(uid))) {
                s->setAsMovableTopOffset(top, bottom);
            }
        };
        parallax("iw_left_mountain_1", {0, forDevice(60)}, {0, forDevice(60)});
        parallax("iw_right_mountain_tip_1", {forDevice(-20), forDevice(40)}, {forDevice(-20), forDevice(40)});
        for (const auto& cloud : spritesAddedToParent()) cloud->setAsMovableTopOffset({forDevice(30), 0}, {forDevice(30), 0});
    }
    void goOffStage() override {
        if (const auto yeti = std::dynamic_pointer_cast<zel::KPYetiNode>(getSpriteByName(zel::KPYetiNode::kBodyUid))) {
            yeti->stopSequence();
            yeti->deinitializeYeti();
        }
        KPWorldBaseNode::goOffStage();
    }
};

// The worlds the page can show, in the order its button steps through them.
struct WorldChoice {
    const char* name;
    std::shared_ptr<zel::KPWorldBaseNode> (*make)();
};

const WorldChoice kWorldChoices[] = {
    {"showcase",
     []() -> std::shared_ptr<zel::KPWorldBaseNode> {
         auto world = std::make_shared<ShowcaseWorld>();
         world->initWorld();
         return world;
     }},
    {"beyond-two", []() -> std::shared_ptr<zel::KPWorldBaseNode> { return zel::KPWorldBeyondTwoNode::create(); }},
};

std::size_t& chosenWorld() {
    static std::size_t index = 0;
    return index;
}

// The stand-in map content: holds the world, scrolls it up and down and posts each step.
class ShowcaseStage : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(zel::KPWorldBaseNode&) override {}

    void start(float unit) {
        unit_ = unit;
        show(chosenWorld());
        scheduleUpdate();
        step(0.0);
    }
    // Puts the choice's world on stage in place of the one shown.
    void show(std::size_t choice) {
        if (world) {
            world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
            removeAllChildren(true);
        }
        chosenWorld() = choice % std::size(kWorldChoices);
        world = kWorldChoices[chosenWorld()].make();
        addChild(world->createBackgroundNode(), 0);
        addChild(world, 10);
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
        // A band taller than the screen scrolls through its whole height.
        const float screen = zel::KPPositionHelper::getScreenHeight();
        amplitude = std::max(180.0f * unit_, (world->getIdealContentHeight() - screen) / 2.0f);
        time = 0.0;
        step(0.0);
    }
    void update(double dt) override {
        if (scrolling) step(dt);
    }
    void step(double dt) {
        time += dt;
        setPositionY(static_cast<float>(-amplitude * (1.0 - std::cos(time * 0.6))));
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    }
    void rebuild() {
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
        plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled);
    }

    std::shared_ptr<zel::KPWorldBaseNode> world;
    float unit_ = 1.0f;
    bool scrolling = true;
    double time = 0.0;
    float amplitude = 0.0f;
};

void setButtonTitle(fw::Button& button, const std::string& title) {
    if (auto label = std::dynamic_pointer_cast<fw::Label>(button.titleNode())) label->setString(title);
}

std::string lowEndTitle() { return plat::isLowEndForced() ? "Low-end: on" : "Low-end: off"; }

std::string worldTitle() { return std::string("World: ") + kWorldChoices[chosenWorld()].name; }

}  // namespace

bool isWorldArtChoice(const std::string& name) {
    return std::any_of(std::begin(kWorldChoices), std::end(kWorldChoices),
                       [&name](const WorldChoice& choice) { return name == choice.name; });
}

std::string worldArtChoicesHelp() {
    std::string help;
    for (const WorldChoice& choice : kWorldChoices) help += (help.empty() ? "" : ", ") + std::string(choice.name);
    return help;
}

void chooseWorldArt(const std::string& name) {
    for (std::size_t i = 0; i < std::size(kWorldChoices); ++i) {
        if (name == kWorldChoices[i].name) chosenWorld() = i;
    }
}

void buildWorldArtPage(fw::Scene& page) {
    installGameContent();
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    auto stage = std::make_shared<ShowcaseStage>();
    stage->setName("worldArtStage");
    page.addChild(stage, -5);
    stage->start(unit);
    std::weak_ptr<ShowcaseStage> weak = stage;
    addPageButton(page, "Scroll: on", {view.width * 0.25f, 40 * unit}, 96, unit)->setTarget([weak](fw::Button& button) {
        if (const auto s = weak.lock()) {
            s->scrolling = !s->scrolling;
            setButtonTitle(button, s->scrolling ? "Scroll: on" : "Scroll: off");
        }
    });
    addPageButton(page, worldTitle(), {view.width * 0.5f, 80 * unit}, 96, unit)->setTarget([weak](fw::Button& button) {
        if (const auto s = weak.lock()) {
            s->show(chosenWorld() + 1);
            setButtonTitle(button, worldTitle());
        }
    });
    auto lowEnd = addPageButton(page, lowEndTitle(), {view.width * 0.75f, 40 * unit}, 96, unit);
    lowEnd->setName("worldArtLowEnd");
    lowEnd->setTarget([weak](fw::Button& button) {
        plat::setLowEndForced(!plat::isLowEndForced());
        setButtonTitle(button, lowEndTitle());
        if (const auto s = weak.lock()) s->rebuild();
    });
}

void replayWorldArtPage(headless::HeadlessHost& host, const std::string& screenshot) {
    const auto page = host.director().runningScene();
    const auto stage = page ? std::dynamic_pointer_cast<ShowcaseStage>(page->getChildByName("worldArtStage")) : nullptr;
    if (!stage) return;
    host.advance(2.0);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "animated"));
    host.advance(2.5);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "scrolled"));
    const bool wasLowEnd = plat::isLowEndForced();
    plat::setLowEndForced(!wasLowEnd);
    if (const auto button = std::dynamic_pointer_cast<fw::Button>(page->getChildByName("worldArtLowEnd"))) {
        setButtonTitle(*button, lowEndTitle());
    }
    stage->rebuild();
    host.advance(2.0);
    if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, wasLowEnd ? "full" : "lowend"));
    plat::setLowEndForced(wasLowEnd);
}

}  // namespace sandbox
