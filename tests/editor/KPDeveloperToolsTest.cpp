// The developer tools: the registry's packs in developer mode (the experimental pack after the
// worlds, the editor's saved packs after a restart, a damaged or hand-edited file refused), the
// export of the experimental pack to a file and the mail program, "Edit Puzzle" leaving a level
// for the editor on that very level, the test scene and the sound-set holder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/HUDwithDevMenu.h"
#include "editor/KPAudioTester.h"
#include "editor/KPDeveloperTools.h"
#include "editor/KPHudTesterScene.h"
#include "editor/PuzzleBuilder.h"
#include "app/KPHomeScene.h"
#include "board/BoardSpriteSheets.h"
#include "fw/Button.h"
#include "fw/Director.h"
#include "fw/LayerColor.h"
#include "game/KivoGameDirector.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzlePack.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePackMailExport.h"
#include "model/ModelArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ProcessLauncher.h"
#include "platform/TestSandbox.h"
#include "services/KPFacebookConnectModule.h"
#include "ui/KPCallToActionButton.h"
#include "ui/KPProgressBarNode.h"
#include "../ui/UiTestSupport.h"

namespace zel {
namespace {

// Number of levels in the built-in world packs, the experimental pack left out.
constexpr int kWorldLevels = 185;

// A registry over the built-in pack getters passed through the developer tools. The tests below
// show the experimental pack as its last pack.
KivoPuzzlePackFactory developerRegistry() {
    return KivoPuzzlePackFactory(KPDeveloperTools::packGetters(builtInPackGetters()));
}

// Global numbers of the registry's world packs' levels (all but the experimental pack), in order.
std::vector<int> worldNumbers(const KivoPuzzlePackFactory& registry) {
    std::vector<int> numbers;
    for (const auto& pack : registry.getPacks()) {
        if (pack->packName() == KivoPuzzlePackFactory::kExperimentalPackName) continue;
        for (const auto& puzzle : pack->puzzles()) numbers.push_back(puzzle->puzzleIndex());
    }
    return numbers;
}

class DeveloperPacksTest : public ::testing::Test {
protected:
    void SetUp() override { registerModelArchiveClasses(); }
    plat::TestSandbox sandbox;
};

// The empty experimental pack adds nothing to the total of 185. Added levels go to it numbered 186
// and 187, after the worlds. The second added level has the first as its unlock prerequisite.
TEST_F(DeveloperPacksTest, WithoutSavedPacksTheExperimentalPackFollowsTheWorldsAndAddingKeepsTheirNumbers) {
    auto registry = developerRegistry();
    ASSERT_EQ(registry.getPacks().back()->packName(), KivoPuzzlePackFactory::kExperimentalPackName);
    EXPECT_TRUE(registry.getPacks().back()->puzzles().empty());
    EXPECT_EQ(registry.getTotalPuzzlesNum(), kWorldLevels);

    registry.addEmptyPuzzle();
    registry.addEmptyPuzzle();
    std::vector<int> expected(kWorldLevels);
    for (int i = 0; i < kWorldLevels; ++i) expected[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(worldNumbers(registry), expected) << "the world levels stay 1-185";
    const auto& added = registry.getPacks().back()->puzzles();
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0]->puzzleIndex(), 186);
    EXPECT_EQ(added[1]->puzzleIndex(), 187);
    EXPECT_EQ(added[1]->indexPrerequisitesForUnlock(), std::vector<int>{186});
}

// The inner block ends the first registry before the second is built, as after a restart. Level 7
// is given a 2 × 2 dot layout with a text cell "3". The restarted registry must show that layout
// and count the added level: 185 + 1.
TEST_F(DeveloperPacksTest, AfterARestartTheLevelsComeFromTheEditorsSavedPacks) {
    {
        auto running = developerRegistry();
        running.addEmptyPuzzle();
        const auto level = running.getPuzzleByGlobalPuzzleIndex(7);
        level->setDotLayout(makeLayout({LayoutRow{LayoutCell::text("3"), 3}, LayoutRow{3, 3}}));
        level->setInitialDotLayout(level->dotLayout());
        level->setTileLayout(makeLayout({LayoutRow{8, 8}, LayoutRow{8, 8}}));
        level->setInitialTileLayout(level->tileLayout());
        ASSERT_TRUE(running.storePacksToDisk());
    }
    // The capture starts before the registry is built, so the registry's loading messages are
    // caught.
    plat::LogCapture log;
    const auto restarted = developerRegistry();
    EXPECT_TRUE(log.contains("come from the saved packs")) << "the log says where the levels come from";
    EXPECT_EQ(restarted.getTotalPuzzlesNum(), kWorldLevels + 1);
    const auto level = restarted.getPuzzleByGlobalPuzzleIndex(7);
    EXPECT_EQ((*level->dotLayout())[0][0], LayoutCell::text("3"));
    EXPECT_EQ(level->dotLayout()->size(), 2u);
}

// Files that must not stop the game: each is refused with a log line naming why, and the
// built-in levels (with an empty experimental pack) are used.
TEST_F(DeveloperPacksTest, ADamagedOrHandEditedPacksFileIsRefusedAndTheBuiltInLevelsAreUsed) {
    // One damaged-file case: a label, an edit applied to the saved pack list, and a fragment the
    // log must contain.
    struct Case {
        const char* what;
        std::function<void(KivoPuzzlePackFactory::PackList&)> edit;  // none: the file is not an archive
        const char* logged;
    };
    // The edits rename the third pack, drop the first, drop a level from the second, and give
    // level 1 rows of lengths 2 and 1.
    const std::vector<Case> cases = {
        {"not an archive", nullptr, "not a readable archive"},
        {"a world pack renamed", [](auto& packs) { packs[2]->setPackName("Renamed"); }, "not \""},
        {"a world pack missing", [](auto& packs) { packs.erase(packs.begin()); }, "pack 1 is"},
        {"a level fewer", [](auto& packs) { packs[1]->puzzles().pop_back(); }, "levels, not"},
        {"rows of different lengths",
         [](auto& packs) {
             const auto& level = packs[0]->puzzles()[0];
             level->setDotLayout(makeLayout({LayoutRow{1, 1}, LayoutRow{LayoutCell(1)}}));
         },
         "level 1 of"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Used only for the raw write; the edited cases are stored through storePacksToDisk.
        const std::string path = plat::joinPath(plat::documentsDirectory(), KivoPuzzlePackFactory::kPacksFileName);
        if (each.edit) {
            // The edited list is wrapped in getters that hand back those very packs, and a
            // registry over them writes the file.
            auto saved = developerRegistry();
            auto packs = saved.getPacks();
            each.edit(packs);
            std::vector<KivoPuzzlePackFactory::PackGetter> getters;
            for (const auto& pack : packs) getters.push_back([pack] { return pack; });
            ASSERT_TRUE(KivoPuzzlePackFactory(getters).storePacksToDisk());
        } else {
            ASSERT_TRUE(plat::writeFileAtomically(path, "{ not an archive"));
        }
        plat::LogCapture log;
        const auto registry = developerRegistry();
        EXPECT_TRUE(log.contains(each.logged));
        EXPECT_TRUE(log.contains("built-in levels are used"));
        EXPECT_EQ(registry.getTotalPuzzlesNum(), kWorldLevels);
        EXPECT_EQ(registry.getPacks().back()->packName(), KivoPuzzlePackFactory::kExperimentalPackName);
        // Level 1's layout must match the first built-in pack's first level, which shows the
        // built-in data was loaded.
        EXPECT_EQ(registry.getPuzzleByGlobalPuzzleIndex(1)->dotLayout()->size(),
                  builtInPackGetters().front()()->puzzles().front()->dotLayout()->size());
    }
}

class MailExportTest : public ::testing::Test {
protected:
    // Every launch is recorded instead of run and reported as started. TearDown clears the
    // launcher so no later test calls this lambda, which captures the fixture.
    void SetUp() override {
        plat::setProcessLauncher([this](const std::vector<std::string>& arguments) {
            commands.push_back(arguments);
            return true;
        });
    }
    void TearDown() override { plat::setProcessLauncher(nullptr); }

    // The registry is used only to add levels to the empty pack. The pack keeps those levels after
    // the registry goes away.
    static std::shared_ptr<KivoPuzzlePack> experimentalWith(int levels) {
        auto pack = KivoPuzzlePackFactory::getEmptyPack();
        KivoPuzzlePackFactory registry({[pack] { return pack; }});
        for (int i = 0; i < levels; ++i) registry.addEmptyPuzzle();
        return pack;
    }

    plat::TestSandbox sandbox;
    std::vector<std::vector<std::string>> commands;
};

// The level's limiter (3) differs from its initial amount (30), and the export puts it back to 30.
// The file holds a fixed header followed by the pack's description, and that same text goes as the
// body of the single command.
TEST_F(MailExportTest, TheExperimentalPackIsWrittenToTheDataFolderAndHandedToTheMailProgramAsAList) {
    auto pack = experimentalWith(1);
    pack->puzzles()[0]->setLimiterAmount(3);  // a level in play: the export resets it
    pack->puzzles()[0]->setInitialLimiterAmount(30);
    KivoPuzzlePackFactory registry({[pack] { return pack; }});
    plat::LogCapture log;
    const auto path = KivoPuzzlePackMailExport::exportExperimentalPack(registry);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, plat::joinPath(plat::dataDirectory(), "puzzle-code.txt"));
    EXPECT_TRUE(log.contains(*path)) << "the log says where";
    EXPECT_EQ(pack->puzzles()[0]->limiterAmount(), 30);
    const auto written = plat::readFile(*path);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, "\n\n---\nPuzzles From Pack:\n\n" + pack->description());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Puzzle Code", "--body",
                                                     *written, "--attach", *path, KivoPuzzlePackMailExport::kRecipient}));
}

TEST_F(MailExportTest, AnEmptyPackStillGivesTheHeaderAndThePacksOpeningLines) {
    auto pack = experimentalWith(0);
    const std::string body = KivoPuzzlePackMailExport::mailBody(*pack);
    // rfind from position 0 tests that the body starts with the header.
    EXPECT_EQ(body.rfind("\n\n---\nPuzzles From Pack:\n\n", 0), 0u);
    EXPECT_NE(body.find("setPackName(Experimental Pack)"), std::string::npos);
    EXPECT_EQ(body.find("KivoPuzzle>()"), std::string::npos) << "no level text";
}

// A body one character longer than the limit drops the --body pair; the text reaches the mail
// program only as the attachment.
TEST_F(MailExportTest, ABodyTooLongForOneArgumentTravelsAsTheAttachedFileOnly) {
    const auto command = KivoPuzzlePackMailExport::mailCommand(
        std::string(KivoPuzzlePackMailExport::kLongestBodyArgument + 1, 'x'), "/data/puzzle-code.txt");
    EXPECT_EQ(command, (std::vector<std::string>{"xdg-email", "--utf8", "--subject", "Puzzle Code", "--attach",
                                                 "/data/puzzle-code.txt", KivoPuzzlePackMailExport::kRecipient}));
}

// With no launcher installed the export still writes the file and returns its path.
TEST_F(MailExportTest, WithoutAMailProgramOnlyTheFileIsWritten) {
    plat::setProcessLauncher(nullptr);
    auto pack = experimentalWith(2);
    KivoPuzzlePackFactory registry({[pack] { return pack; }});
    const auto path = KivoPuzzlePackMailExport::exportExperimentalPack(registry);
    ASSERT_TRUE(path);
    EXPECT_TRUE(plat::fileExists(*path));
}

// A registry whose only pack has another name exports nothing: no path, no file, no command.
TEST_F(MailExportTest, WithoutAnExperimentalPackNothingIsExported) {
    auto other = std::make_shared<KivoPuzzlePack>();
    other->setPackName("packNameHomeBase");
    KivoPuzzlePackFactory registry({[other] { return other; }});
    EXPECT_FALSE(KivoPuzzlePackMailExport::exportExperimentalPack(registry));
    EXPECT_FALSE(plat::fileExists(plat::joinPath(plat::dataDirectory(), "puzzle-code.txt")));
    EXPECT_TRUE(commands.empty());
}

// A gameplay scene with the developer tools installed.
class DeveloperLevelTest : public zeltest::UiFixture {
protected:
    // The built-in packs are installed once per process through a static's initialiser. The
    // developer tools are installed for each test and removed in TearDown before the base fixture
    // tears down.
    void SetUp() override {
        UiFixture::SetUp();
        loadBoardSpriteSheets();
        registerModelArchiveClasses();
        static const bool installed = [] {
            installBuiltInPacks();
            return true;
        }();
        (void)installed;
        KPDeveloperTools::install();
    }
    void TearDown() override {
        KPDeveloperTools::uninstall();
        UiFixture::TearDown();
    }

    // Looks only at the scene's direct children and returns the first developer panel found, or
    // null.
    static std::shared_ptr<HUDwithDevMenu> developerPanel(const fw::Node& scene) {
        for (const auto& child : scene.children()) {
            if (auto panel = std::dynamic_pointer_cast<HUDwithDevMenu>(child)) return panel;
        }
        return nullptr;
    }
};

// Level 2 is played, and its limiter is lowered by one as after a move. The panel is shown with no
// delay and given 1.6 s to slide. Its active button is then tapped at its world position. One
// second later the editor must be running on that same level object, with its dots back at their
// initial layout.
TEST_F(DeveloperLevelTest, EditPuzzleLeavesTheLevelForTheEditorOnThatVeryLevel) {
    const auto level = KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(2);
    auto game = KivoGameDirector::initWithPuzzle(level, false);
    harness->runScene(game);
    harness->step();
    const auto panel = developerPanel(*game);
    ASSERT_TRUE(panel) << "the developer menu is in the level";
    EXPECT_FALSE(panel->isShowing());
    level->setLimiterAmount(level->limiterAmount() - 1);  // as after a move
    panel->transitionOnScreenWithDelay(0.0f);
    harness->advance(1.6);
    const auto& edit = *panel->activeButton();
    harness->tap(edit.parent()->convertToWorldSpace(edit.position()));
    harness->advance(1.0);
    const auto editor = std::dynamic_pointer_cast<PuzzleBuilder>(fw::Director::shared().runningScene());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->puzzle(), level);
    EXPECT_EQ(level->dotLayout(), level->initialDotLayout());
}

// The tools are removed before the level scene is built, so the scene is built without them.
TEST_F(DeveloperLevelTest, WithoutTheToolsALevelShowsNoDeveloperMenu) {
    KPDeveloperTools::uninstall();
    auto game = KivoGameDirector::initWithPuzzle(KivoPuzzlePackFactory::sharedFactory().getPuzzleByGlobalPuzzleIndex(2),
                                                 false);
    harness->runScene(game);
    harness->step();
    EXPECT_FALSE(developerPanel(*game));
}

class HudTesterSceneTest : public zeltest::UiFixture {
protected:
    explicit HudTesterSceneTest(plat::DeviceClass device = plat::DeviceClass::Phone) : UiFixture(device) {}
};

// The first colour layer found counts as the backdrop. On a phone the exit, connect panel and
// loading bar share x 160 at y 432, 240 and 144. The exit button's normal background has no green.
// Its handler, given a throwaway sender, leaves a home scene running after 0.5 s.
TEST_F(HudTesterSceneTest, ShowsExitAboveTheConnectPanelAndTheLoadingIndicator) {
    auto tester = KPHudTesterScene::create();
    harness->runScene(tester);
    harness->step();
    std::shared_ptr<fw::LayerColor> backdrop;
    std::shared_ptr<KPCallToActionButton> exit;
    std::shared_ptr<KPFacebookConnectModule> connect;
    std::shared_ptr<KPProgressBarNode> loading;
    for (const auto& child : tester->children()) {
        if (auto layer = std::dynamic_pointer_cast<fw::LayerColor>(child); layer && !backdrop) backdrop = layer;
        if (auto button = std::dynamic_pointer_cast<KPCallToActionButton>(child)) exit = button;
        if (auto module = std::dynamic_pointer_cast<KPFacebookConnectModule>(child)) connect = module;
        if (auto bar = std::dynamic_pointer_cast<KPProgressBarNode>(child)) loading = bar;
    }
    ASSERT_TRUE(exit && connect && loading);
    EXPECT_EQ(exit->title(), " Exit ");
    EXPECT_EQ(exit->zOrder(), KPHudTesterScene::kZExit);
    EXPECT_EQ(exit->position(), (fw::Vec2{160.0f, 432.0f}));
    EXPECT_EQ(exit->backgroundColor(fw::Button::State::Normal).g, 0.0f);
    EXPECT_EQ(connect->position(), (fw::Vec2{160.0f, 240.0f}));
    EXPECT_EQ(connect->contentSize().width, 300.0f);
    EXPECT_EQ(connect->contentSize().height, 80.0f);
    EXPECT_EQ(loading->position(), (fw::Vec2{160.0f, 144.0f}));

    auto sender = fw::Button::create();
    tester->onBtnExitClicked(*sender);
    harness->advance(0.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<KPHomeScene>(fw::Director::shared().runningScene()))
        << "a newly built home scene";
}

class HudTesterSceneOnIPadTest : public HudTesterSceneTest {
protected:
    HudTesterSceneOnIPadTest() : HudTesterSceneTest(plat::DeviceClass::Pad) {}
};

// On a pad the connect panel is 600 × 160, twice the phone's 300 × 80, and stands at (384, 512).
// The scene is only created here, not run.
TEST_F(HudTesterSceneOnIPadTest, TheConnectPanelIsTwiceAsLarge) {
    auto tester = KPHudTesterScene::create();
    for (const auto& child : tester->children()) {
        if (auto module = std::dynamic_pointer_cast<KPFacebookConnectModule>(child)) {
            EXPECT_EQ(module->contentSize().width, 600.0f);
            EXPECT_EQ(module->contentSize().height, 160.0f);
            EXPECT_EQ(module->position(), (fw::Vec2{384.0f, 512.0f}));
            return;
        }
    }
    ADD_FAILURE() << "no connect panel";
}

// The dot sounds rise uw_01 to uw_20 (20 names), then fall uw_18 to uw_02 (17 names): 20 + 17 =
// 37, with uw_20 heard once.
TEST(KPAudioTesterTest, HoldsTheSpaceMusicTheIceSquaresAndThirtySevenRisingThenFallingDotSounds) {
    KPAudioTester tester;
    EXPECT_EQ(tester.gameMusic(), "Music_Space.mp3");
    EXPECT_EQ(tester.squareSoundPrefix(), "iceSquare");
    const auto sounds = tester.dotSoundList();
    ASSERT_EQ(sounds.size(), 37u);
    EXPECT_EQ(sounds.front(), "uw_01");
    EXPECT_EQ(sounds[19], "uw_20");
    EXPECT_EQ(sounds[20], "uw_18") << "the top is not repeated";
    EXPECT_EQ(sounds.back(), "uw_02");
    tester.setSquareSoundPrefix("uws");
    EXPECT_EQ(tester.squareSoundPrefix(), "uws");
}

}  // namespace
}  // namespace zel
