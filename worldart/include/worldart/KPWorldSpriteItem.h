#pragma once
// One entry of a world's decoration table, built by KPWorldBaseNode::addSpriteWithItem. Absent
// optional values build as the table's defaults (no rotation, no parent, no flip, no tint, scale
// factors without effect, z 0).
//
// Positions, sizes and polygon vertices are phone points of the 320-point layout (times 2.4 on an
// iPad when built); x and y are from the world's bottom-left corner, from the parent's centre for
// an item with a parent, or carried over to the map content for "above_everything".
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zel {

struct KPWorldSpriteItem {
    static constexpr const char* kTypePicture = "png_sprite";
    static constexpr const char* kTypeShape = "shape";
    static constexpr const char* kAboveEverything = "above_everything";

    // A picture row: the frame `png` at (x, y), known as `uid`, nothing else set.
    static KPWorldSpriteItem picture(std::string uid, std::string png, float x, float y) {
        KPWorldSpriteItem item;
        item.type = kTypePicture;
        item.uid = std::move(uid);
        item.png = std::move(png);
        item.xpos = x;
        item.ypos = y;
        return item;
    }
    // Appends a part of a band's table to the table, in order.
    static void append(std::vector<KPWorldSpriteItem>& items, std::vector<KPWorldSpriteItem> more) {
        for (auto& item : more) items.push_back(std::move(item));
    }

    std::string type;  // kTypePicture or kTypeShape; any other builds nothing
    std::string uid;
    float xpos = 0.0f;
    float ypos = 0.0f;
    std::string png;  // picture: frame or image name
    std::optional<float> rotation;
    std::optional<std::string> parent;
    // Presence alone counts: flipX mirrors top to bottom (negates the vertical scale), flipY left
    // to right (negates the horizontal scale).
    bool flipX = false;
    bool flipY = false;
    std::optional<std::uint32_t> tintColor;  // 0xRRGGBB
    std::optional<float> scale;
    std::optional<float> scaleX;
    std::optional<float> scaleY;
    std::optional<int> zOrder;
    // Shape: vertices as x, y pairs from the centre of the w by h box, y up; its flat colour.
    std::vector<float> controlPairs;
    std::uint32_t fillColor = 0xFFFFFF;
    float w = 0.0f;
    float h = 0.0f;
};

}  // namespace zel
