#pragma once
// The world node of the fire-forest band: levels 61-85. On stage its fifteen tree crowns (their
// trunks hanging from them) and the overhanging branch slide sideways with the map's scrolling,
// and a ladybug crawls a 30-second circuit on the branch until the world goes off stage.
//
// Units: points (phone values times 2.4 on an iPad), seconds, degrees clockwise.
#include <memory>
#include <string>
#include <vector>

#include "worldart/KPWorldBaseNode.h"

namespace zel {

class KPWorldFireNode : public KPWorldBaseNode {
public:
    static constexpr const char* kLadybugUid = "fw_ladybug_1";
    static constexpr const char* kBranchUid = "fw_front_branch_1";
    static constexpr double kLadybugCycleSeconds = 30.0;
    // The tag of the ladybug's endless circuit.
    static constexpr int kLadybugCycleTag = 0x1ad7;

    static std::shared_ptr<KPWorldFireNode> create();

    std::optional<std::string> getBatchName() const override;
    std::vector<KPWorldSpriteItem> getSpriteItems() const override;
    std::vector<KPWorldMapItem> getMapItems() const override;
    float getIdealContentHeight() const override;
    float offsetFromPreviousWorld() const override;
    bool shouldRenderAllInBatch() const override;
    std::string getCorrespondingPackName() const override;
    std::string getBackgroundMusicForWorld() const override;
    fw::Color3B getBackgroundColor() const override;

    // A sprite that slides with the scroll and its sideways offset at the screen's edges.
    struct Parallax {
        const char* uid;
        float phoneOffset;
    };
    // The branch and the fifteen crowns, in the order they are set moving.
    static const std::vector<Parallax>& parallaxSprites();
    // The ladybug's three stops in the branch's own space (its centre plus an offset).
    static std::vector<fw::Vec2> ladybugWaypoints(fw::Size branchSize);

protected:
    void goOnStage() override;
    void goOffStage() override;

private:
    void startParallax();
    void startLadybug();
};

}  // namespace zel
