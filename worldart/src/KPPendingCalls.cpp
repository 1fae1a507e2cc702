#include "worldart/KPPendingCalls.h"

#include <algorithm>

namespace zel {

void KPPendingCalls::later(fw::Node& node, double seconds, std::function<void()> step) {
    // The scheduler runs a node's callback only while the node, and so this, lives.
    std::string key = name_ + "#" + std::to_string(++made_);
    node.scheduleOnce(
        [this, key, step = std::move(step)] {
            std::erase(keys_, key);
            step();
        },
        seconds, key);
    keys_.push_back(std::move(key));
}

void KPPendingCalls::cancelAll(fw::Node& node) {
    for (const std::string& key : keys_) node.unschedule(key);
    keys_.clear();
}

}  // namespace zel
