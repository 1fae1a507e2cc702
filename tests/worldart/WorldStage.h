#pragma once
// A world node of the map put on a stand-in map content in the running scene, and helpers to look
// at what it built. The low-end switch is reset around every test.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "model/KPDeviceHelper.h"
#include "platform/AppInfo.h"
#include "platform/NotificationCenter.h"
#include "worldart/KPWorldBaseNode.h"
#include "worldart/KPWorldParent.h"
#include "worldart/KPWorldSprite.h"

namespace zeltest {

// A phone of today (the plain phone class is an old model, a low-end device by itself).
class RetinaFixture : public WorldFixture {
protected:
    RetinaFixture() : WorldFixture(plat::DeviceClass::RetinaPhone) {}
};

class StandInMapContent : public fw::Node, public zel::KPWorldParent {
public:
    void setCurWorldOnScreen(zel::KPWorldBaseNode&) override {}
};

template <class Fixture>
class WorldStage : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        setLowEnd(false);
        content = std::make_shared<StandInMapContent>();
        this->scene->addChild(content);
    }
    void TearDown() override {
        setLowEnd(false);
        // Off stage, each world drops its sheet: frames loaded for this device class must not
        // serve the next test's.
        for (const auto& child : content->children()) {
            if (auto* world = dynamic_cast<zel::KPWorldBaseNode*>(child.get())) {
                world->switchToStatus(zel::KPWorldBaseNode::kStatusOffStage);
            }
        }
        content.reset();
        Fixture::TearDown();
    }

    static void setLowEnd(bool lowEnd) {
        plat::setLowEndForced(lowEnd);
        zel::KPDeviceHelper::sharedHelper() = zel::KPDeviceHelper{};
    }

    // The world at `y` on the map content, on stage.
    template <class World>
    std::shared_ptr<World> onStage(float y = 0.0f) {
        auto world = World::create();
        world->setPosition(0.0f, y);
        content->addChild(world, 10);
        world->switchToStatus(zel::KPWorldBaseNode::kStatusOnStage);
        return world;
    }

    static std::shared_ptr<zel::KPWorldSprite> sprite(const zel::KPWorldBaseNode& world, const std::string& uid) {
        return std::dynamic_pointer_cast<zel::KPWorldSprite>(world.getSpriteByName(uid));
    }

    // The world's own children of one node type.
    template <class Kind>
    static std::vector<std::shared_ptr<Kind>> childrenOf(const fw::Node& node) {
        std::vector<std::shared_ptr<Kind>> found;
        for (const auto& child : node.children()) {
            if (auto typed = std::dynamic_pointer_cast<Kind>(child)) found.push_back(typed);
        }
        return found;
    }

    static void postScroll() { plat::NotificationCenter::defaultCenter().post(plat::kNotificationMapScrolled); }
    static std::size_t observerCount() {
        return plat::NotificationCenter::defaultCenter().observerCount(plat::kNotificationMapScrolled);
    }

    std::shared_ptr<StandInMapContent> content;
};

// A world's decoration table is buildable: unique uids, every parent listed before its children,
// every picture a frame of the world's sheet (the sheet must be loaded: the world on stage).
inline void expectTableBuildsFromItsSheet(const zel::KPWorldBaseNode& world, std::size_t expectedCount) {
    const auto items = world.getSpriteItems();
    EXPECT_EQ(items.size(), expectedCount);
    std::set<std::string> seen;
    for (const auto& item : items) {
        SCOPED_TRACE(item.uid);
        EXPECT_EQ(item.type, zel::KPWorldSpriteItem::kTypePicture);
        if (item.parent) {
            EXPECT_TRUE(seen.count(*item.parent)) << "parent " << *item.parent << " comes later";
        }
        EXPECT_TRUE(seen.insert(item.uid).second) << "uid twice";
        EXPECT_NE(fw::SpriteFrameCache::shared().spriteFrameByName(item.png), nullptr) << item.png;
        EXPECT_NE(world.getSpriteByName(item.uid), nullptr);
    }
}

}  // namespace zeltest
