// The replay file (bench/ReplayLog.h) carries the game's recorded frames to bench_bare_replay, a
// program of its own. What the bare program replays must be every copy as recorded, each field in
// its place, and a file cut short or inconsistent must be refused whole, never replayed in part or
// indexed past its pictures or vertices.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CopyLogFile.h"
#include "ReplayLog.h"
#include "fw/PixelBuffer.h"
#include "render/CopyRecorder.h"

namespace {

using Copy = render::RecordedCopy;

// A copy with every field set to a value of its own, so a field written in another's place shows.
Copy everyFieldSet() {
    Copy c;
    c.kind = Copy::Kind::Copy;
    c.blend = Copy::Blend::Add;
    c.filter = Copy::Filter::Linear;
    c.flipHorizontal = true;
    c.clipped = true;
    c.r = 1, c.g = 2, c.b = 3, c.a = 4;
    // Values are exact binary fractions (9.25, 12.125, 13.0625), so the read-back floats can be
    // compared for equality without tolerance.
    c.image = 1;
    c.srcX = 5, c.srcY = 6, c.srcW = 7, c.srcH = 8;
    c.dstX = 9.25f, c.dstY = 10.5f, c.dstW = 11.75f, c.dstH = 12.125f;
    c.angle = 13.0625;
    c.clipX = 14, c.clipY = 15, c.clipW = 16, c.clipH = 17;
    // Image 1 is valid because sampleLog holds two pictures, so this copy passes every bound check
    // untouched.
    return c;
}

render::CopyLog sampleLog() {
    render::CopyLog log;
    log.pixelsWide = 40;
    log.pixelsHigh = 30;
    // Transposed shapes, 2x1 and 1x2, so a width written as a height would show.
    fw::PixelBuffer opaque(2, 1), faded(1, 2);
    opaque.pixels = {0xFF102030u, 0xFFFFFFFFu};
    faded.pixels = {0x80402010u, 0x00000000u};  // premultiplied: half alpha, then clear
    // Two pictures means image indices 0 and 1 are the only ones in range.
    log.images = {{opaque}, {faded}};
    render::RecordedFrame first;
    Copy clear;
    clear.kind = Copy::Kind::Clear;
    clear.r = 20, clear.g = 30, clear.b = 40;
    Copy triangles;
    triangles.kind = Copy::Kind::Triangles;
    // Vertices 1 through 3 lie inside the four vertices below, so this copy stays in bounds.
    triangles.firstVertex = 1, triangles.vertexCount = 3;
    Copy fill;
    fill.kind = Copy::Kind::Fill;
    fill.flipVertical = true;  // no meaning on a fill, but a flag is carried whatever the kind
    fill.dstX = 1.5f, fill.dstW = 3.0f;
    first.copies = {clear, everyFieldSet(), triangles, fill};
    // Each vertex has distinct values, so a swapped or shifted vertex shows.
    first.vertices = {{0.5f, 1.5f, 9, 8, 7, 6}, {2.0f, 3.0f, 1, 2, 3, 4}, {4.0f, 5.0f, 5, 6, 7, 8}, {6.0f, 7.0f, 9, 10, 11, 12}};
    // The second frame is empty, so a frame with no copies or vertices must also survive the trip.
    log.frames = {first, render::RecordedFrame{}};
    return log;
}

// The file's bytes go through a string stream, as the bare program reads them from a file.
std::string fileOf(const render::CopyLog& log) {
    std::stringstream out;
    zelbench::writeCopyLog(out, log);
    return out.str();
}

std::optional<zelbench::ReplayLog> read(const std::string& bytes) {
    std::istringstream in(bytes);
    return zelbench::readReplayLog(in);
}

TEST(ReplayLogTest, CarriesEveryCopyAsRecordedAndThePicturesStraight) {
    const render::CopyLog log = sampleLog();
    const std::optional<zelbench::ReplayLog> back = read(fileOf(log));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->pixelsWide, 40);
    EXPECT_EQ(back->pixelsHigh, 30);
    ASSERT_EQ(back->frames.size(), log.frames.size());
    for (std::size_t f = 0; f < log.frames.size(); ++f) {
        SCOPED_TRACE(f);
        // Copies are compared whole; vertices are compared field by field through tuples.
        EXPECT_EQ(back->frames[f].copies, log.frames[f].copies);
        ASSERT_EQ(back->frames[f].vertices.size(), log.frames[f].vertices.size());
        for (std::size_t v = 0; v < log.frames[f].vertices.size(); ++v) {
            const render::RecordedVertex &was = log.frames[f].vertices[v], &is = back->frames[f].vertices[v];
            EXPECT_EQ(std::make_tuple(was.x, was.y, was.r, was.g, was.b, was.a),
                      std::make_tuple(is.x, is.y, is.r, is.g, is.b, is.a));
        }
    }
    ASSERT_EQ(back->images.size(), 2u);
    EXPECT_EQ(back->images[0].width, 2);
    EXPECT_EQ(back->images[0].height, 1);
    // Opaque pixels come back unchanged.
    EXPECT_EQ(back->images[0].straight, (std::vector<std::uint32_t>{0xFF102030u, 0xFFFFFFFFu}));
    EXPECT_EQ(back->images[1].width, 1);
    EXPECT_EQ(back->images[1].height, 2);
    // Straight colour divides each channel by alpha, so at half alpha 0x40, 0x20 and 0x10 double
    // to 0x80, 0x40 and 0x20; a clear pixel stays all zero.
    EXPECT_EQ(back->images[1].straight, (std::vector<std::uint32_t>{0x80804020u, 0x00000000u}));
}

TEST(ReplayLogTest, AFileCutShortAnywhereIsRefused) {
    const std::string whole = fileOf(sampleLog());
    // The whole file must read, so each refusal below comes from the cut and not from the writer.
    ASSERT_TRUE(read(whole).has_value());
    // Every proper prefix is tried, from the empty file up to one byte short.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(read(whole.substr(0, length)).has_value());
    }
}

TEST(ReplayLogTest, ACopyReachingPastWhatTheFileHoldsIsRefused) {
    struct Case {
        const char* name;
        // A plain function pointer works here because the lambdas below capture nothing.
        void (*spoil)(Copy&);
    };
    const Case cases[] = {
        {"an image past the pictures", [](Copy& c) { c.image = 2; }},
        {"a negative image", [](Copy& c) { c.image = -1; }},
        {"triangles past the vertices",
         [](Copy& c) {
             c.kind = Copy::Kind::Triangles;
             // First vertex 2 plus three vertices ends at 5, past the four the frame holds.
             c.firstVertex = 2, c.vertexCount = 3;
         }},
        {"triangles whose end wraps around",
         [](Copy& c) {
             c.kind = Copy::Kind::Triangles;
             // If first plus count is summed in 32 bits, 2 + 0xFFFFFFFF wraps to 1, which would
             // pass a plain end-within-bounds check.
             c.firstVertex = 2, c.vertexCount = 0xFFFFFFFFu;
         }},
        {"a kind the replay does not know", [](Copy& c) { c.kind = static_cast<Copy::Kind>(4); }},
        {"a blend the replay does not know", [](Copy& c) { c.blend = static_cast<Copy::Blend>(3); }},
        {"a filter the replay does not know", [](Copy& c) { c.filter = static_cast<Copy::Filter>(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh log for each case, so only one spoil is in the file at a time.
        render::CopyLog log = sampleLog();
        // Copy 1 is the one with every field set and otherwise valid, so the spoil alone must
        // cause the refusal.
        c.spoil(log.frames[0].copies[1]);
        EXPECT_FALSE(read(fileOf(log)).has_value());
    }
}

}  // namespace
