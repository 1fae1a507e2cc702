// Damaged levels in the editor's pack file, each taken through the start (the file read at
// launch), the game's start of the level and the level editor: a level that fails the level
// check is refused in one log line, its file moved aside and never written over, and never laid
// on a board; the editor completes what it can, and what it cannot is not saved and is said in the
// editor. Also the spawn panel (every list it reaches keeps the check's consent), the size cap of
// the file and a refused file followed by "Save & Play Puzzle" and a restart.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/BoardSpriteSheets.h"
#include "board/KivoGameBoardGrid.h"
#include "editor/KPDeveloperTools.h"
#include "editor/PuzzleBuilder.h"
#include "editor/PuzzleBuilderPalette.h"
#include "editor/PuzzleBuilderPaletteHUD.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "game/KivoGameDirector.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzleGoal.h"
#include "model/KivoPuzzlePack.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoPuzzlePackList.h"
#include "model/KivoStarScore.h"
#include "model/ModelArchive.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "../board/TextLayout.h"
#include "EditorMenuTestSupport.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

std::string packsFile() { return plat::joinPath(plat::documentsDirectory(), KivoPuzzlePackFactory::kPacksFileName); }

// The files beside "packs.file" that a refusal moved aside.
std::vector<std::string> asideFiles() {
    std::vector<std::string> found;
    if (!fs::exists(plat::documentsDirectory())) return found;
    for (const auto& entry : fs::directory_iterator(plat::documentsDirectory())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(std::string(KivoPuzzlePackFactory::kPacksFileName) + ".damaged-", 0) == 0) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

void removePacksFiles() {
    fs::remove(packsFile());
    for (const auto& aside : asideFiles()) fs::remove(aside);
}

std::vector<std::string> errorLines(const plat::LogCapture& log) {
    std::vector<std::string> errors;
    for (const auto& line : log.lines()) {
        if (line.level == plat::LogLevel::Error) errors.push_back(line.text);
    }
    return errors;
}

KivoPuzzlePackFactory startedRegistry() { return KivoPuzzlePackFactory(KPDeveloperTools::packGetters(builtInPackGetters())); }

// A new copy of the first level of the game, its two layouts one object as the content builds them.
std::shared_ptr<KivoPuzzle> firstLevel() { return builtInPackGetters().front()()->puzzles().front(); }

void storePacksWithFirstLevel(const std::shared_ptr<KivoPuzzle>& level) {
    auto packs = startedRegistry().getPacks();
    packs.front()->puzzles().front() = level;
    ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(KivoPuzzlePackList(packs), KivoPuzzlePackFactory::kPacksFileName));
}

LayoutRef rowsOf(int rows, int columns, int code) {
    return makeLayout(Layout(static_cast<std::size_t>(rows), LayoutRow(static_cast<std::size_t>(columns), LayoutCell(code))));
}

// What the editor does with the level on "Save & Play Puzzle".
enum class InEditor { Saved, NotSaved };

struct DamagedLevel {
    const char* what;
    std::function<void(KivoPuzzle&)> damage;
    const char* refusal;  // what the one refusal line says; nullptr when the level plays
    InEditor editor;
    // What the editor's refusal says when its completion of the level left another fault.
    const char* refusalInEditor = nullptr;
};

// The designer's board, top row first, in the mode, as both layouts; no tiles.
std::function<void(KivoPuzzle&)> painted(int type, std::vector<std::string> rowsTopFirst, std::vector<int> spawn = {0, 1, 2}) {
    return [type, rowsTopFirst = std::move(rowsTopFirst), spawn = std::move(spawn)](KivoPuzzle& l) {
        l.setPuzzleType(type);
        l.setDotIndexList(spawn);
        l.setInitialDotLayout(makeLayout(zeltest::layoutTopFirst(rowsTopFirst)));
        l.setDotLayout(l.initialDotLayout());
        l.setInitialTileLayout(nullptr);
        l.setTileLayout(nullptr);
    };
}

constexpr int kIntMost = std::numeric_limits<int>::max();
constexpr int kIntLeast = std::numeric_limits<int>::min();

const std::vector<DamagedLevel>& damagedLevels() {
    static const std::vector<DamagedLevel> cases = {
        {"no star thresholds", [](KivoPuzzle& l) { l.setStars(nullptr); }, "no star thresholds", InEditor::Saved},
        {"one star threshold", [](KivoPuzzle& l) { l.setStars(KivoStarScore::starsWithValue1(40, 0, 0)); }, nullptr,
         InEditor::Saved},
        {"thresholds out of order", [](KivoPuzzle& l) { l.setStars(KivoStarScore::starsWithValue1(90, 30, 60)); },
         nullptr, InEditor::Saved},
        {"initial layout shorter",
         [](KivoPuzzle& l) {
             Layout fewer = *l.dotLayout();
             fewer.pop_back();
             l.setInitialDotLayout(makeLayout(fewer));
         },
         "initial layouts", InEditor::Saved},
        {"initial layout longer",
         [](KivoPuzzle& l) {
             Layout more = *l.dotLayout();
             more.push_back(more.back());
             l.setInitialDotLayout(makeLayout(more));
         },
         "initial layouts", InEditor::Saved},
        {"initial layout of another size",
         [](KivoPuzzle& l) { l.setInitialDotLayout(rowsOf(static_cast<int>(l.dotLayout()->size()), 2, 8)); },
         "initial layouts", InEditor::Saved},
        {"initial layout with a short row",
         [](KivoPuzzle& l) {
             Layout ragged = *l.dotLayout();
             ragged.back().pop_back();
             l.setInitialDotLayout(makeLayout(ragged));
         },
         "in the initial layouts, the dot layout is ragged", InEditor::Saved},
        {"no initial layouts",
         [](KivoPuzzle& l) {
             l.setInitialDotLayout(nullptr);
             l.setInitialTileLayout(nullptr);
         },
         "no initial dot layout", InEditor::Saved},
        {"empty tile layout",
         [](KivoPuzzle& l) {
             l.setTileLayout(makeLayout(Layout{}));
             l.setInitialTileLayout(l.tileLayout());
         },
         nullptr, InEditor::Saved},
        {"current dot layout with a short row",
         [](KivoPuzzle& l) {
             Layout ragged = *l.dotLayout();
             ragged.back().pop_back();
             l.setDotLayout(makeLayout(ragged));
             l.setInitialDotLayout(l.dotLayout());
         },
         "ragged", InEditor::Saved},
        {"empty dot and tile layouts",
         [](KivoPuzzle& l) {
             l.setDotLayout(makeLayout(Layout{}));
             l.setInitialDotLayout(l.dotLayout());
             l.setTileLayout(makeLayout(Layout{}));
             l.setInitialTileLayout(l.tileLayout());
         },
         "the dot layout is empty", InEditor::NotSaved, "no zezu is laid"},
        {"spawn list without a colour", [](KivoPuzzle& l) { l.setDotIndexList({9, 6, 7}); }, "no colour",
         InEditor::NotSaved},
        {"spawn list of two specials", [](KivoPuzzle& l) { l.setDotIndexList({6, 7}); }, "no colour", InEditor::NotSaved},
        {"empty spawn list", [](KivoPuzzle& l) { l.setDotIndexList({}); }, nullptr, InEditor::Saved},
        {"limiter below zero", [](KivoPuzzle& l) { l.setLimiterAmount(-1); }, "the limiter is -1", InEditor::NotSaved},
        {"limiter far too large", [](KivoPuzzle& l) { l.setLimiterAmount(2000000000); }, "the limiter is 2000000000",
         InEditor::NotSaved},
        {"mode outside 0 to 2", [](KivoPuzzle& l) { l.setPuzzleType(7); }, "its mode is 7", InEditor::NotSaved},
        {"six goals",
         [](KivoPuzzle& l) {
             KivoPuzzle::GoalList goals;
             for (int i = 0; i < 6; ++i) goals.push_back(KivoPuzzleGoal::goalWithType(kGoalPurple, 5));
             l.setGoalsList(goals);
         },
         "6 goals", InEditor::NotSaved},
        // The designer's boards: can each round be played to its end, can no number overflow.
        {"a fixed board with a first move", painted(kFixed, {"P P", "B R"}), nullptr, InEditor::Saved},
        {"a fixed board without a first move", painted(kFixed, {"P B", "B P"}), "no first move", InEditor::NotSaved},
        {"a 1 x 1 fixed board", painted(kFixed, {"P"}), "no first move", InEditor::NotSaved},
        {"a 1 x 1 moves board", painted(kMoves, {"P"}), nullptr, InEditor::Saved},
        {"a moves board all no-dot", painted(kMoves, {". .", ". ."}), "no zezu is laid", InEditor::NotSaved},
        {"a fixed board all no-dot", painted(kFixed, {". .", ". ."}), "no zezu is laid", InEditor::NotSaved},
        {"six spawn codes on a fixed board", painted(kFixed, {"P P"}, {0, 1, 2, 3, 4, 9}),
         "one goal per spawn code", InEditor::NotSaved},
        {"fire alone, what a touch on fire made of an empty spawn list", [](KivoPuzzle& l) { l.setDotIndexList({9}); },
         "no colour", InEditor::NotSaved},
        {"goals met at the start",
         [](KivoPuzzle& l) {
             l.goalsList().front()->setTargetAmount(0);
             l.setStars(KivoStarScore::starsWithValue1(0, 0, 0));
         },
         nullptr, InEditor::Saved},
        {"a first threshold of 2147483647", [](KivoPuzzle& l) { l.stars()->setStarValue1(kIntMost); },
         "the first star threshold is 2147483647", InEditor::NotSaved},
        {"a second threshold of -2147483648", [](KivoPuzzle& l) { l.stars()->setStarValue2(kIntLeast); },
         "the second star threshold is -2147483648", InEditor::NotSaved},
        {"a third threshold of 2147483647", [](KivoPuzzle& l) { l.stars()->setStarValue3(kIntMost); },
         "the third star threshold is 2147483647", InEditor::NotSaved},
        // The editor opens a level reset: its running numbers start again from 0.
        {"a running score of 2147483647", [](KivoPuzzle& l) { l.stars()->setCurrentScore(kIntMost); },
         "the running score is 2147483647", InEditor::Saved},
        {"a goal target of -2147483648", [](KivoPuzzle& l) { l.goalsList().front()->setTargetAmount(kIntLeast); },
         "goal 1's target is -2147483648", InEditor::NotSaved},
        {"a goal amount reached of 2147483647", [](KivoPuzzle& l) { l.goalsList().front()->setCurrentAmount(kIntMost); },
         "goal 1's amount reached is 2147483647", InEditor::Saved},
        {"a goal amount at the start of -2147483648",
         [](KivoPuzzle& l) { l.goalsList().front()->setPreviousAmount(kIntLeast); },
         "goal 1's amount at the start is -2147483648", InEditor::Saved},
        {"every number at its bound",
         [](KivoPuzzle& l) {
             l.setStars(KivoStarScore::starsWithValue1(KivoStarScore::kMostScore, -KivoStarScore::kMostScore,
                                                       KivoStarScore::kMostScore));
             l.goalsList().front()->setTargetAmount(-KivoPuzzleGoal::kMostAmount);
             l.setLimiterAmount(KivoPuzzleCheck::kMostLimiterAmount);
         },
         nullptr, InEditor::Saved},
    };
    return cases;
}

class DamagedLevelsTest : public zeltest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        registerModelArchiveClasses();
        loadBoardSpriteSheets();
        static const bool installed = [] {
            installBuiltInPacks();
            return true;
        }();
        (void)installed;
    }

    static std::shared_ptr<KivoPuzzle> damaged(const DamagedLevel& each) {
        auto level = firstLevel();
        each.damage(*level);
        return level;
    }

    // An editor running on the level, which it holds in a pack of its own.
    std::shared_ptr<PuzzleBuilder> runEditorOutsideThePacks(const std::shared_ptr<KivoPuzzle>& level) {
        auto editor = PuzzleBuilder::sceneWithCurrentPuzzle(level);
        editor->setPack(std::make_shared<KivoPuzzlePack>());
        harness->runScene(editor);
        harness->step();
        return editor;
    }

    // The game's start of a level that plays: its scene, the round started and the board laid.
    void playsOnABoard(const std::shared_ptr<KivoPuzzle>& level) {
        const auto game = KivoGameDirector::initWithPuzzle(level, false);
        ASSERT_TRUE(game);
        harness->runScene(game);
        harness->advance(0.5);
        game->startFirstRound();
        harness->advance(2.0);
        EXPECT_FALSE(game->gameBoard()->zezu().empty());
        harness->runScene(scene);
        harness->step();
    }
};

// Each damaged level is a test of its own, through the start and through the editor: one takes
// seconds under the sanitizers (the packs written and read whole, a board laid or an editor run),
// and all of them in one test ran for minutes on a busy machine.
class DamagedLevelTest : public DamagedLevelsTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    static const DamagedLevel& damage() { return damagedLevels().at(GetParam()); }
};

// The case's description as a test name: its letters and digits, runs of anything else one '_'.
std::string testNameOf(const DamagedLevel& each) {
    std::string name;
    for (const char* c = each.what; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += *c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

TEST_P(DamagedLevelTest, ThroughTheStartARefusedFileIsOneLineAndMovedAsideAndALevelThatPlaysIsLaid) {
    const DamagedLevel& each = damage();
    removePacksFiles();
    storePacksWithFirstLevel(damaged(each));
    plat::LogCapture log;
    const auto registry = startedRegistry();
    const auto level = registry.getPuzzleByGlobalPuzzleIndex(1);
    if (each.refusal) {
        const auto errors = errorLines(log);
        ASSERT_EQ(errors.size(), 1u) << "one line for the refusal";
        EXPECT_NE(errors[0].find(each.refusal), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("moved to"), std::string::npos) << errors[0];
        EXPECT_FALSE(plat::fileExists(packsFile())) << "nothing can write over it";
        ASSERT_EQ(asideFiles().size(), 1u);
        EXPECT_TRUE(plat::readFile(asideFiles()[0]).has_value()) << "the old file stays readable beside it";
        EXPECT_FALSE(KivoPuzzleCheck::problemWithPuzzle(*level)) << "the built-in level";
        // Nor does the game start it, and what it lacks is never read.
        plat::LogCapture startLog;
        EXPECT_FALSE(KivoGameDirector::initWithPuzzle(damaged(each), false));
        EXPECT_EQ(errorLines(startLog).size(), 1u);
    } else {
        EXPECT_TRUE(errorLines(log).empty());
        EXPECT_TRUE(log.contains("come from the saved packs"));
        playsOnABoard(level);
    }
}

TEST_P(DamagedLevelTest, ThroughTheEditorALevelIsCompletedOrNotSavedWithTheReasonShownInTheEditor) {
    const DamagedLevel& each = damage();
    auto& shared = KivoPuzzlePackFactory::sharedFactory();
    auto& firstPack = shared.getPacks().front()->puzzles();
    // The registry's own first level again at the end, however the test ends.
    struct PutBack {
        KivoPuzzlePack::PuzzleList& pack;
        std::shared_ptr<KivoPuzzle> original;
        ~PutBack() { pack.front() = original; }
    } putBack{firstPack, firstPack.front()};
    removePacksFiles();
    const auto level = damaged(each);
    level->setPuzzleIndex(1);
    firstPack.front() = level;  // the registry's own level, as the editor edits it
    auto editor = PuzzleBuilder::sceneWithCurrentPuzzle(level);
    harness->runScene(editor);
    harness->step();
    // Completed before editing: every cell has its tile and dot, and a resize reads inside.
    const std::size_t rows = level->dotLayout()->size();
    const std::size_t columns = level->dotLayout()->front().size();
    EXPECT_EQ(editor->zezu().size(), rows * columns);
    EXPECT_EQ(editor->boardTiles().size(), rows * columns);
    EXPECT_FALSE(KivoPuzzleCheck::problemWithLayouts(*level->dotLayout(), level->tileLayout().get()));
    editor->changeGridLayoutToNumberOfRows(static_cast<int>(rows) + 1, static_cast<int>(columns) + 1);
    editor->changeGridLayoutToNumberOfRows(static_cast<int>(rows), static_cast<int>(columns));

    plat::LogCapture log;
    zeltest::press(editor->sideMenu()->playPuzzleButton());
    harness->advance(0.5);
    const auto running = fw::Director::shared().runningScene();
    if (each.editor == InEditor::Saved) {
        EXPECT_TRUE(errorLines(log).empty());
        EXPECT_TRUE(std::dynamic_pointer_cast<KivoGameDirector>(running)) << "played";
        plat::LogCapture restartLog;
        const auto restarted = startedRegistry();
        EXPECT_TRUE(restartLog.contains("come from the saved packs")) << "the saved file is never refused";
        EXPECT_FALSE(KivoPuzzleCheck::problemWithPuzzle(*restarted.getPuzzleByGlobalPuzzleIndex(1)));
    } else {
        const std::string refusal = each.refusalInEditor ? each.refusalInEditor : each.refusal;
        const auto errors = errorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(refusal), std::string::npos) << errors[0];
        EXPECT_EQ(running, editor) << "the designer stays in the editor";
        EXPECT_FALSE(plat::fileExists(packsFile())) << "not saved";
        const auto& said = editor->sideMenu()->saveProblemLabel();
        ASSERT_TRUE(said);
        EXPECT_TRUE(said->isVisible());
        EXPECT_NE(said->string().find(refusal), std::string::npos) << said->string();
    }
    harness->runScene(scene);
    harness->step();
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedLevelTest, ::testing::Range<std::size_t>(0, damagedLevels().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& damage) {
                             return testNameOf(damagedLevels().at(damage.param));
                         });

// The spawn panel of an editor on a level: its swatches, lists shown on them, lists reached by touches.
class SpawnPanel {
public:
    SpawnPanel(PuzzleBuilder& editor, std::shared_ptr<KivoPuzzle> level) : editor_(editor), level_(std::move(level)) {
        for (const auto& row : editor.palette()->spawnPalette()) swatches_.insert(swatches_.end(), row.begin(), row.end());
    }

    const std::vector<DotPtr>& swatches() const { return swatches_; }
    Dot& swatchOf(int code) const {
        return **std::find_if(swatches_.begin(), swatches_.end(), [code](const DotPtr& s) { return s->classIndex() == code; });
    }

    // The list as the level holds it and the panel shows it.
    void show(const std::vector<int>& spawn) {
        level_->setDotIndexList(spawn);
        for (const auto& swatch : swatches_) {
            const bool on = std::find(spawn.begin(), spawn.end(), swatch->classIndex()) != spawn.end();
            PuzzleBuilderPalette::setSpawnSwatchOn(*swatch, on);
        }
    }

    void touch(Dot& swatch) { editor_.changeSpawnZezuWithDot(swatch); }

    // Every list that touches reach from `start`, breadth first over lists of up to five codes (each
    // order of each set), `start` among them.
    std::set<std::vector<int>> reachedFrom(const std::vector<int>& start) {
        std::set<std::vector<int>> seen{start};
        std::vector<std::vector<int>> queue{start};
        for (std::size_t next = 0; next < queue.size(); ++next) {
            for (const auto& swatch : swatches_) {
                show(queue[next]);
                touch(*swatch);
                const auto reached = level_->dotIndexList();
                if (seen.insert(reached).second && reached.size() < 5) queue.push_back(reached);
            }
        }
        return seen;
    }

private:
    PuzzleBuilder& editor_;
    std::shared_ptr<KivoPuzzle> level_;
    std::vector<DotPtr> swatches_;
};

// Every spawn list the panel reaches from the level's five colours, by any order of touches,
// is one the level check accepts; the lists of 0 to 3 codes among them are named in the trace.
TEST_F(DamagedLevelsTest, EverySpawnListThePanelReachesPassesTheCheck) {
    auto level = firstLevel();
    const auto editor = runEditorOutsideThePacks(level);
    SpawnPanel panel(*editor, level);
    ASSERT_EQ(panel.swatches().size(), 8u);
    const auto seen = panel.reachedFrom({0, 1, 2, 3, 4});
    std::set<std::size_t> shortSizes;
    for (const auto& reached : seen) {
        if (const auto problem = KivoPuzzleCheck::problemWithSpawnList(reached, level->puzzleType())) {
            ADD_FAILURE() << "reached a refused list of " << reached.size() << " codes: " << *problem;
        }
        if (reached.size() <= 3) shortSizes.insert(reached.size());
    }
    EXPECT_EQ(shortSizes, (std::set<std::size_t>{2, 3})) << "never fewer than two codes";
    EXPECT_FALSE(seen.count({9, 6, 7}));
    EXPECT_TRUE(seen.count({4, 6, 7})) << "a colour with two specials";
    // A list that lacks a colour already gets one by a touch, and keeps it.
    panel.show({6, 7});
    panel.touch(panel.swatchOf(2));
    EXPECT_EQ(level->dotIndexList(), (std::vector<int>{6, 7, 2}));
    panel.touch(panel.swatchOf(2));
    EXPECT_EQ(level->dotIndexList(), (std::vector<int>{6, 7, 2}));
}

// From the lists the start accepts (the empty one among them), in each mode, no order of touches
// leaves a list the check refuses: a touch that would is refused, and its swatch stays as it was.
TEST_F(DamagedLevelsTest, FromEveryListTheStartAcceptsTheSpawnPanelKeepsTheChecksConsent) {
    auto level = firstLevel();
    const auto editor = runEditorOutsideThePacks(level);
    SpawnPanel panel(*editor, level);
    for (const int type : {kMoves, kTimed, kFixed}) {
        level->setPuzzleType(type);
        for (const std::vector<int>& start : {std::vector<int>{}, std::vector<int>{0, 1, 2, 3, 4}, std::vector<int>{4, 6, 7}}) {
            SCOPED_TRACE("mode " + std::to_string(type) + ", " + std::to_string(start.size()) + " codes");
            ASSERT_FALSE(KivoPuzzleCheck::problemWithSpawnList(start, type)) << "a list the start accepts";
            for (const auto& reached : panel.reachedFrom(start)) {
                if (const auto problem = KivoPuzzleCheck::problemWithSpawnList(reached, type)) {
                    ADD_FAILURE() << "reached a refused list of " << reached.size() << " codes: " << *problem;
                }
            }
        }
    }
    // One touch on fire from the empty list leaves it empty (not [9]), the swatch off.
    level->setPuzzleType(kMoves);
    panel.show({});
    panel.touch(panel.swatchOf(9));
    EXPECT_TRUE(level->dotIndexList().empty());
    EXPECT_FALSE(PuzzleBuilderPalette::isSpawnSwatchOn(panel.swatchOf(9)));
    panel.touch(panel.swatchOf(0));
    panel.touch(panel.swatchOf(9));
    EXPECT_EQ(level->dotIndexList(), (std::vector<int>{0, 9})) << "after a colour, fire comes on";
    // A fixed board takes a goal per code: a sixth code stays off.
    level->setPuzzleType(kFixed);
    panel.show({0, 1, 2, 3, 4});
    panel.touch(panel.swatchOf(9));
    EXPECT_EQ(level->dotIndexList(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(PuzzleBuilderPalette::isSpawnSwatchOn(panel.swatchOf(9)));
}

TEST_F(DamagedLevelsTest, AFileAtTheSizeCapIsReadAndOneByteOverIsRefusedBeforeItIsRead) {
    const std::string whole = plat::KeyedArchiver::archivedText(KivoPuzzlePackList(startedRegistry().getPacks()));
    EXPECT_LE(whole.size() * 8, KivoPuzzlePackFactory::kMaxPacksFileBytes) << "far above what the editor writes";
    for (const std::size_t size : {KivoPuzzlePackFactory::kMaxPacksFileBytes, KivoPuzzlePackFactory::kMaxPacksFileBytes + 1}) {
        SCOPED_TRACE(size);
        removePacksFiles();
        // The archive padded with blanks after its end, which a reader skips.
        ASSERT_TRUE(plat::writeFileAtomically(packsFile(), whole + std::string(size - whole.size(), ' ')));
        plat::LogCapture log;
        const auto registry = startedRegistry();
        const auto errors = errorLines(log);
        if (size == KivoPuzzlePackFactory::kMaxPacksFileBytes) {
            EXPECT_TRUE(errors.empty());
            EXPECT_TRUE(log.contains("come from the saved packs"));
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(std::to_string(size) + " bytes"), std::string::npos) << errors[0];
            EXPECT_EQ(asideFiles().size(), 1u);
        }
    }
}

TEST_F(DamagedLevelsTest, ARefusedFileThenSaveAndPlayThenARestartLeaveBothFilesReadable) {
    removePacksFiles();
    auto broken = firstLevel();
    broken->setStars(nullptr);
    storePacksWithFirstLevel(broken);
    const auto refusedText = plat::readFile(packsFile());
    ASSERT_TRUE(refusedText);
    const auto registry = startedRegistry();  // refused: the built-in levels
    ASSERT_EQ(asideFiles().size(), 1u);
    const std::string aside = asideFiles()[0];
    // What "Save & Play Puzzle" writes: the built-in levels plus what the editor holds.
    registry.getPuzzleByGlobalPuzzleIndex(2)->setLimiterAmount(21);
    ASSERT_TRUE(registry.storePacksToDisk());
    plat::LogCapture log;
    const auto restarted = startedRegistry();
    EXPECT_TRUE(log.contains("come from the saved packs"));
    EXPECT_EQ(plat::readFile(aside), refusedText) << "the refused file, as it was";
    EXPECT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(restarted.getPuzzleByGlobalPuzzleIndex(2)->limiterAmount(), 21);
}

}  // namespace
}  // namespace zel
