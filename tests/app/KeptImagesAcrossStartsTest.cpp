// The decoded copies the windowed game keeps of its large images, across starts: a start after a
// session that went to the map finds every copy a warm start reads, at the phone's size and the
// retina iPad's, in a folder under the default limit. Decodes are counted as the copies written
// (a copy written again is a new file: written beside its place and renamed over it).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "AppTestSupport.h"
#include "app/KPHomeScene.h"
#include "app/KPMapScene.h"
#include "fw/ImagePrefetcher.h"
#include "fw/Scene.h"
#include "fw/SpriteFrameCache.h"
#include "fw/TextureCache.h"
#include "platform/ScratchFolder.h"
#include "render/CairoRenderBackend.h"
#include "render/DecodedImageCache.h"
#include "worldart/KPCharacter.h"
#include "worldart/KPNerys.h"
#include "worldart/KPTobin.h"

namespace zeltest {
namespace {

// The files of `folder` by name, each with its inode number.
std::map<std::string, ino_t> filesIn(const std::string& folder) {
    std::map<std::string, ino_t> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0) files[entry.path().filename().string()] = info.st_ino;
    }
    return files;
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
        AppFixture::TearDown();
    }

    // A start of the windowed game: nothing decoded in memory, a new run of the renderer's kept
    // copies on the same folder, the home scene shown until its characters play, each character
    // through every motion a home session may show (each its own sheet), and drawn.
    void start() {
        harness->runScene(fw::Scene::create());
        harness->step();
        fw::ImagePrefetcher::shared().waitWhileBusy();
        fw::SpriteFrameCache::shared().removeSpriteFrames();
        fw::TextureCache::shared().removeAllTextures();
        static_cast<render::CairoRenderBackend&>(fw::renderBackend()).keepDecodedImagesIn(kept.path());
        const auto home = zel::KPHomeScene::create();
        harness->runScene(home);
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
    start();
    const auto cold = filesIn(kept.path());
    ASSERT_FALSE(cold.empty()) << "the start's large images kept";
    RecordProperty("start_bytes", std::to_string(bytesIn(kept.path())));
    start();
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

}  // namespace
}  // namespace zeltest
