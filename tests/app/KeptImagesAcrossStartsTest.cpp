// The decoded copies the windowed game keeps of its large images, across starts: a start after a
// session that went to the map finds every copy a warm start reads, at the phone's size and the
// retina iPad's, in a folder under the default limit, also when the two share the folder in turn
// and sessions through the whole map fill it. Decodes are counted as the copies written (a copy
// written again is a new file: written beside its place and renamed over it).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "app/KPHomeScene.h"
#include "app/KPMapScene.h"
#include "app/KPMapScrollView.h"
#include "fw/ImagePrefetcher.h"
#include "fw/Scene.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "platform/AppInfo.h"
#include "platform/ScratchFolder.h"
#include "render/CairoRenderBackend.h"
#include "render/DecodedImageCache.h"
#include "worldart/KPCharacter.h"
#include "worldart/KPNerys.h"
#include "worldart/KPTobin.h"

namespace zeltest {
namespace {

// The copies in `folder` by name, each with its inode number (the start lists beside them are not
// copies).
std::map<std::string, ino_t> filesIn(const std::string& folder) {
    std::map<std::string, ino_t> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        struct stat info {};
        if (entry.path().extension() == ".pixels" && ::stat(entry.path().c_str(), &info) == 0) {
            files[entry.path().filename().string()] = info.st_ino;
        }
    }
    return files;
}

// The copies in `after` that are not in `before` as they were: written since.
std::size_t writtenBetween(const std::map<std::string, ino_t>& before, const std::map<std::string, ino_t>& after) {
    std::size_t written = 0;
    for (const auto& [name, inode] : after) {
        const auto was = before.find(name);
        written += was == before.end() || was->second != inode ? 1 : 0;
    }
    return written;
}

std::uintmax_t bytesIn(const std::string& folder) {
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) total += entry.file_size(error);
    return total;
}

class KeptImagesFixture : public AppFixture {
protected:
    void TearDown() override {
        fw::ImagePrefetcher::shared().waitWhileBusy();
        // The sheets loaded here read their pixels from this test's folder of kept copies, which
        // goes with it: a later test must load them afresh.
        fw::SpriteFrameCache::shared().removeSpriteFrames();
        AppFixture::TearDown();
    }

    // A start of the windowed game: nothing decoded in memory, a new run of the renderer's kept
    // copies on the same folder at the device class in force, the home scene's first frame (what
    // was read until then, the prefetches it asked for with it, is the start's); then the home
    // scene shown until its characters play, each character through every motion a home session
    // may show (each its own sheet), and drawn. The copies written before the first frame.
    std::size_t start() {
        harness->runScene(fw::Scene::create());
        harness->step();
        fw::ImagePrefetcher::shared().waitWhileBusy();
        fw::SpriteFrameCache::shared().removeSpriteFrames();
        fw::TextureCache::shared().removeAllTextures();
        auto& backend = static_cast<render::CairoRenderBackend&>(fw::renderBackend());
        backend.keepDecodedImagesIn(kept.path(), plat::deviceClassName(plat::deviceConfig().deviceClass));
        const auto before = filesIn(kept.path());
        const auto home = zel::KPHomeScene::create();
        harness->runScene(home);
        harness->step();
        harness->renderFrame();
        fw::ImagePrefetcher::shared().waitWhileBusy();
        const std::size_t written = writtenBetween(before, filesIn(kept.path()));
        backend.firstFrameShown();
        backend.waitForFirstFrameWork();
        harness->advance(3.0);
        for (zel::KPCharacter* character : {static_cast<zel::KPCharacter*>(home->tobin().get()),
                                            static_cast<zel::KPCharacter*>(home->nerys().get())}) {
            character->playBlink();
            character->playLook();
            character->playIdle();
        }
        harness->step();
        harness->renderFrame();
        fw::ImagePrefetcher::shared().waitWhileBusy();
        return written;
    }

    // Play, and the map drawn once it is there.
    void visitTheMap() {
        const auto home = std::dynamic_pointer_cast<zel::KPHomeScene>(harness->runningScene());
        ASSERT_TRUE(home);
        home->onPlayNowClicked();
        harness->advance(2.5);
        ASSERT_TRUE(std::dynamic_pointer_cast<zel::KPMapScene>(harness->runningScene())) << "the map";
        harness->advance(1.0);
        harness->renderFrame();
        fw::ImagePrefetcher::shared().waitWhileBusy();
    }

    // From the map's first world up through all nine to its top, a few hundred points a frame,
    // each load of the worlds around the window waited out.
    void walkTheMap() {
        const auto map = std::dynamic_pointer_cast<zel::KPMapScene>(harness->runningScene());
        ASSERT_TRUE(map);
        zel::KPMapScrollView& view = *map->scrollView();
        constexpr double kLoadWait =
            zel::KPMapScrollView::kLoadDelay + zel::KPMapScrollView::kApplyLimitsDelay + 0.2;
        for (int frame = 0; frame < 1000 && view.scrollPosition().y < view.absMaxScrollY(); ++frame) {
            const float y = view.scrollPosition().y;
            if (view.isLoading() || y >= view.maxScrollY()) {
                harness->advance(kLoadWait);
                continue;
            }
            view.setScrollPosition({0.0f, std::min(view.maxScrollY(), y + 400.0f)});
            harness->step();
            harness->renderFrame();
        }
        EXPECT_EQ(view.scrollPosition().y, view.absMaxScrollY()) << "the map's top";
        harness->advance(kLoadWait);
        harness->renderFrame();
        fw::ImagePrefetcher::shared().waitWhileBusy();
    }

    // Pictures another session kept since (of a third class, or an older version), last used
    // now, until the folder holds `bytes`: empty files of a copy's size (nothing on the disk).
    void filledUpTo(std::uintmax_t bytes) {
        constexpr std::uintmax_t kFillerBytes = 16u << 20;
        for (int i = 0; bytesIn(kept.path()) < bytes; ++i) {
            const std::string index = std::to_string(i);
            const std::string name = "v2-" + std::string(64 - index.size(), 'f') + index + "-2048x2048.pixels";
            const std::filesystem::path filler = std::filesystem::path(kept.path()) / name;
            std::ofstream(filler).close();
            std::filesystem::resize_file(filler, std::min(kFillerBytes, bytes - bytesIn(kept.path())));
        }
    }

    // The game started at another device class from now on.
    void switchTo(plat::DeviceClass device) {
        harness.reset();
        harness = std::make_unique<fw::TestHarness>(device);
    }

    plat::ScratchFolder kept{"kept-images"};
};

class KeptImagesAcrossStartsTest : public KeptImagesFixture, public ::testing::WithParamInterface<plat::DeviceClass> {
protected:
    KeptImagesAcrossStartsTest() { setDevice(GetParam()); }
};

TEST_P(KeptImagesAcrossStartsTest, AStartAfterTheMapDecodesNothingAWarmStartDidNot) {
    constexpr auto kLimit = render::DecodedImageCache::kDefaultLimitBytes;
    EXPECT_GT(start(), 0u) << "a cold start";
    const auto cold = filesIn(kept.path());
    ASSERT_FALSE(cold.empty()) << "the start's large images kept";
    RecordProperty("start_bytes", std::to_string(bytesIn(kept.path())));
    EXPECT_EQ(start(), 0u);
    EXPECT_EQ(filesIn(kept.path()), cold) << "a warm start writes nothing";

    visitTheMap();
    const auto afterTheMap = filesIn(kept.path());
    RecordProperty("start_and_map_bytes", std::to_string(bytesIn(kept.path())));
    EXPECT_LE(bytesIn(kept.path()), kLimit);
    for (const auto& [name, inode] : cold) {
        const auto still = afterTheMap.find(name);
        EXPECT_TRUE(still != afterTheMap.end() && still->second == inode) << name << ": the start's copy stays";
    }

    start();
    EXPECT_EQ(filesIn(kept.path()), afterTheMap) << "the start after the map writes nothing";
    start();
    visitTheMap();
    EXPECT_EQ(filesIn(kept.path()), afterTheMap) << "nor does the next map";
}

INSTANTIATE_TEST_SUITE_P(DeviceClasses, KeptImagesAcrossStartsTest,
                         ::testing::Values(plat::DeviceClass::RetinaPhone, plat::DeviceClass::RetinaPad),
                         [](const ::testing::TestParamInfo<plat::DeviceClass>& device) {
                             return device.param == plat::DeviceClass::RetinaPad ? "RetinaPad" : "RetinaPhone";
                         });

using KeptImagesSharedFolderTest = KeptImagesFixture;

// One cache folder, the game started at the phone's size and the retina iPad's in turn: the
// default limit holds the iPad's start and map beside the phone's start, so each start after the
// first of its size writes nothing.
TEST_F(KeptImagesSharedFolderTest, StartsAtThePhonesSizeAndTheRetinaIPadsInTurnEachStayWarm) {
    switchTo(plat::DeviceClass::RetinaPhone);
    start();
    const auto phone = filesIn(kept.path());
    switchTo(plat::DeviceClass::RetinaPad);
    start();
    visitTheMap();
    const auto both = filesIn(kept.path());
    RecordProperty("phone_start_and_pad_start_and_map_bytes", std::to_string(bytesIn(kept.path())));
    EXPECT_LE(bytesIn(kept.path()), render::DecodedImageCache::kDefaultLimitBytes);
    EXPECT_GT(both.size(), phone.size());
    switchTo(plat::DeviceClass::RetinaPhone);
    start();
    EXPECT_EQ(filesIn(kept.path()), both) << "the phone's start";
    switchTo(plat::DeviceClass::RetinaPad);
    start();
    EXPECT_EQ(filesIn(kept.path()), both) << "the retina iPad's start";
    visitTheMap();
    EXPECT_EQ(filesIn(kept.path()), both) << "and its map";
}

// One cache folder, two device classes in turn, each session through the whole map, and between
// them pictures of a third session filling the folder to its limit: the other class's session
// makes room from those and from the first class's map, never from its start, so the first
// class's next start decodes nothing until its first frame; nor does the second's after a third
// session. Both orders (each class once first): a test each, to stay well inside the time-out.
struct InTurn {
    plat::DeviceClass first, second;
};

class KeptImagesInTurnTest : public KeptImagesFixture, public ::testing::WithParamInterface<InTurn> {};

TEST_P(KeptImagesInTurnTest, AStartAfterTheOtherClassesSessionThroughTheMapDecodesNothing) {
    constexpr auto kLimit = render::DecodedImageCache::kDefaultLimitBytes;
    switchTo(GetParam().first);
    EXPECT_GT(start(), 0u);
    RecordProperty("first_start_bytes", std::to_string(bytesIn(kept.path())));
    visitTheMap();
    walkTheMap();
    RecordProperty("first_session_bytes", std::to_string(bytesIn(kept.path())));
    filledUpTo(kLimit);

    switchTo(GetParam().second);
    EXPECT_GT(start(), 0u);
    visitTheMap();
    walkTheMap();
    EXPECT_LE(bytesIn(kept.path()), kLimit);

    switchTo(GetParam().first);
    EXPECT_EQ(start(), 0u) << "the first class's start after the second's session";
    visitTheMap();
    walkTheMap();
    EXPECT_LE(bytesIn(kept.path()), kLimit);
    switchTo(GetParam().second);
    EXPECT_EQ(start(), 0u) << "the second class's start after a third session";
}

INSTANTIATE_TEST_SUITE_P(Orders, KeptImagesInTurnTest,
                         ::testing::Values(InTurn{plat::DeviceClass::RetinaPad, plat::DeviceClass::RetinaPhone},
                                           InTurn{plat::DeviceClass::RetinaPhone, plat::DeviceClass::RetinaPad}),
                         [](const ::testing::TestParamInfo<InTurn>& order) {
                             return order.param.first == plat::DeviceClass::RetinaPad ? "RetinaPadFirst"
                                                                                       : "RetinaPhoneFirst";
                         });

}  // namespace
}  // namespace zeltest
