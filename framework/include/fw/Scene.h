#pragma once
// The root of a screen's node tree, run by the director. Its content size is the view size in
// points at creation; its anchor point is (0,0) and it sits at (0,0), so scene space is view space.
#include <memory>

#include "fw/Node.h"

namespace fw {

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();
};

}  // namespace fw
