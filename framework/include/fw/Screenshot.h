#pragma once
// Pictures of what is (or would be) on screen, drawn with the installed renderer.
#include "fw/Node.h"
#include "fw/PixelBuffer.h"

namespace fw {

class Screenshot {
public:
    // The running scene as the screen shows it: the director's view size at its content scale,
    // opaque black where nothing is drawn. Empty when no scene runs or no renderer is installed.
    static PixelBuffer ofRunningScene();
    // The node and its subtree alone, off screen: its content rectangle at the director's content
    // scale, transparent where nothing is drawn. The node's own position, scale and rotation are
    // ignored; its children keep theirs.
    static PixelBuffer ofNode(Node& node);
};

}  // namespace fw
