#pragma once
// What a node tree holds and runs, counted: for a world that goes off stage and on again, the two
// visits must leave exactly the same census (nothing doubled, nothing left behind).
#include <cstddef>
#include <ostream>

#include "fw/Director.h"
#include "fw/Node.h"
#include "fw/Scheduler.h"

namespace zeltest {

struct TreeCensus {
    std::size_t nodes = 0;
    std::size_t runningActions = 0;
    std::size_t perFrameUpdates = 0;

    static TreeCensus of(const fw::Node& root) {
        TreeCensus census;
        census.add(root);
        return census;
    }
    bool operator==(const TreeCensus&) const = default;

private:
    void add(const fw::Node& node) {
        ++nodes;
        runningActions += node.numberOfRunningActions();
        if (fw::Director::shared().scheduler().hasUpdate(&node)) ++perFrameUpdates;
        for (const auto& child : node.children()) add(*child);
    }
};

inline std::ostream& operator<<(std::ostream& out, const TreeCensus& c) {
    return out << c.nodes << " nodes, " << c.runningActions << " actions, " << c.perFrameUpdates << " updates";
}

}  // namespace zeltest
