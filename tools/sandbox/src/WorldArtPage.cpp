// The world art: one world's band on a stand-in map content, with the machinery of its decoration
// running. The first band is a showcase: the yeti (built from its items, animated or holding still),
// sprites running the ambient loops, parallax sprites, a shape drawn at run time and a cloud above
// everything; the others are the map's own worlds. The band scrolls through its height by itself;
// buttons pick the world, stop the scroll and switch the low-end device class on and off (the world
// is rebuilt, as the map does when it loads it again).
#include <algorithm>
#include <cmath>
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
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSeaNode.h"
#include "worldart/KPWorldSpaceNode.h"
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

// The worlds the page can show, the showcase first.
struct WorldChoice {
    const char* name;
    std::shared_ptr<zel::KPWorldBaseNode> (*make)();
};

const WorldChoice kWorlds[] = {
    {"showcase",
     []() -> std::shared_ptr<zel::KPWorldBaseNode> {
         auto world = std::make_shared<ShowcaseWorld>();
         world->initWorld();
         return world;
     }},
    {"undersea", []() -> std::shared_ptr<zel::KPWorldBaseNode> { return zel::KPWorldSeaNode::create(); }},
    {"space", []() -> std::shared_ptr<zel::KPWorldBaseNode> { return zel::KPWorldSpaceNode::create(); }},
};

// The stand-in map content: holds the world, scrolls it up and down and posts each step.
// The scroll's time at which the band's top is on screen.
constexpr double kSecondsToTheTop = 3.14159265358979 / 0.6;

class ShowcaseStage : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(zel::KPWorldBaseNode&) override {}

    void start(float viewHeight) {
        viewHeight_ = viewHeight;
        show(0);
        scheduleUpdate();
    }
    // Leaves the shown world (off stage, as the map leaves it) and shows that one from its bottom.
    void show(std::size_t index) {
        if (world) {
            world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
            removeAllChildren(true);
        }
        choice = index % std::size(kWorlds);
        world = kWorlds[choice].make();
        addChild(world->createBackgroundNode(), 0);
        addChild(world, 10);
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
        // From the band's bottom to its top and back.
        amplitude = std::max(0.0f, (world->getIdealContentHeight() - viewHeight_) / 2.0f);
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
    std::size_t choice = 0;
    bool scrolling = true;
    double time = 0.0;
    float amplitude = 0.0f;

private:
    float viewHeight_ = 0.0f;
};

void setButtonTitle(fw::Button& button, const std::string& title) {
    if (auto label = std::dynamic_pointer_cast<fw::Label>(button.titleNode())) label->setString(title);
}

std::string lowEndTitle() { return plat::isLowEndForced() ? "Low-end: on" : "Low-end: off"; }

std::string worldTitle(std::size_t choice) { return std::string("World: ") + kWorlds[choice].name; }

}  // namespace

void buildWorldArtPage(fw::Scene& page) {
    installGameContent();
    const fw::Size view = page.contentSize();
    const float unit = layoutUnit(view);
    auto stage = std::make_shared<ShowcaseStage>();
    stage->setName("worldArtStage");
    page.addChild(stage, -5);
    stage->start(view.height);
    std::weak_ptr<ShowcaseStage> weak = stage;
    auto pick = addPageButton(page, worldTitle(0), {view.width * 0.5f, 76 * unit}, 120, unit);
    pick->setName("worldArtPick");
    pick->setTarget([weak](fw::Button& button) {
        if (const auto s = weak.lock()) {
            s->show(s->choice + 1);
            setButtonTitle(button, worldTitle(s->choice));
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
    const auto pick = std::dynamic_pointer_cast<fw::Button>(page->getChildByName("worldArtPick"));
    // Every world in turn; the showcase's pictures keep the plain names, the others' carry the
    // world's. The map's worlds are looked at briefly (every frame is drawn, and there are many of
    // them): at the band's bottom, then at its top, then in the other device class.
    for (std::size_t choice = 0; choice < std::size(kWorlds); ++choice) {
        if (choice != stage->choice) stage->show(choice);
        if (pick) setButtonTitle(*pick, worldTitle(choice));
        const bool showcase = choice == 0;
        const std::string prefix = showcase ? "" : std::string(kWorlds[choice].name) + "-";
        host.advance(showcase ? 2.0 : 1.0);
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, prefix + "animated"));
        if (!showcase) stage->time = kSecondsToTheTop;
        host.advance(showcase ? 2.5 : 0.5);
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, prefix + "scrolled"));
        const bool wasLowEnd = plat::isLowEndForced();
        plat::setLowEndForced(!wasLowEnd);
        if (const auto button = std::dynamic_pointer_cast<fw::Button>(page->getChildByName("worldArtLowEnd"))) {
            setButtonTitle(*button, lowEndTitle());
        }
        stage->rebuild();
        host.advance(showcase ? 2.0 : 0.5);
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, prefix + (wasLowEnd ? "full" : "lowend")));
        plat::setLowEndForced(wasLowEnd);
        if (const auto button = std::dynamic_pointer_cast<fw::Button>(page->getChildByName("worldArtLowEnd"))) {
            setButtonTitle(*button, lowEndTitle());
        }
    }
}

}  // namespace sandbox
