#pragma once
// Where a world puts the button of one of its levels. Positions are phone points of the 320-point
// layout, relative to the world node's bottom-left corner; the map multiplies them by 2.4 on iPad.
namespace zel {

struct KPWorldMapItem {
    float xpos = 0.0f;
    float ypos = 0.0f;
};

// A level position handed to the map: the world's own values, unscaled, and "offset", the world
// node's y position (already in device points) when the list was made.
struct KPYPosAdjustedMapItem {
    float xpos = 0.0f;
    float ypos = 0.0f;
    float offset = 0.0f;
};

}  // namespace zel
