// Decoded copies of large images: found for the same file only, the same pixels as decoding,
// small images never kept, a damaged copy never used (said once, decoded again and kept anew),
// and the folder kept under its limit, the copies least recently used going first and never one
// the run itself uses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "DecodedCopyFile.h"
#include "platform/Log.h"
#include "platform/ScratchFolder.h"
#include "render/CairoRenderBackend.h"
#include "render/DecodedImageCache.h"

namespace {

// A large image (over the size worth a copy) whose pixels depend on `seed`, some translucent.
fw::PixelBuffer patterned(int side, std::uint32_t seed) {
    fw::PixelBuffer image(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint32_t alpha = (x + y) % 4 == 0 ? 0x80u : 0xFFu;
            const std::uint32_t value = (static_cast<std::uint32_t>(x * 7 + y * 13) + seed) & 0x7Fu;
            image.at(x, y) = (alpha << 24) | (value << 16) | ((value ^ 0x3Fu) << 8) | (seed & 0x7Fu);
        }
    }
    return image;
}

std::vector<std::filesystem::path> copiesIn(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

std::vector<char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Lines of `log` that contain `text`.
std::size_t linesWith(const plat::LogCapture& log, const std::string& text) {
    std::size_t count = 0;
    for (const auto& line : log.lines()) count += line.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}

class DecodedImageCacheTest : public ::testing::Test {
protected:
    std::vector<std::uint8_t> png(int side, std::uint32_t seed) { return backend.encodePng(patterned(side, seed)); }

    // A decoder for the cache that counts its calls.
    render::DecodedImageCache::Decoder counting(const std::vector<std::uint8_t>& file, int& calls) {
        return [this, &file, &calls] {
            ++calls;
            return backend.decodeImage(file);
        };
    }

    plat::ScratchFolder folder{"decoded"};
    render::CairoRenderBackend backend;
};

TEST_F(DecodedImageCacheTest, TheFirstDecodeKeepsItsPixelsAndTheNextReadsThem) {
    const auto file = png(600, 1);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    backend.keepDecodedImagesIn(folder.path());
    const auto first = backend.decodeImage(file);
    ASSERT_EQ(copiesIn(folder.path()).size(), 1u) << "the first decode keeps a copy";
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixels, decoded->pixels);
    // The next start reads the copy instead of decoding.
    const render::DecodedImageCache cache(folder.path());
    int decodes = 0;
    const auto again = cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes));
    ASSERT_TRUE(again);
    EXPECT_EQ(decodes, 0);
    EXPECT_EQ(again->width, decoded->width);
    EXPECT_EQ(again->pixels, decoded->pixels);
    // Another picture of the same size is its own copy.
    const auto other = png(600, 2);
    const auto otherDecoded = backend.decodeImage(other);
    ASSERT_TRUE(otherDecoded);
    EXPECT_NE(otherDecoded->pixels, decoded->pixels);
    EXPECT_EQ(copiesIn(folder.path()).size(), 2u);
}

TEST_F(DecodedImageCacheTest, SmallImagesAreNotKept) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(100, 1);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    cache.keep(file, *decoded);
    EXPECT_TRUE(copiesIn(folder.path()).empty());
    EXPECT_FALSE(cache.find(file));
}

// A copy that is not its picture's, whatever changed in it, is never shown: one log line naming
// it, the picture decoded again, and the copy kept anew.
TEST_F(DecodedImageCacheTest, ACopyThatIsNotItsPicturesIsSaidOnceDecodedAgainAndKeptAnew) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(600, 3);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    const auto other = png(600, 4);
    const auto otherDecoded = backend.decodeImage(other);
    ASSERT_TRUE(otherDecoded);
    const std::size_t header = render::DecodedCopyFile(600, 600, {}).headerBytes();
    const std::size_t pixelBytes = 600u * 600u * 4u;
    const auto flip = [](std::size_t at) {
        return [at](std::vector<char>& bytes, const std::vector<char>&) { bytes[at] = static_cast<char>(bytes[at] ^ 0x10); };
    };
    struct Case {
        const char* name;
        std::function<void(std::vector<char>& copy, const std::vector<char>& otherCopy)> damage;
    };
    const Case cases[] = {
        {"cut short by a pixel", [](std::vector<char>& bytes, const std::vector<char>&) { bytes.resize(bytes.size() - 4); }},
        {"cut to the header", [header](std::vector<char>& bytes, const std::vector<char>&) { bytes.resize(header); }},
        {"a pixel longer", [](std::vector<char>& bytes, const std::vector<char>&) { bytes.resize(bytes.size() + 4); }},
        {"the first pixel's byte flipped", flip(header)},
        {"a byte in the middle flipped", flip(header + pixelBytes / 2 + 1)},
        {"the last byte flipped", flip(header + pixelBytes - 1)},
        {"a tile's checksum flipped", flip(100)},
        {"the picture's digest flipped", flip(40)},
        {"the header's own checksum flipped", flip(header - 1)},
        {"the pixels of another picture",
         [header](std::vector<char>& bytes, const std::vector<char>& otherCopy) {
             std::copy(otherCopy.begin() + static_cast<std::ptrdiff_t>(header), otherCopy.end(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(header));
         }},
        {"another picture's whole copy", [](std::vector<char>& bytes, const std::vector<char>& otherCopy) { bytes = otherCopy; }},
        {"two tiles swapped",
         [header](std::vector<char>& bytes, const std::vector<char>&) {
             for (std::size_t row = 0; row < 64; ++row) {
                 const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(header + row * 600 * 4);
                 std::swap_ranges(first, first + 64 * 4, first + 64 * 4);
             }
         }},
    };
    cache.keep(other, *otherDecoded);
    const auto otherPath = copiesIn(folder.path()).at(0);
    const std::vector<char> otherCopy = bytesOf(otherPath);
    std::filesystem::remove(otherPath);
    cache.keep(file, *decoded);
    const auto copy = copiesIn(folder.path()).at(0);
    const std::vector<char> original = bytesOf(copy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> bytes = original;
        c.damage(bytes, otherCopy);
        writeBytes(copy, bytes);

        plat::LogCapture log;
        int decodes = 0;
        const auto pixels = cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes));
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->pixels, decoded->pixels);
        EXPECT_EQ(decodes, 1) << "decoded again";
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(linesWith(log, copy.string()), 1u) << "the line names the copy";
        EXPECT_TRUE(bytesOf(copy) == original) << "kept anew";
        const auto kept = cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->pixels, decoded->pixels);
        EXPECT_EQ(decodes, 1) << "read the next time";
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

// A damaged header may claim any size: nothing of that size is made before the decoder refuses it.
TEST_F(DecodedImageCacheTest, AHeaderClaimingAHugeImageIsRefusedWithoutAnyCopy) {
    backend.keepDecodedImagesIn(folder.path());
    auto file = png(600, 4);
    for (const std::size_t at : {16u, 20u}) {  // width and height: 100,000 each (40 GB of pixels)
        file[at] = 0x00, file[at + 1] = 0x01, file[at + 2] = 0x86, file[at + 3] = 0xA0;
    }
    EXPECT_FALSE(backend.decodeImage(file));
    EXPECT_FALSE(backend.decodeImage(file, 4096));
    EXPECT_TRUE(copiesIn(folder.path()).empty());
}

// ---- The folder's limit ---------------------------------------------------------------------
// Each DecodedImageCache is one run of the program. Uses of earlier runs are ordered by the times
// the tests give the files (hours apart, in the past), so no result hangs on the file system's
// time resolution; a use in the run under test stamps the present, later than all of them.

class DecodedImageCacheLimitTest : public DecodedImageCacheTest {
protected:
    static constexpr int kSide = 600;
    static std::uintmax_t copyBytes(int side = kSide) { return render::DecodedCopyFile(side, side, {}).fileBytes(); }

    struct Picture {
        std::vector<std::uint8_t> png;
        fw::PixelBuffer decoded;
        std::filesystem::path copy;  // where its copy is kept, once it was
    };

    Picture picture(std::uint32_t seed, int side = kSide) {
        Picture made{png(side, seed), {}, {}};
        made.decoded = *backend.decodeImage(made.png);
        return made;
    }

    // Keeps `p` in a run of its own, its copy last used `hoursAgo` hours before now.
    void keptEarlier(Picture& p, int hoursAgo, std::uintmax_t limit) {
        const auto before = copiesIn(folder.path());
        render::DecodedImageCache(folder.path(), limit).keep(p.png, p.decoded);
        for (const auto& copy : copiesIn(folder.path())) {
            if (std::find(before.begin(), before.end(), copy) == before.end()) p.copy = copy;
        }
        ASSERT_FALSE(p.copy.empty()) << "kept";
        lastUsed(p, hoursAgo);
    }

    static void lastUsed(const Picture& p, int hoursAgo) {
        std::filesystem::last_write_time(p.copy, std::filesystem::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
    }

    static bool isKept(const Picture& p) { return !p.copy.empty() && std::filesystem::exists(p.copy); }

    std::uintmax_t folderBytes() const {
        std::uintmax_t total = 0;
        for (const auto& file : copiesIn(folder.path())) total += std::filesystem::file_size(file);
        return total;
    }
};

// The copy least recently used goes first, whichever way it was last used: written, read whole,
// or offered for its parts. Reading one in a later run counts as using it.
TEST_F(DecodedImageCacheLimitTest, TheCopyLeastRecentlyUsedGoesFirstAndAReadIsAUse) {
    using Read = std::function<bool(const render::DecodedImageCache&, const std::vector<std::uint8_t>&)>;
    const struct {
        const char* name;
        Read read;
    } ways[] = {
        {"read whole", [](const render::DecodedImageCache& cache, const std::vector<std::uint8_t>& file) {
             int decodes = 0;
             cache.decoded(file, fw::kMaxDecodedImageSide, [&] {
                 ++decodes;
                 return std::optional<fw::PixelBuffer>();
             });
             return decodes == 0;
         }},
        {"found", [](const render::DecodedImageCache& cache, const std::vector<std::uint8_t>& file) {
             return cache.find(file).has_value();
         }},
        {"offered for its parts", [](const render::DecodedImageCache& cache, const std::vector<std::uint8_t>& file) {
             return cache.kept(file).has_value();
         }},
    };
    const std::uintmax_t limit = copyBytes() * 3;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        std::filesystem::remove_all(folder.path());
        Picture oldest = picture(1), middle = picture(2), newest = picture(3), next = picture(4);
        keptEarlier(oldest, 30, limit);
        keptEarlier(middle, 20, limit);
        keptEarlier(newest, 10, limit);
        // A run reads the oldest copy; the next one keeps another picture.
        ASSERT_TRUE(way.read(render::DecodedImageCache(folder.path(), limit), oldest.png));
        keptEarlier(next, 0, limit);
        EXPECT_TRUE(isKept(oldest)) << "read in the run before: used last but one";
        EXPECT_FALSE(isKept(middle)) << "the least recently used";
        EXPECT_TRUE(isKept(newest));
        EXPECT_TRUE(isKept(next));
    }
}

// What a run has read or written stays through its own writes, whatever the files' times say
// (a coarse clock, a clock set back): a picture that fits only in their place is not kept, and
// removes nothing; a copy offered for its parts still gives them.
TEST_F(DecodedImageCacheLimitTest, ACopyThisRunUsedIsNeverRemovedToMakeRoom) {
    const std::uintmax_t limit = copyBytes() * 3;
    Picture background = picture(1), sheet = picture(2), leftOver = picture(3), mapPicture = picture(4),
            another = picture(5);
    keptEarlier(background, 20, limit);
    keptEarlier(sheet, 19, limit);
    keptEarlier(leftOver, 10, limit);

    const render::DecodedImageCache run(folder.path(), limit);
    ASSERT_TRUE(run.find(background.png));
    const auto sheetParts = run.kept(sheet.png);
    ASSERT_TRUE(sheetParts);
    // Older than the copy no run used for ten hours, as far as the files' times tell.
    lastUsed(background, 40);
    lastUsed(sheet, 40);

    run.keep(mapPicture.png, mapPicture.decoded);
    EXPECT_FALSE(isKept(leftOver)) << "the only copy this run did not use made the room";
    EXPECT_TRUE(isKept(background));
    EXPECT_TRUE(isKept(sheet));
    EXPECT_EQ(copiesIn(folder.path()).size(), 3u) << "the map's picture kept";

    run.keep(another.png, another.decoded);
    EXPECT_TRUE(isKept(background));
    EXPECT_TRUE(isKept(sheet));
    EXPECT_EQ(copiesIn(folder.path()).size(), 3u) << "no room beside this run's copies: not kept";
    const auto cell = sheetParts->region(10, 20, 30, 40);
    ASSERT_TRUE(cell) << "the offered copy is still there";
    EXPECT_EQ(cell->at(0, 0), sheet.decoded.at(10, 20));
}

// A picture larger than the whole limit is not kept, and the copies there stay.
TEST_F(DecodedImageCacheLimitTest, APictureLargerThanTheLimitIsNotKeptAndRemovesNothing) {
    const std::uintmax_t limit = copyBytes() * 3;
    Picture first = picture(1), second = picture(2);
    keptEarlier(first, 20, limit);
    keptEarlier(second, 10, limit);
    constexpr int kHugeSide = 1100;  // a copy of its pixels outweighs three of the others
    ASSERT_GT(copyBytes(kHugeSide), limit);
    const auto huge = png(kHugeSide, 3);
    const render::DecodedImageCache run(folder.path(), limit);
    int decodes = 0;
    const auto pixels = run.decoded(huge, fw::kMaxDecodedImageSide, counting(huge, decodes));
    ASSERT_TRUE(pixels) << "still decoded";
    EXPECT_EQ(pixels->width, kHugeSide);
    EXPECT_EQ(copiesIn(folder.path()).size(), 2u);
    EXPECT_TRUE(isKept(first));
    EXPECT_TRUE(isKept(second));
    EXPECT_FALSE(run.find(huge));
}

// Every file in the folder counts, the temporary file of a write another run did not finish too,
// and the folder holds no more than the limit after each write.
TEST_F(DecodedImageCacheLimitTest, TheFolderNeverHoldsMoreThanItsLimitCountingEveryFile) {
    const std::uintmax_t limit = copyBytes() * 7 / 2;
    std::filesystem::create_directories(folder.path());
    const std::filesystem::path unfinished = std::filesystem::path(folder.path()) / ".v2-0f-600x600.pixels.tmp-4242-Ab12Cd";
    std::ofstream(unfinished).close();
    std::filesystem::resize_file(unfinished, copyBytes());
    std::vector<Picture> pictures;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        pictures.push_back(picture(seed));
        keptEarlier(pictures.back(), 100 - static_cast<int>(seed), limit);
        EXPECT_LE(folderBytes(), limit);
    }
    EXPECT_TRUE(std::filesystem::exists(unfinished)) << "not a copy: counted, never removed by a write";
    EXPECT_EQ(copiesIn(folder.path()).size(), 3u) << "two copies beside it";
    EXPECT_TRUE(isKept(pictures[4]));
    EXPECT_TRUE(isKept(pictures[5]));
}

// A folder shared by two device classes in turn (a small one, then a large one's start and map,
// then the small one again, then the large one) with a limit that holds the large class's start
// and map and the small class's start: after each class's first start, no start decodes anything.
TEST_F(DecodedImageCacheLimitTest, TwoDeviceClassesInTurnEachStartWarmWhenTheLimitHoldsBoth) {
    constexpr int kSmall = 600, kLarge = 900;
    const std::uintmax_t limit = copyBytes(kSmall) * 2 + copyBytes(kLarge) * 3;
    using Pictures = std::vector<std::vector<std::uint8_t>>;
    const Pictures smallStart = {png(kSmall, 1), png(kSmall, 2)};
    const Pictures largeStartAndMap = {png(kLarge, 3), png(kLarge, 4), png(kLarge, 5)};
    const Pictures largeStart(largeStartAndMap.begin(), largeStartAndMap.begin() + 2);
    // The decodes of one run that reads `pictures` in turn.
    const auto run = [&](const Pictures& pictures) {
        const render::DecodedImageCache cache(folder.path(), limit);
        int decodes = 0;
        for (const auto& file : pictures) EXPECT_TRUE(cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes)));
        EXPECT_LE(folderBytes(), limit);
        return decodes;
    };
    EXPECT_EQ(run(smallStart), 2) << "the small class's first start";
    EXPECT_EQ(run(largeStartAndMap), 3) << "the large class's first start and map";
    EXPECT_EQ(run(smallStart), 0);
    EXPECT_EQ(run(largeStartAndMap), 0);
    EXPECT_EQ(run(smallStart), 0);
    EXPECT_EQ(run(largeStart), 0);
}

// ---- Start sets -------------------------------------------------------------------------------
// A run of the game at a device class counts what it uses until its first frame (startShown) as
// that class's start set. Classes "phone" and "pad" share one folder in turn; "filler" copies are
// a session's pictures (no start's), kept by a run without a start name.

class DecodedImageCacheStartTest : public DecodedImageCacheLimitTest {
protected:
    static constexpr std::uintmax_t kLimit = 4;  // copies

    static std::uintmax_t limit() { return copyBytes() * kLimit + kListRoom; }

    // A start of `name` in a run of its own: `read` used (kept when missing) before its first
    // frame, `after` after it; every copy it used then last used `hoursAgo` hours before now.
    // The pictures it decoded.
    int startEarlier(const std::string& name, std::vector<Picture*> read, int hoursAgo,
                     std::vector<Picture*> after = {}) {
        const render::DecodedImageCache run(folder.path(), name, limit());
        int decodes = useAll(run, read);
        run.startShown();
        run.waitForStartWritten();
        decodes += useAll(run, after);
        for (Picture* p : read) touchIfKept(*p, hoursAgo);
        for (Picture* p : after) touchIfKept(*p, hoursAgo);
        return decodes;
    }

    // A session's picture, kept by a run of its own `hoursAgo` hours before now.
    void fillerEarlier(Picture& p, int hoursAgo) { keptEarlier(p, hoursAgo, limit()); }

    int useAll(const render::DecodedImageCache& run, const std::vector<Picture*>& pictures) {
        int decodes = 0;
        for (Picture* p : pictures) {
            const auto before = pixelFiles();
            EXPECT_TRUE(run.decoded(p->png, fw::kMaxDecodedImageSide, counting(p->png, decodes)));
            for (const auto& file : pixelFiles()) {
                if (std::find(before.begin(), before.end(), file) == before.end()) p->copy = file;
            }
        }
        return decodes;
    }

    void touchIfKept(const Picture& p, int hoursAgo) {
        if (isKept(p)) lastUsed(p, hoursAgo);
    }

    std::vector<std::filesystem::path> pixelFiles() const {
        auto files = copiesIn(folder.path());
        std::erase_if(files, [](const auto& file) { return file.extension() != ".pixels"; });
        return files;
    }

    // The start lists: a line per copy, far under a copy's size.
    static constexpr std::uintmax_t kListRoom = 4096;
};

// The fault this mends: a session at one class fills the folder after the other class's start;
// its pictures, however recently used, make way before the other class's start copies, and once
// only start copies are left they yield (not kept) rather than push one out.
TEST_F(DecodedImageCacheStartTest, ASessionsPicturesNeverPushAStartsCopiesOut) {
    Picture padHome = picture(1), padSheet = picture(2), fresh = picture(3), phoneHome = picture(4),
            phoneMap = picture(5), phoneMapMore = picture(6);
    EXPECT_EQ(startEarlier("pad", {&padHome, &padSheet}, 30), 2);
    fillerEarlier(fresh, 1);  // another class's session, since: later than the pad's start
    EXPECT_EQ(startEarlier("phone", {&phoneHome}, 0, {&phoneMap, &phoneMapMore}), 3);
    EXPECT_TRUE(isKept(padHome));
    EXPECT_TRUE(isKept(padSheet));
    EXPECT_TRUE(isKept(phoneHome));
    EXPECT_FALSE(isKept(fresh)) << "a session's picture, used long after the pad's start, went first";
    EXPECT_TRUE(isKept(phoneMap));
    EXPECT_FALSE(isKept(phoneMapMore)) << "only start copies left beside the run's own: not kept";
    EXPECT_LE(folderBytes(), limit());
    EXPECT_EQ(startEarlier("pad", {&padHome, &padSheet}, 0), 0) << "the pad's next start is warm";
}

// A start's own pictures come before another class's start copies, those least recently used
// first, and only once no session's picture is left to go.
TEST_F(DecodedImageCacheStartTest, AStartTakesTheRoomOfAnotherClassesStartCopiesLast) {
    Picture padOld = picture(1), padNew = picture(2), session = picture(3), phoneA = picture(4), phoneB = picture(5),
            phoneC = picture(6);
    EXPECT_EQ(startEarlier("pad", {&padOld, &padNew}, 30), 2);
    lastUsed(padOld, 40);
    fillerEarlier(session, 1);
    EXPECT_EQ(startEarlier("phone", {&phoneA}, 20), 1);
    // The phone's start now reads two pictures more.
    EXPECT_EQ(startEarlier("phone", {&phoneA, &phoneB, &phoneC}, 0), 2);
    EXPECT_FALSE(isKept(session)) << "first, though used after both of the other class's start copies";
    EXPECT_FALSE(isKept(padOld)) << "then the least recently used start copy of the other class";
    EXPECT_TRUE(isKept(padNew));
    EXPECT_TRUE(isKept(phoneA));
    EXPECT_TRUE(isKept(phoneB));
    EXPECT_TRUE(isKept(phoneC));
}

// Before its first frame a start removes nothing its class's last start read, however long ago
// it was used: room comes from the rest. A start of a class with no list yet (its first, or on
// a folder of an older version) removes nothing before its first frame; once it is shown the
// folder is brought under the limit, never removing the start's own copies.
TEST_F(DecodedImageCacheStartTest, AStartNeverRemovesACopyItIsAboutToRead) {
    {
        SCOPED_TRACE("its class's list");
        Picture home = picture(1), sheet = picture(2), session = picture(3), other = picture(4),
                newPicture = picture(5);
        EXPECT_EQ(startEarlier("pad", {&home, &sheet}, 50), 2);
        fillerEarlier(session, 10);
        fillerEarlier(other, 5);
        // The next start reads a new picture first, then the two it read before.
        EXPECT_EQ(startEarlier("pad", {&newPicture, &home, &sheet}, 0), 1);
        EXPECT_TRUE(isKept(newPicture));
        EXPECT_FALSE(isKept(session)) << "made the room, though used long after the start's copies";
        EXPECT_TRUE(isKept(other));
    }
    std::filesystem::remove_all(folder.path());
    {
        SCOPED_TRACE("an older version's folder over the limit");
        // Copies of a run of an older version with a larger limit: no start list.
        Picture home = picture(11), sheet = picture(12), newPicture = picture(13);
        std::vector<Picture> old;
        for (std::uint32_t seed = 20; seed < 25; ++seed) old.push_back(picture(seed));
        for (std::size_t i = 0; i < old.size(); ++i) keptEarlier(old[i], 20 - static_cast<int>(i), copyBytes() * 10);
        keptEarlier(home, 30, copyBytes() * 10);
        keptEarlier(sheet, 30, copyBytes() * 10);
        ASSERT_GT(folderBytes(), limit());
        const render::DecodedImageCache run(folder.path(), "pad", limit());
        int decodes = useAll(run, {&newPicture, &home});
        EXPECT_EQ(decodes, 1);
        EXPECT_TRUE(isKept(newPicture)) << "kept over the limit until the first frame";
        EXPECT_EQ(pixelFiles().size(), 8u) << "nothing removed";
        decodes += useAll(run, {&sheet});
        EXPECT_EQ(decodes, 1) << "the start's copies all read";
        {
            // Another run writes into the folder as the first frame is shown: the frame does not
            // wait for it, and the folder is brought under the limit once that run is done.
            const int otherRun = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ASSERT_GE(otherRun, 0);
            ASSERT_EQ(::flock(otherRun, LOCK_EX), 0);
            run.startShown();
            EXPECT_GT(folderBytes(), limit()) << "nothing removed while another run holds the folder";
            ::close(otherRun);
        }
        run.waitForStartWritten();
        EXPECT_LE(folderBytes(), limit()) << "brought under the limit at the first frame";
        EXPECT_TRUE(isKept(home));
        EXPECT_TRUE(isKept(sheet));
        EXPECT_TRUE(isKept(newPicture));
        EXPECT_FALSE(isKept(old[3])) << "the least recently used went";
        EXPECT_TRUE(isKept(old[4]));
        EXPECT_EQ(startEarlier("pad", {&newPicture, &home, &sheet}, 0), 0) << "the next start is warm";
    }
}

// A kept copy can be read a part at a time (a cell of a sprite sheet): each part the decoded
// pixels there, a part outside the image none, and a copy gone since gives none (the image is
// then decoded again by whoever asks for it whole).
TEST_F(DecodedImageCacheTest, AKeptCopyGivesItsSizeAndAnyPartOfItsPixels) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(600, 5);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(cache.kept(file)) << "nothing kept yet";
    cache.keep(file, *decoded);
    const auto kept = cache.kept(file);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 600);
    EXPECT_EQ(kept->height, 600);
    struct Part {
        int x, y, w, h;
    };
    for (const Part& part : {Part{0, 0, 600, 600}, Part{4, 4, 140, 192}, Part{599, 0, 1, 600}, Part{0, 599, 600, 1}}) {
        SCOPED_TRACE(testing::Message() << part.x << "," << part.y << " " << part.w << "x" << part.h);
        const auto pixels = kept->region(part.x, part.y, part.w, part.h);
        ASSERT_TRUE(pixels);
        ASSERT_EQ(pixels->width, part.w);
        ASSERT_EQ(pixels->height, part.h);
        for (int y = 0; y < part.h; ++y) {
            for (int x = 0; x < part.w; ++x) ASSERT_EQ(pixels->at(x, y), decoded->at(part.x + x, part.y + y));
        }
    }
    for (const Part& outside : {Part{-1, 0, 10, 10}, Part{590, 0, 11, 10}, Part{0, 595, 10, 6}, Part{0, 0, 0, 5}}) {
        EXPECT_FALSE(kept->region(outside.x, outside.y, outside.w, outside.h));
    }
    EXPECT_FALSE(cache.kept(file, 599)) << "larger than the decoder takes";
    std::filesystem::remove(copiesIn(folder.path()).front());
    EXPECT_FALSE(kept->region(0, 0, 10, 10));
    EXPECT_FALSE(cache.kept(file));
}

// A part is read with the tiles around it and checked: a damaged tile gives no part and one log
// line, and its image is then decoded again whole and kept anew; a copy whose header is not its
// picture's, or of another length, is not offered at all.
TEST_F(DecodedImageCacheTest, APartOfADamagedCopyIsNotReadAndItsImageIsDecodedAgain) {
    const render::DecodedImageCache cache(folder.path());
    const auto file = png(600, 6);
    const auto decoded = backend.decodeImage(file);
    ASSERT_TRUE(decoded);
    const std::size_t header = render::DecodedCopyFile(600, 600, {}).headerBytes();
    struct Case {
        const char* name;
        std::size_t flippedAt;  // 0: the copy is cut short by a pixel instead
        bool offered;
    };
    const Case cases[] = {
        {"a pixel's byte flipped", header + (300u * 600u + 300u) * 4u, true},
        {"the header's byte flipped", 30, false},
        {"cut short", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder.path());
        cache.keep(file, *decoded);
        const auto copy = copiesIn(folder.path()).at(0);
        const std::vector<char> original = bytesOf(copy);
        std::vector<char> bytes = original;
        if (c.flippedAt == 0) {
            bytes.resize(bytes.size() - 4);
        } else {
            bytes[c.flippedAt] = static_cast<char>(bytes[c.flippedAt] ^ 0x01);
        }
        writeBytes(copy, bytes);

        plat::LogCapture log;
        const auto kept = cache.kept(file);
        EXPECT_EQ(kept.has_value(), c.offered);
        if (kept) {
            const auto untouched = kept->region(0, 0, 200, 64);
            ASSERT_TRUE(untouched) << "tiles away from the damage are read";
            EXPECT_EQ(untouched->at(199, 63), decoded->at(199, 63));
            EXPECT_TRUE(log.lines().empty());
            EXPECT_FALSE(kept->region(290, 295, 20, 10));
        }
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(linesWith(log, copy.string()), 1u);
        int decodes = 0;
        const auto pixels = cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes));
        ASSERT_TRUE(pixels);
        EXPECT_EQ(pixels->pixels, decoded->pixels);
        EXPECT_EQ(decodes, 1);
        EXPECT_EQ(log.lines().size(), 1u) << "said once";
        EXPECT_TRUE(bytesOf(copy) == original) << "kept anew";
        if (kept) {
            const auto again = kept->region(290, 295, 20, 10);
            ASSERT_TRUE(again) << "the copy kept anew serves its parts";
            EXPECT_EQ(again->at(10, 5), decoded->at(300, 300));
        }
    }

    SCOPED_TRACE("cut short after it was offered");
    const auto copy = copiesIn(folder.path()).at(0);
    const auto kept = cache.kept(file);
    ASSERT_TRUE(kept);
    std::filesystem::resize_file(copy, std::filesystem::file_size(copy) / 2);
    plat::LogCapture log;
    EXPECT_FALSE(kept->region(0, 0, 10, 10));
    EXPECT_EQ(log.lines().size(), 1u);
    int decodes = 0;
    ASSERT_TRUE(cache.decoded(file, fw::kMaxDecodedImageSide, counting(file, decodes)));
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
}

}  // namespace
