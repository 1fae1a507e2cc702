#pragma once
// The pixels of a target that must be drawn again, gathered as boxes and handed out as a few
// rectangles that do not overlap. The target is cut into tiles of kTile x kTile pixels; a tile
// any box touches is dirty; the dirty tiles of a tile row make spans, and spans of the same extent
// in neighbouring rows make one rectangle. The rectangles cover every box added, and a little more;
// tight ones no more than the bounds of the boxes inside each.
//
//   render::DirtyRegion dirty(640, 1136);
//   dirty.add({10, 20, 8, 8});
//   for (const auto& r : dirty.rectangles()) ...
#include <cstdint>
#include <optional>
#include <vector>

namespace render {

class DirtyRegion {
public:
    // Target pixels, y down from the top-left.
    struct Box {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
        bool operator==(const Box&) const = default;
    };
    static constexpr int kTile = 16;

    DirtyRegion(int pixelsWide, int pixelsHigh);

    // Marks the tiles `box` touches (the part on the target).
    void add(const Box& box);
    void addWhole();
    bool empty() const { return dirtyTiles_ == 0; }
    // The share of the target's tiles that are dirty, 0..1.
    double share() const;
    std::vector<Box> rectangles() const;
    // The same rectangles, each cut to the bounds of what was added inside it: a tile touched by
    // a small box (a falling flake's) is drawn again only where the box lies in it. Rectangles
    // close together are then joined where their bounds hold at most kJoinSlack pixels more
    // than they do and meet no other rectangle: each rectangle costs a pass over the calls that
    // reach it (the backdrop's among them), worth about that many pixels drawn.
    std::vector<Box> tightRectangles() const;
    static constexpr int kJoinSlack = 1024;

private:
    // Joins boxes (that do not overlap) as tightRectangles() says.
    static void joinNearby(std::vector<Box>& boxes);

    int width_;
    int height_;
    int columns_;
    int rows_;
    std::vector<std::uint8_t> tiles_;  // row by row, 1 where dirty
    // Per tile, the bounds of what was added inside it, in pixels from the tile's top-left
    // (right and bottom exclusive); meaningful where the tile is dirty.
    struct Marked {
        std::uint8_t left = kTile, top = kTile, right = 0, bottom = 0;
    };
    std::vector<Marked> marked_;
    int dirtyTiles_ = 0;
    // What tightRectangles() found, until the next add: a frame drawn in part asks for it more
    // than once (to look at what it drew, to draw).
    mutable std::optional<std::vector<Box>> tight_;
};

}  // namespace render
