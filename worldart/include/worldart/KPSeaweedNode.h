#pragma once
// A swaying water plant: a stack of leaf sprites that follow one sine wave running up the stem,
// like a wave up a rope. The foot stays put; every leaf above it swings by the same amplitude with
// a phase lead per leaf, measured from the foot's own swing, and each leaf is turned to point at
// the one above it (the top leaf is an empty sprite that only aims the last visible one).
//
// Two builds: ten tinted triangles (plus the empty tip), or three pictures of red seaweed (plus the
// tip) that overlap each other by 5 points (12 on an iPad). The leaves are frames of the undersea
// sheet, which the plant loads itself so that it can stand in any world.
//
// Units: points, radians for the phase, degrees (clockwise) for the leaves' turn. The phase grows
// by its step once per 60 Hz frame, scaled by the frame's length, so the sway keeps its speed in
// time at any frame rate. The phase, the amplitude and the step are drawn at the build from
// KPWorldRandom.
#include <memory>
#include <string>
#include <vector>

#include "fw/Node.h"
#include "fw/Sprite.h"

namespace zel {

class KPSeaweedNode : public fw::Node {
public:
    // Ten triangles of that colour, 10 points apart (24 on an iPad), and the tip 110 (264) above
    // the foot until the first step brings it in line.
    static std::shared_ptr<KPSeaweedNode> createWithTriangles(fw::Color3B color);
    // Three red seaweed pictures: types 0 to 3 pick the "a" to "d" pictures, any other the "e" ones.
    static std::shared_ptr<KPSeaweedNode> createAsRealistic(int type);
    // The picture of leaf 1 to 3 of a realistic plant of that type.
    static std::string realisticLeafName(int type, int leaf);

    static constexpr const char* kSheet = "world_sea.plist";
    static constexpr const char* kTriangleLeaf = "sw_seaweed_triangle.png";

    // One sway step.
    void update(double dt) override;
    // Every place the leaves can be drawn as they sway: each leaf anywhere across the swing (twice
    // the amplitude either side of the foot) at its height, turned any way about its foot.
    fw::DrawExtent reachExtent() const override;
    // The sway moves nothing but the leaves: while all they can reach lies under opaque pictures
    // drawn after the plant (the iPad map's top bar over the fish tank) it keeps no frames coming.
    bool updateIsResting() const override;

    // Parent of every leaf.
    const std::shared_ptr<fw::Node>& containerNode() const { return containerNode_; }
    // Foot first, the empty tip last.
    const std::vector<std::shared_ptr<fw::Sprite>>& leaves() const { return leavesArr_; }
    bool isTriangleType() const { return isTriangleType_; }
    float phase() const { return inc_; }
    float radius() const { return radius_; }
    float phaseStep() const { return incStep_; }
    float phaseLeadPerLeaf() const { return xIncrement_; }

private:
    void initData();
    void drawSwayParameters(float iPadFactor);
    void addLeaf(const std::shared_ptr<fw::Sprite>& leaf, fw::Vec2 at, int z);
    // The leaf's height above the one below it.
    float leafSpacing(std::size_t below) const;

    std::vector<std::shared_ptr<fw::Sprite>> leavesArr_;
    float inc_ = 0.0f;
    float radius_ = 0.0f;
    float xIncrement_ = 0.0f;
    float incStep_ = 0.0f;
    bool isTriangleType_ = false;
    std::shared_ptr<fw::Node> containerNode_;
};

}  // namespace zel
