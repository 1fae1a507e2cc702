// Players' pictures: the MD5 names of the cache files (which keep every file in the documents
// folder whatever the address holds), the placeholder until the picture comes, the ring and the
// circular clip it brings, its scale, the cache shared by every avatar of an address, and a
// download that fails or a cache file that is damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SocialTestSupport.h"
#include "fw/ClippingNode.h"
#include "fw/RenderBackend.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "services/KivoPlayerAvatar.h"
#include "services/MD5EncryptionHelper.h"

namespace zel {
namespace {

constexpr const char* kAddress = "http://graph.example.com/4242/picture?width=160&height=160";

// Swaps the avatar downloader for a stub that records each requested URL and keeps its completion,
// so each test decides when a download finishes and with what bytes. The requested and waiting
// lists stay aligned index for index.
class KivoPlayerAvatarTest : public zeltest::SocialFixture {
protected:
    void SetUp() override {
        SocialFixture::SetUp();
        KivoPlayerAvatar::setDownloader([this](const std::string& url, std::function<void(const std::vector<std::uint8_t>&)> done) {
            requested.push_back(url);
            waiting.push_back(std::move(done));
        });
    }
    void TearDown() override {
        // Cleared so the static downloader no longer refers to this fixture once it is gone.
        KivoPlayerAvatar::setDownloader(nullptr);
        SocialFixture::TearDown();
    }
    // A PNG of a picture `width` pixels wide and square.
    static std::vector<std::uint8_t> picture(int width) {
        fw::PixelBuffer pixels(width, width);
        // One value fills every pixel; only the side length matters to these tests.
        std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0xff336699u);
        return fw::renderBackend().encodePng(pixels);
    }
    // The z orders of the avatar's children, in child order.
    static std::vector<int> zOrders(const KivoPlayerAvatar& avatar) {
        std::vector<int> z;
        for (const auto& child : avatar.children()) z.push_back(child->zOrder());
        return z;
    }

    std::vector<std::string> requested;
    std::vector<std::function<void(const std::vector<std::uint8_t>&)>> waiting;
};

// Beyond the digests themselves, a missing input maps to a missing digest, while an empty string
// still gets a real one.
TEST(MD5EncryptionHelperTest, DigestsAreLowerCaseHexOfTheUtf8Bytes) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> digest;
    };
    const Case cases[] = {
        {std::string(), std::string("d41d8cd98f00b204e9800998ecf8427e")},
        {std::string("abc"), std::string("900150983cd24fb0d6963f7d28e17f72")},
        {std::string("The quick brown fox jumps over the lazy dog"), std::string("9e107d9d372bb6826bd81d3542a419d6")},
        {std::string("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
         std::string("57edf4a22be3c955ac49da2e2107b67a")},
        {std::string("\xc3\xa9"), std::string("66ddcd97cfdeabb2f6fb8a999b4bc76f")},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MD5EncryptionHelper::md5(c.text), c.digest) << c.text.value_or("<none>");
}

TEST_F(KivoPlayerAvatarTest, CacheFilesStayInTheDocumentsFolderWhateverTheAddress) {
    // The inputs include parent-directory steps, an empty string and a string with an embedded
    // NUL, whose length 3 is given explicitly because a C string would stop at the NUL. Each must
    // map to a 32-character lower-case hex name directly inside the documents folder.
    for (const std::string& address : {std::string(kAddress), std::string("../../etc/passwd"), std::string("a/b/../c"),
                                      std::string(), std::string("/\0x", 3)}) {
        const std::string path = KivoPlayerAvatar::cachePathForURL(address);
        const std::string folder = plat::documentsDirectory() + "/";
        // rfind at position 0 works as a prefix test: it returns 0 only when the path starts with
        // the folder.
        ASSERT_EQ(path.rfind(folder, 0), 0u) << path;
        const std::string name = path.substr(folder.size());
        EXPECT_EQ(name.size(), 32u);
        EXPECT_TRUE(plat::isPlainFileName(name));
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST_F(KivoPlayerAvatarTest, ThePictureComesWithItsRingAndClipOnceAndIsCachedForEveryLaterAvatar) {
    auto first = KivoPlayerAvatar::spriteWithURL(std::string(kAddress), true, true);
    scene->addChild(first);
    // Exactly one request has gone out for the address by now.
    ASSERT_EQ(requested, std::vector<std::string>{kAddress});
    EXPECT_TRUE(first->children().empty()) << "no ring before the picture";
    const float width = first->contentSize().width;
    // The placeholder already gives the avatar its size before any picture arrives.
    ASSERT_GT(width, 0.0f);

    // Completes the download with a picture twice the placeholder's width, so the expected scale
    // is 1/2.
    waiting.front()(picture(static_cast<int>(width * 2)));
    EXPECT_TRUE(plat::fileExists(KivoPlayerAvatar::cachePathForURL(kAddress)));
    // In child order: the ring at z 5, then the clipping node at z 0 that holds the picture.
    EXPECT_EQ(zOrders(*first), (std::vector<int>{5, 0})) << "ring above the clipped picture";
    const auto* clip = dynamic_cast<const fw::ClippingNode*>(first->children()[1].get());
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.01f);
    ASSERT_EQ(clip->children().size(), 1u);
    const auto& shown = clip->children().front();
    EXPECT_FLOAT_EQ(shown->scaleX(), 0.5f) << "twice as wide as the placeholder";
    EXPECT_EQ(shown->anchorPoint(), fw::Vec2(0, 0));
    EXPECT_FLOAT_EQ(shown->opacity(), 0.0f) << "fades in";
    // Opacity starts at 0 and has reached 1 after 0.6 seconds of harness time.
    harness->advance(0.6);
    EXPECT_FLOAT_EQ(shown->opacity(), 1.0f);

    // The same address, other choices: the cached picture at once, without a request.
    struct Case {
        bool masked;
        bool ring;
        std::vector<int> z;
    };
    // The z orders by choice: unmasked without a ring gives the picture alone at 10, and adding
    // the ring puts it at 5 beside the picture at 10. Masked without a ring gives the clip alone
    // at 0.
    for (const Case& c : {Case{false, false, {10}}, Case{false, true, {5, 10}}, Case{true, false, {0}}}) {
        auto later = KivoPlayerAvatar::spriteWithURL(std::string(kAddress), c.masked, c.ring);
        EXPECT_EQ(zOrders(*later), c.z);
    }
    // The cache served all three later avatars, so there is no second request.
    EXPECT_EQ(requested.size(), 1u);
}

TEST_F(KivoPlayerAvatarTest, AFailedDownloadLeavesThePlaceholderAloneAndADamagedCacheIsFetchedAgain) {
    auto failed = KivoPlayerAvatar::spriteWithURL(std::string(kAddress), true, true);
    // The stub hands back bytes that are no image. The avatar keeps only its placeholder, and
    // nothing is written to the cache.
    waiting.front()({'n', 'o', 't'});  // an answer that is no picture
    EXPECT_TRUE(failed->children().empty());
    EXPECT_FALSE(plat::fileExists(KivoPlayerAvatar::cachePathForURL(kAddress)));

    // A cache file that does not decode is treated like a missing one. The next avatar requests
    // the picture again and replaces the file with the downloaded bytes.
    ASSERT_TRUE(plat::writeFileAtomically(KivoPlayerAvatar::cachePathForURL(kAddress), "damaged"));
    auto again = KivoPlayerAvatar::spriteWithURL(std::string(kAddress), false, false);
    ASSERT_EQ(requested.size(), 2u);
    waiting.back()(picture(40));
    EXPECT_EQ(zOrders(*again), std::vector<int>{10});
    EXPECT_NE(plat::readFile(KivoPlayerAvatar::cachePathForURL(kAddress)), std::optional<std::string>("damaged"));

    // With no address there is no request and no children.
    auto none = KivoPlayerAvatar::spriteWithURL(std::nullopt, true, true);
    EXPECT_TRUE(none->children().empty());
    EXPECT_EQ(requested.size(), 2u);
}

TEST_F(KivoPlayerAvatarTest, APictureLargerThanAnAvatarNeedsIsRefusedBeforeDecodingLikeAFailedDownload) {
    struct Case {
        const char* address;
        int side;
        bool shown;
    };
    // The limit is inclusive: a side of exactly kMaxPictureSide is shown and cached, while one
    // pixel more is neither shown nor cached.
    const Case cases[] = {
        {"http://graph.example.com/1/picture", KivoPlayerAvatar::kMaxPictureSide, true},
        {"http://graph.example.com/2/picture", KivoPlayerAvatar::kMaxPictureSide + 1, false},
    };
    for (const Case& c : cases) {
        plat::LogCapture log;
        auto avatar = KivoPlayerAvatar::spriteWithURL(std::string(c.address), false, false);
        // waiting.back() is the completion of the request that was just made.
        waiting.back()(picture(c.side));
        EXPECT_EQ(zOrders(*avatar), c.shown ? std::vector<int>{10} : std::vector<int>{}) << c.side;
        EXPECT_EQ(plat::fileExists(KivoPlayerAvatar::cachePathForURL(c.address)), c.shown) << c.side;
    }
    // A refused picture in the cache (put there by an older build) is not decoded either.
    const std::string cached = "http://graph.example.com/3/picture";
    const auto large = picture(KivoPlayerAvatar::kMaxPictureSide + 1);
    // The oversized PNG is written straight into the cache file, bypassing the download, to show
    // that the same limit applies when the cache is read.
    ASSERT_TRUE(plat::writeFileAtomically(KivoPlayerAvatar::cachePathForURL(cached), std::string(large.begin(), large.end())));
    plat::LogCapture log;
    auto fromCache = KivoPlayerAvatar::spriteWithURL(cached, false, false);
    EXPECT_TRUE(fromCache->children().empty());
}

}  // namespace
}  // namespace zel
