#include "sandbox/WorldArtShapes.h"

#include <memory>
#include <vector>

#include "fw/Actions.h"
#include "fw/Node.h"
#include "fw/SpriteFrameCache.h"
#include "sandbox/SandboxShapes.h"
#include "worldart/KPShapesGroup.h"
#include "worldart/KPWorldRandom.h"

namespace sandbox {
namespace {

using zel::KPShapesGroup;
using fw::FiniteTimeActionPtr;

enum class ShapesKind { FightingPair, BigAndSmall, TearDrops, CollideAndBreak, Splash };

struct ShapesSpot {
    ShapesKind kind;
    const char* caption;
    float x;  // fractions of the page
    float y;
};

// The tear drops fall down the middle column between the two rows.
const ShapesSpot kSpots[] = {
    {ShapesKind::BigAndSmall, "big and small", 0.2f, 0.8f},
    {ShapesKind::TearDrops, "tear drops", 0.5f, 0.9f},
    {ShapesKind::CollideAndBreak, "collide and break", 0.8f, 0.8f},
    {ShapesKind::FightingPair, "fighting pair", 0.25f, 0.38f},
    {ShapesKind::Splash, "splash", 0.75f, 0.38f},
};

std::shared_ptr<KPShapesGroup> makeGroup(ShapesKind kind) {
    switch (kind) {
        case ShapesKind::FightingPair: return KPShapesGroup::initAsFightingPairs();
        case ShapesKind::BigAndSmall: return KPShapesGroup::initAsBigAndSmall();
        case ShapesKind::TearDrops: return KPShapesGroup::initTearDrops();
        case ShapesKind::CollideAndBreak: return KPShapesGroup::initAsCollideAndBreak();
        case ShapesKind::Splash: break;
    }
    auto group = std::make_shared<KPShapesGroup>();
    group->spawnSplash();
    return group;
}

// The owner's part, as the beyond band plays it: the group's own turn, growth and wait before
// its end; the splash lasts 6.5 s.
std::vector<FiniteTimeActionPtr> ownerSteps(ShapesKind kind, KPShapesGroup& group) {
    const auto turnAtRandom = [&group] { group.setRotation(180.0f * zel::KPWorldRandom::unit()); };
    const auto growIn = [&group] {
        group.setScale(0.01f);
        return fw::EaseOut::create(fw::ScaleTo::create(1.0, 1.0f), 4.0);
    };
    switch (kind) {
        case ShapesKind::FightingPair:
            turnAtRandom();
            return {growIn(), fw::DelayTime::create(12.0)};
        case ShapesKind::BigAndSmall:
            turnAtRandom();
            return {growIn(), fw::DelayTime::create(7.5), fw::EaseIn::create(fw::ScaleTo::create(1.5, 0.01f), 4.0)};
        case ShapesKind::TearDrops: return {fw::DelayTime::create(8.0)};
        case ShapesKind::CollideAndBreak:
            turnAtRandom();
            return {fw::DelayTime::create(12.0)};
        case ShapesKind::Splash: break;
    }
    return {fw::DelayTime::create(6.5)};
}

// Plays one group of the kind on the spot; its end starts the next.
void playOnSpot(const std::shared_ptr<fw::Node>& spot, ShapesKind kind) {
    const auto group = makeGroup(kind);
    auto steps = ownerSteps(kind, *group);
    steps.push_back(fw::CallFunc::create(
        [weakGroup = std::weak_ptr<KPShapesGroup>(group), weakSpot = std::weak_ptr<fw::Node>(spot), kind] {
            if (const auto ended = weakGroup.lock()) ended->stopSequence();
            if (const auto again = weakSpot.lock()) playOnSpot(again, kind);
        }));
    spot->addChild(group);
    group->runAction(fw::Sequence::create(std::move(steps)));
}

// The showcase's shapes are frames of the beyond band's sheet, which the band drops whenever it
// goes off stage: the showcase holds the sheet for as long as it lives.
class Showcase : public fw::Node {
    fw::SpriteFrameCache::SheetHold sheet_{"world_beyond.plist"};
};

}  // namespace

void addShapesShowcase(fw::Node& page, fw::Size view, float unit) {
    auto showcase = std::make_shared<Showcase>();
    showcase->setName("worldArtShapes");
    page.addChild(showcase, 5);
    for (const ShapesSpot& at : kSpots) {
        auto spot = fw::Node::create();
        spot->setPosition(view.width * at.x, view.height * at.y);
        showcase->addChild(spot);
        addPageCaption(*showcase, at.caption, {view.width * at.x - 30.0f * unit, view.height * at.y - 45.0f * unit}, unit);
        playOnSpot(spot, at.kind);
    }
}

}  // namespace sandbox
