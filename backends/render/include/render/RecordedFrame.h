#pragma once
// One frame as render::CopyRecorder writes it down: the plain renderer calls a bare SDL program
// makes to put its pixels (image copies, fills, clears, coloured triangles), in drawing order.
// Plain values only, so a program that replays frames from a file needs this header and nothing
// else of the game.
#include <cstdint>
#include <vector>

namespace render {

struct RecordedVertex {
    float x = 0.0f, y = 0.0f;  // target pixels, y down
    std::uint8_t r = 0, g = 0, b = 0, a = 0;  // straight colour
};

struct RecordedCopy {
    enum class Kind : std::uint8_t { Clear, Copy, Fill, Triangles };
    enum class Blend : std::uint8_t { None, Blend, Add };
    enum class Filter : std::uint8_t { Nearest, Linear };  // SDL's texture scale modes
    Kind kind = Kind::Copy;
    Blend blend = Blend::Blend;
    Filter filter = Filter::Nearest;  // Copy: how the image is sampled where it is stretched or turned
    bool flipHorizontal = false, flipVertical = false;
    bool clipped = false;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;  // Copy: colour and alpha mods; Clear, Fill: colour
    int image = -1;                                    // Copy: index into the log's images
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;        // Copy: source pixels, y down
    float dstX = 0.0f, dstY = 0.0f, dstW = 0.0f, dstH = 0.0f;  // Copy, Fill: target pixels, y down
    double angle = 0.0;                                // Copy: degrees, clockwise on screen
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;    // target pixels, when clipped
    std::uint32_t firstVertex = 0, vertexCount = 0;    // Triangles: into RecordedFrame::vertices
    bool operator==(const RecordedCopy&) const = default;
};

struct RecordedFrame {
    std::vector<RecordedCopy> copies;
    std::vector<RecordedVertex> vertices;
};

}  // namespace render
