#pragma once
// What a world node tells the node that holds it (the map content): which world holds the
// vertical middle of the screen, reported on every map scroll while the world is on stage.
namespace zel {

class KPWorldBaseNode;

class KPWorldParent {
public:
    virtual ~KPWorldParent() = default;
    virtual void setCurWorldOnScreen(KPWorldBaseNode& world) = 0;
};

}  // namespace zel
