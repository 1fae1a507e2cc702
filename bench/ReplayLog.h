#pragma once
// The frames a bare program replays, as a file: what render::CopyRecorder wrote down of the game's
// frames and the pictures their copies use, handed from the benchmark to bench_bare_replay (a
// program of its own) and read back there. Pictures are straight ARGB, as a bare program loads its
// own; copies and vertices are render::RecordedFrame's, field by field.
//
// The file (binary, in the byte order of the machine that writes it: both programs run on it):
//   "ZELREPL1"                                    the format and its version, 8 bytes
//   i32 pixelsWide, i32 pixelsHigh                the window
//   u32 images, then each:
//     i32 width, i32 height, width*height u32     straight ARGB words, rows top down
//   u32 frames, then each:
//     u32 copies, then each:
//       u8 kind, blend, filter, flags (1 flip horizontal, 2 flip vertical, 4 clipped),
//       u8 r, g, b, a, i32 image, i32 srcX, srcY, srcW, srcH, f32 dstX, dstY, dstW, dstH,
//       f64 angle, i32 clipX, clipY, clipW, clipH, u32 firstVertex, vertexCount
//     u32 vertices, then each: f32 x, y, u8 r, g, b, a
//   "END1"                                        the file was written to its end
// A reader takes a file only whole and consistent (every copy's image and vertices inside the
// file): the replay indexes by them without checking again.
#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "render/RecordedFrame.h"

namespace zelbench {

struct ReplayImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> straight;  // width * height ARGB words, rows top down
};

struct ReplayLog {
    int pixelsWide = 0, pixelsHigh = 0;
    std::vector<ReplayImage> images;
    std::vector<render::RecordedFrame> frames;
};

namespace replaylog {

constexpr char kMagic[8] = {'Z', 'E', 'L', 'R', 'E', 'P', 'L', '1'};
constexpr char kEnd[4] = {'E', 'N', 'D', '1'};
constexpr int kLargestSide = 16384;  // pixels: more than any texture SDL makes

template <typename T>
void put(std::ostream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool get(std::istream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}

inline void putCopy(std::ostream& out, const render::RecordedCopy& c) {
    const std::uint8_t flags = static_cast<std::uint8_t>((c.flipHorizontal ? 1 : 0) | (c.flipVertical ? 2 : 0) |
                                                         (c.clipped ? 4 : 0));
    for (const std::uint8_t byte : {static_cast<std::uint8_t>(c.kind), static_cast<std::uint8_t>(c.blend),
                                    static_cast<std::uint8_t>(c.filter), flags, c.r, c.g, c.b, c.a}) {
        put(out, byte);
    }
    for (const std::int32_t word : {c.image, c.srcX, c.srcY, c.srcW, c.srcH}) put(out, word);
    for (const float f : {c.dstX, c.dstY, c.dstW, c.dstH}) put(out, f);
    put(out, c.angle);
    for (const std::int32_t word : {c.clipX, c.clipY, c.clipW, c.clipH}) put(out, word);
    put(out, c.firstVertex);
    put(out, c.vertexCount);
}

// A copy whose kind, blend, filter and flags are ones the replay knows, or nothing.
inline std::optional<render::RecordedCopy> getCopy(std::istream& in) {
    std::uint8_t bytes[8] = {};
    std::int32_t source[5] = {}, clip[4] = {};
    float destination[4] = {};
    render::RecordedCopy c;
    for (std::uint8_t& byte : bytes) get(in, byte);
    for (std::int32_t& word : source) get(in, word);
    for (float& f : destination) get(in, f);
    get(in, c.angle);
    for (std::int32_t& word : clip) get(in, word);
    get(in, c.firstVertex);
    get(in, c.vertexCount);
    if (!in || bytes[0] > static_cast<std::uint8_t>(render::RecordedCopy::Kind::Triangles) ||
        bytes[1] > static_cast<std::uint8_t>(render::RecordedCopy::Blend::Add) ||
        bytes[2] > static_cast<std::uint8_t>(render::RecordedCopy::Filter::Linear) || bytes[3] > 7) {
        return std::nullopt;
    }
    c.kind = static_cast<render::RecordedCopy::Kind>(bytes[0]);
    c.blend = static_cast<render::RecordedCopy::Blend>(bytes[1]);
    c.filter = static_cast<render::RecordedCopy::Filter>(bytes[2]);
    c.flipHorizontal = (bytes[3] & 1) != 0;
    c.flipVertical = (bytes[3] & 2) != 0;
    c.clipped = (bytes[3] & 4) != 0;
    c.r = bytes[4];
    c.g = bytes[5];
    c.b = bytes[6];
    c.a = bytes[7];
    c.image = source[0];
    c.srcX = source[1];
    c.srcY = source[2];
    c.srcW = source[3];
    c.srcH = source[4];
    c.dstX = destination[0];
    c.dstY = destination[1];
    c.dstW = destination[2];
    c.dstH = destination[3];
    c.clipX = clip[0];
    c.clipY = clip[1];
    c.clipW = clip[2];
    c.clipH = clip[3];
    return c;
}

inline void putVertex(std::ostream& out, const render::RecordedVertex& v) {
    put(out, v.x);
    put(out, v.y);
    for (const std::uint8_t byte : {v.r, v.g, v.b, v.a}) put(out, byte);
}

inline bool getVertex(std::istream& in, render::RecordedVertex& v) {
    get(in, v.x);
    get(in, v.y);
    for (std::uint8_t* byte : {&v.r, &v.g, &v.b, &v.a}) get(in, *byte);
    return static_cast<bool>(in);
}

inline bool fitsIn(const render::RecordedCopy& c, const render::RecordedFrame& frame, std::size_t images) {
    switch (c.kind) {
        case render::RecordedCopy::Kind::Copy: return c.image >= 0 && static_cast<std::size_t>(c.image) < images;
        case render::RecordedCopy::Kind::Triangles:
            return static_cast<std::uint64_t>(c.firstVertex) + c.vertexCount <= frame.vertices.size();
        case render::RecordedCopy::Kind::Clear:
        case render::RecordedCopy::Kind::Fill: return true;
    }
    return false;
}

inline std::optional<render::RecordedFrame> getFrame(std::istream& in, std::size_t images) {
    render::RecordedFrame frame;
    std::uint32_t copies = 0, vertices = 0;
    if (!get(in, copies)) return std::nullopt;
    // One at a time, never sized ahead by a count read: a damaged count ends at the file's end.
    for (std::uint32_t i = 0; i < copies; ++i) {
        std::optional<render::RecordedCopy> copy = getCopy(in);
        if (!copy) return std::nullopt;
        frame.copies.push_back(*copy);
    }
    if (!get(in, vertices)) return std::nullopt;
    for (std::uint32_t i = 0; i < vertices; ++i) {
        render::RecordedVertex v;
        if (!getVertex(in, v)) return std::nullopt;
        frame.vertices.push_back(v);
    }
    for (const render::RecordedCopy& copy : frame.copies) {
        if (!fitsIn(copy, frame, images)) return std::nullopt;
    }
    return frame;
}

inline std::optional<ReplayImage> getImage(std::istream& in) {
    ReplayImage image;
    if (!get(in, image.width) || !get(in, image.height)) return std::nullopt;
    if (image.width < 0 || image.height < 0 || image.width > kLargestSide || image.height > kLargestSide) {
        return std::nullopt;
    }
    image.straight.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    in.read(reinterpret_cast<char*>(image.straight.data()),
            static_cast<std::streamsize>(image.straight.size() * sizeof(std::uint32_t)));
    if (!in) return std::nullopt;
    return image;
}

}  // namespace replaylog

// Writes a log of `imageCount` pictures, each asked of `imageAt` as it is written (so a caller
// converting them holds one at a time), and `frames`.
inline void writeReplayLog(std::ostream& out, int pixelsWide, int pixelsHigh, std::size_t imageCount,
                           const std::function<ReplayImage(std::size_t)>& imageAt,
                           const std::vector<render::RecordedFrame>& frames) {
    using replaylog::put;
    out.write(replaylog::kMagic, sizeof replaylog::kMagic);
    put<std::int32_t>(out, pixelsWide);
    put<std::int32_t>(out, pixelsHigh);
    put(out, static_cast<std::uint32_t>(imageCount));
    for (std::size_t i = 0; i < imageCount; ++i) {
        const ReplayImage image = imageAt(i);
        put<std::int32_t>(out, image.width);
        put<std::int32_t>(out, image.height);
        out.write(reinterpret_cast<const char*>(image.straight.data()),
                  static_cast<std::streamsize>(image.straight.size() * sizeof(std::uint32_t)));
    }
    put(out, static_cast<std::uint32_t>(frames.size()));
    for (const render::RecordedFrame& frame : frames) {
        put(out, static_cast<std::uint32_t>(frame.copies.size()));
        for (const render::RecordedCopy& copy : frame.copies) replaylog::putCopy(out, copy);
        put(out, static_cast<std::uint32_t>(frame.vertices.size()));
        for (const render::RecordedVertex& v : frame.vertices) replaylog::putVertex(out, v);
    }
    out.write(replaylog::kEnd, sizeof replaylog::kEnd);
}

// The log in `in`, or nothing where the file is not one whole and consistent log.
inline std::optional<ReplayLog> readReplayLog(std::istream& in) {
    using replaylog::get;
    char magic[sizeof replaylog::kMagic] = {};
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, replaylog::kMagic, sizeof magic) != 0) return std::nullopt;
    ReplayLog log;
    std::int32_t wide = 0, high = 0;
    std::uint32_t images = 0, frames = 0;
    if (!get(in, wide) || !get(in, high) || wide <= 0 || high <= 0 || wide > replaylog::kLargestSide ||
        high > replaylog::kLargestSide || !get(in, images)) {
        return std::nullopt;
    }
    log.pixelsWide = wide;
    log.pixelsHigh = high;
    for (std::uint32_t i = 0; i < images; ++i) {
        std::optional<ReplayImage> image = replaylog::getImage(in);
        if (!image) return std::nullopt;
        log.images.push_back(std::move(*image));
    }
    if (!get(in, frames)) return std::nullopt;
    for (std::uint32_t i = 0; i < frames; ++i) {
        std::optional<render::RecordedFrame> frame = replaylog::getFrame(in, log.images.size());
        if (!frame) return std::nullopt;
        log.frames.push_back(std::move(*frame));
    }
    char end[sizeof replaylog::kEnd] = {};
    if (!in.read(end, sizeof end) || std::memcmp(end, replaylog::kEnd, sizeof end) != 0) return std::nullopt;
    return log;
}

}  // namespace zelbench
