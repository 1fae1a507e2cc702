#pragma once
// The store for the game and app tests (the services' store scope), and where a node's middle is.
#include "../services/StoreTestSupport.h"
#include "fw/Node.h"

namespace zeltest {

// The world point at the middle of the node's content.
inline fw::Vec2 centreOf(const fw::Node& node) {
    return node.convertToWorldSpace({node.contentSize().width / 2, node.contentSize().height / 2});
}

}  // namespace zeltest
