#pragma once
// The delayed steps of a node's loop, run by the node's own scheduler: they wait while the node is
// held still or paused and never outlive it. All of them can be cancelled at once.
#include <functional>
#include <string>
#include <vector>

#include "fw/Node.h"

namespace zel {

class KPPendingCalls {
public:
    // `name` names the scheduler keys (one node may hold several loops).
    explicit KPPendingCalls(std::string name) : name_(std::move(name)) {}

    // Runs `step` on `node`'s scheduler after `seconds`; `node` owns this.
    void later(fw::Node& node, double seconds, std::function<void()> step);
    void cancelAll(fw::Node& node);
    bool empty() const { return keys_.empty(); }

private:
    std::string name_;
    std::vector<std::string> keys_;
    unsigned made_ = 0;
};

}  // namespace zel
