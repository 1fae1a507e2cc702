/*
 * Parses the level entry's arguments, finds the named level and tutorial pack, and plays them
 * headless or in a window. runLevelEntry parses, prints help or a usage error, then either runs
 * headless on the host's scratch folder or claims the player's data folder and runs in a window.
 * Both runs go through startRun, which installs the process services, looks up the puzzle and the
 * pack and seeds the random sources; firstScene then builds the tutorial or gameplay scene from
 * them. A headless run plays the finger steps in the given order, steps the remaining frames,
 * prints one state line and, when asked, the board and a screenshot.
 */
#include "zelvane/LevelEntry.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>

#include "DataFolderClaim.h"
#include "cli/CommandLine.h"
#include "board/BoardSpriteSheets.h"
#include "board/KivoGameBoardGrid.h"
#include "editor/TraceHelper.h"
#include "fw/AudioEngine.h"
#include "fw/Director.h"
#include "fw/Label.h"
#include "game/KivoGameDirector.h"
#include "game/KivoTutorialDirector.h"
#include "headless/HeadlessHost.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzleCheck.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/KivoTutorial.h"
#include "model/KivoTutorialPack.h"
#include "model/KivoTutorialPackFactory.h"
#include "platform/AppInfo.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "sdl/SdlAudioEngine.h"
#include "sdl/SdlHost.h"
#include "services/LocalyticsEventsManager.h"
#include "zelvane/ZelvaneProgram.h"

namespace zelvane {
namespace {

// Frames stepped after the finger steps when --frames is not given.
constexpr std::uint64_t kDefaultHeadlessFrames = 60;
// Upper bound of one --wait in seconds: "--wait 3600" passes, "--wait 3601" is refused.
constexpr double kMaxWait = 3600.0;
// Listed in the usage text and in the error for a tutorial pack that is not found.
constexpr const char* kTutorialNames = "Basics, Squares, Bomb or Bombs, Long Connections, Quests";
// Both flags take no value: the parser takes them out before the valued options are read.
constexpr const char* kDumpBoard = "--dump-board";
constexpr const char* kDeveloper = "--developer";
// The exit code of a level or a tutorial pack the entry cannot play.
constexpr int kUnplayable = 2;

using cli::parseNumber;

// "A,B" as two numbers of the type.
template <class Number>
bool parsePair(const std::string& text, char separator, Number& a, Number& b) {
    // Splits at the first separator; text without it fails, and both halves must parse as the
    // number type: "160,240" with ',' gives 160 and 240.
    const auto split = text.find(separator);
    return split != std::string::npos && parseNumber(text.substr(0, split), a) && parseNumber(text.substr(split + 1), b);
}

// Every comma-separated entry must be ROW:COLUMN inside the grid; one bad entry fails the whole
// text.
bool parseCells(const std::string& text, std::vector<std::pair<int, int>>& cells) {
    std::istringstream in(text);
    std::string cell;
    while (std::getline(in, cell, ',')) {
        int row = 0;
        int col = 0;
        // Rows run from 0 to kMaxRows - 1 and columns from 0 to kMaxColumns - 1; "2:3,2:4" yields
        // (2,3) then (2,4).
        if (!parsePair(cell, ':', row, col) || row < 0 || col < 0 || row >= zel::KivoGameBoardGrid::kMaxRows ||
            col >= zel::KivoGameBoardGrid::kMaxColumns) {
            return false;
        }
        cells.emplace_back(row, col);
    }
    // Empty text gives no entry at all and fails here, so a drag step always holds a cell and
    // runDrag may take its front and back.
    return cells.size() >= 1;
}

// What the entry plays: the pack (or none) and the level (or none).
struct EntryContent {
    // Null without --tutorial.
    std::shared_ptr<zel::KivoTutorialPack> pack;
    // Null without --level; the parser asks for --level or --tutorial, so startRun returns at
    // least one of the two.
    std::shared_ptr<zel::KivoPuzzle> puzzle;
};

// The tutorial of the pack, handing over to the level's scene (or the map), or the level's scene.
std::shared_ptr<fw::Scene> firstScene(const EntryContent& content) {
    // Stays null without a level; the tutorial scene receives it either way.
    std::shared_ptr<zel::KivoGameDirector> game;
    if (content.puzzle) game = zel::KivoGameDirector::initWithPuzzle(content.puzzle, false);
    if (!content.pack) return game;
    return zel::KivoTutorialDirector::tutorialDirectorSceneWithTutorialPack(content.pack, game);
}

// Only the gameplay and tutorial scenes give a board; any other scene gives null, which runDrag
// and printBoard report on stderr.
std::shared_ptr<zel::KivoGameBoardGrid> boardOf(const std::shared_ptr<fw::Scene>& scene) {
    if (auto game = std::dynamic_pointer_cast<zel::KivoGameDirector>(scene)) return game->gameBoard();
    if (auto tutorial = std::dynamic_pointer_cast<zel::KivoTutorialDirector>(scene)) return tutorial->gameBoard();
    return nullptr;
}

std::string roundState(const zel::KivoGameDirector& scene) {
    // Checked before the mode is read, so the start card shows as waiting; after it, over wins
    // over waiting to be over, which wins over paused.
    if (scene.isWaitingForTouchToStartRound()) return "waiting for start";
    const zel::KivoPuzzleMode& mode = *scene.gameMode();
    if (mode.gameIsOver()) return "over";
    if (mode.gameIsWaitingToBeOver()) return "waiting to be over";
    if (mode.gameIsPaused()) return "paused";
    return "playing";
}

// Each goal adds " type:current/target": a goal of type 2 at 5 of 20 gives " 2:5/20". The score is
// 0 when the puzzle has no stars.
void printLevelState(const zel::KivoGameDirector& scene) {
    const auto& puzzle = *scene.puzzle();
    std::string goals;
    for (const auto& goal : puzzle.goalsList()) {
        goals += " " + std::to_string(goal->goalType()) + ":" + std::to_string(goal->currentAmount()) + "/" +
                 std::to_string(goal->targetAmount());
    }
    std::printf("level %d: limiter %d, score %d, goals%s, %s, round %s\n", puzzle.puzzleIndex(), puzzle.limiterAmount(),
                puzzle.stars() ? puzzle.stars()->currentScore() : 0, goals.c_str(),
                puzzle.checkForPuzzleWin() ? "won" : "not won", roundState(scene).c_str());
}

void printTutorialState(const zel::KivoTutorialDirector& scene) {
    // The tutorial's current screen name, then the text its copy label shows.
    std::printf("%s: \"%s\"\n", scene.getCurrentScreen().c_str(), scene.textCopyLabel()->string().c_str());
}

void printState(const std::shared_ptr<fw::Scene>& scene) {
    if (auto game = std::dynamic_pointer_cast<zel::KivoGameDirector>(scene)) {
        printLevelState(*game);
    } else if (auto tutorial = std::dynamic_pointer_cast<zel::KivoTutorialDirector>(scene)) {
        printTutorialState(*tutorial);
    } else {
        // Neither scene type: the analytics manager's current screen name stands for the screen.
        std::printf("screen \"%s\"\n", zel::LocalyticsEventsManager::sharedManager().currentScreen().c_str());
    }
}

// The board as text, top row first, each zezu where it rests or is falling to.
void printBoard(const std::shared_ptr<fw::Scene>& scene) {
    // Looked up on the scene that runs at the end, after the frames have stepped.
    const auto board = boardOf(scene);
    if (!board) {
        std::fprintf(stderr, "%s: no board on the screen\n", kDumpBoard);
        return;
    }
    for (const auto& line : zel::TraceHelper::sharedInstance().boardLines(board.get(), true)) {
        std::printf("%s\n", line.c_str());
    }
}

void runDrag(headless::HeadlessHost& host, const FingerStep& step) {
    const auto board = boardOf(host.director().runningScene());
    if (!board) {
        std::fprintf(stderr, "--drag: no board on the screen\n");
        return;
    }
    // The cell's position on the board, turned into world space so that the touch lands on the
    // cell wherever the board is placed.
    const auto pointOf = [&](std::pair<int, int> cell) {
        return board->convertToWorldSpace(board->positionOfCell(cell.first, cell.second));
    };
    // One frame after each touch: "0:0,0:1,1:1" gives began, frame, moved, frame, moved, frame,
    // ended, frame. A single cell is pressed and lifted on the same point over two frames.
    host.touchBegan(pointOf(step.cells.front()));
    host.stepFrame();
    for (std::size_t i = 1; i < step.cells.size(); ++i) {
        host.touchMoved(pointOf(step.cells[i]));
        host.stepFrame();
    }
    host.touchEnded(pointOf(step.cells.back()));
    host.stepFrame();
}

// The run's start, once its data folder is in place: the process's services as the game installs
// them (in developer mode the developer tools, whose registry holds the editor's saved packs when
// the folder has sound ones), then what the options name and the seed; none, said on stderr, when
// the level or the pack is not there or cannot be played.
std::optional<EntryContent> startRun(const std::string& program, const LevelEntryOptions& options) {
    // First, so that the registries the lookups below read are installed before them.
    installProcessServices();
    EntryContent content;
    if (options.level > 0) {
        auto& registry = zel::KivoPuzzlePackFactory::sharedFactory();
        const int count = registry.getTotalPuzzlesNum();
        // The index is asked only up to the count: with 300 levels registered, level 500 prints
        // "levels 1 to 300 are".
        content.puzzle = options.level <= count ? registry.getPuzzleByGlobalPuzzleIndex(options.level) : nullptr;
        if (!content.puzzle) {
            std::fprintf(stderr, "%s: level %d is not registered (levels 1 to %d are)\n", program.c_str(),
                         options.level, count);
            return std::nullopt;
        }
        // The gameplay scene lays no level that fails the check; say why instead of running nothing.
        if (const auto problem = zel::KivoPuzzleCheck::problemWithPuzzle(*content.puzzle)) {
            std::fprintf(stderr, "%s: level %d cannot be played: %s\n", program.c_str(), options.level,
                         problem->c_str());
            return std::nullopt;
        }
    }
    // Checked after the level, so a run with both needs both to be found.
    if (!options.tutorial.empty()) {
        content.pack = tutorialPackNamed(options.tutorial);
        if (!content.pack) {
            std::fprintf(stderr, "%s: no tutorial pack \"%s\" (%s)\n", program.c_str(), options.tutorial.c_str(),
                         kTutorialNames);
            return std::nullopt;
        }
    }
    plat::logDebug("level entry: level {}, tutorial \"{}\", {}", options.level, options.tutorial,
                   options.headless ? "headless" : "in a window");
    // After the services and the lookups, before the caller builds the first scene, so that seeded
    // runs draw the same board.
    if (options.seed) plat::seedEveryRandomSource(*options.seed);
    return content;
}

// Returns kUnplayable when startRun refuses, otherwise 0 or what reportScreenshot gives.
int runHeadless(const std::string& program, const LevelEntryOptions& options, const SceneWatcher& lastScene) {
    // The host comes first: it gives the run a scratch data folder of its own, so the services never
    // read the player's files (nor the editor's saved packs).
    headless::HeadlessHost host(options.view.deviceClass);
    const auto content = startRun(program, options);
    if (!content) return kUnplayable;
    // The board's sheets are loaded before firstScene builds any scene.
    zel::loadBoardSpriteSheets();
    host.runScene(firstScene(*content));
    // The first scene runs one frame before any finger step acts on it.
    host.stepFrame();
    for (const FingerStep& step : options.steps) {
        switch (step.kind) {
            case FingerStep::Kind::Wait: host.advance(step.seconds); break;
            // Taps are given from the top-left corner, as a screenshot shows the screen.
            case FingerStep::Kind::Tap: host.tap({step.point.x, options.view.points.height - step.point.y}); break;
            case FingerStep::Kind::Drag: runDrag(host, step); break;
        }
    }
    // 60 frames by default, after the last finger step.
    host.stepFrames(static_cast<int>(options.frames.value_or(kDefaultHeadlessFrames)));
    const auto running = host.director().runningScene();
    printState(running);
    if (options.dumpBoard) printBoard(running);
    // The watcher sees the scene while the host still lives; it goes when this function returns.
    if (lastScene && running) lastScene(*running);
    // Without --screenshot the run ends with 0 once the state is printed.
    if (options.screenshot.empty()) return 0;
    return cli::reportScreenshot(program, options, host.writeScreenshot(options.screenshot));
}

// On the player's data folder, which the caller has claimed.
int runWindowed(const std::string& program, const LevelEntryOptions& options, const SceneWatcher& lastScene) {
    const auto content = startRun(program, options);
    if (!content) return kUnplayable;
    // Only the windowed run clears leftover temporary files, on the player's data folder, once the
    // content is known to be playable.
    plat::removeLeftoverTemporaryFiles();
    const std::string title = content->pack ? "Zelvane - tutorial " + content->pack->packName()
                                            : "Zelvane - level " + std::to_string(options.level);
    // The window's title names the pack when there is one, otherwise the level; 0 frames stands
    // for no --frames.
    sdl::SdlHost host({options.view, title, options.frames.value_or(0)});
    // A window that cannot open ends the run with 1, before any audio or scene is set up.
    if (!host.open()) return 1;
    fw::installAudioEngine(std::make_unique<sdl::SdlAudioEngine>());
    zel::loadBoardSpriteSheets();
    fw::Director::shared().runWithScene(firstScene(*content));
    host.run();
    // Looked at before resetShared drops the director and its running scene.
    if (const auto running = fw::Director::shared().runningScene(); lastScene && running) lastScene(*running);
    fw::Director::resetShared();
    // The mixer closes before the window, so that SDL shuts down completely with the host.
    fw::installAudioEngine(nullptr);
    return 0;
}

}  // namespace

// The pack's own name is tried first, then the button names in the registry's order; the first
// match wins and null entries are skipped.
std::shared_ptr<zel::KivoTutorialPack> tutorialPackNamed(const std::string& name) {
    const auto& registry = zel::KivoTutorialPackFactory::sharedFactory();
    if (auto pack = registry.getPackByPackName(name)) return pack;
    // The side menu's tutorials list shows the packs by their button names ("Bombs").
    for (const auto& pack : registry.getPacks()) {
        if (pack && pack->buttonName() == name) return pack;
    }
    return nullptr;
}

// Any position counts; main sends the run here when this is true and to runZelvane otherwise.
bool wantsLevelEntry(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "--level" || arg == "--tutorial") return true;
    }
    return false;
}

// The same text is printed for --help and shown with a usage error.
std::string levelEntryUsage(const std::string& program) {
    return "usage: " + program +
           " --level N [--developer] [--device NAME] [--frames N] [--seed N]\n"
           "              [--headless [finger steps] [--screenshot FILE]]\n"
           "       " + program + " --tutorial NAME [--level N] [the same options]\n"
           "  --level N          play level N (a registered global level number, from 1) in the game scene\n"
           "  --tutorial NAME    play the tutorial pack NAME first; it hands over to level N, or without\n"
           "                     --level to the map (" + std::string(kTutorialNames) + ")\n"
           "  --developer        developer tools, as in the game (ZELVANE_DEVELOPER=1 does the same): level\n"
           "                     N from the editor's saved packs when they are sound, the DEV button in the\n"
           "                     level; headless runs play the built-in levels (no saved packs there)\n"
           "  --device NAME      device class: " + std::string(render::DeviceView::namesHelp()) + "\n" +
           "  --frames N         in a window: quit after N frames; headless: N frames after the finger\n"
           "                     steps (" + std::to_string(kDefaultHeadlessFrames) + " by default)\n" +
           "  --seed N           seed every random source with N (0 to 4294967295): the same seed and the\n"
           "                     same finger steps play the same game (unseeded, each run draws a new board)\n"
           "  --headless         run without a window, on a virtual clock\n"
           "Finger steps (headless), run in the order given:\n"
           "  --wait S           let S seconds pass\n"
           "  --tap X,Y          tap at the point X,Y (points from the top-left corner, as --taps)\n"
           "  --drag R:C,R:C,... press on board cell R:C (row 0 at the bottom), move over the others, lift\n"
           "  --screenshot FILE  with --headless: write the last frame to FILE as PNG\n"
           "  --dump-board       with --headless: print the board as text after the state line, top row\n"
           "                     first (a zezu shows its colour index, [\u2666] anchor, [\u00A5] fire; a tile\n"
           "                     that changes its cell hides it)\n"
           "The start card waits for a tap anywhere: --wait 0.3 --tap 160,240 --wait 1 starts the round.\n"
           "Headless runs end with one line on the level: limiter, score, goals, round (\"waiting for\n"
           "start\" while the start card waits).\n";
}

// Parses in two passes: the valueless flags are taken out first, then cli::parseOptions reads the
// common and the entry's own valued options from what is left.
std::optional<LevelEntryOptions> parseLevelEntryOptions(const std::vector<std::string>& args, std::string& error) {
    LevelEntryOptions options;
    // The options without a value, taken out before the others are read.
    std::vector<std::string> valued;
    for (const auto& arg : args) {
        if (arg == kDumpBoard) {
            options.dumpBoard = true;
        } else if (arg == kDeveloper) {
            // Set for the whole process as soon as the flag is read, before the other options are
            // parsed.
            plat::setDeveloperMode(true);
            options.developer = true;
        } else {
            valued.push_back(arg);
        }
    }
    // Set even for a bad value, but such a value already fails the parse.
    bool levelGiven = false;
    const std::vector<cli::ValueOption> own{
        cli::seedOption(options.seed),
        {"--level",
         [&](const std::string& value, std::string& why) {
             levelGiven = true;
             // "--level 0" and "--level x" both fail here.
             if (parseNumber(value, options.level) && options.level >= 1) return true;
             why = "--level wants a level number from 1";
             return false;
         }},
        {"--tutorial",
         [&](const std::string& value, std::string& why) {
             options.tutorial = value;
             if (!options.tutorial.empty()) return true;
             why = "--tutorial wants the name of a tutorial pack";
             return false;
         }},
        {"--wait",
         [&](const std::string& value, std::string& why) {
             FingerStep step;
             // The negated comparison also refuses NaN, which a plain "seconds < 0" would let
             // through.
             if (!parseNumber(value, step.seconds) || !(step.seconds >= 0.0) || step.seconds > kMaxWait) {
                 why = "--wait wants seconds from 0 to " + std::to_string(static_cast<int>(kMaxWait));
                 return false;
             }
             // Finger steps are kept in the order the arguments give them; each valued option adds
             // one step.
             options.steps.push_back(step);
             return true;
         }},
        {"--tap",
         [&](const std::string& value, std::string& why) {
             FingerStep step;
             step.kind = FingerStep::Kind::Tap;
             if (!parsePair(value, ',', step.point.x, step.point.y)) {
                 why = "--tap wants a point X,Y in points";
                 return false;
             }
             options.steps.push_back(step);
             return true;
         }},
        {"--drag",
         [&](const std::string& value, std::string& why) {
             FingerStep step;
             step.kind = FingerStep::Kind::Drag;
             if (!parseCells(value, step.cells)) {
                 why = "--drag wants board cells ROW:COLUMN separated by commas (rows and columns 0 to 7)";
                 return false;
             }
             options.steps.push_back(step);
             return true;
         }},
    };
    // Unknown options and bad values end here with `error` set by the parser or the option.
    if (!cli::parseOptions(valued, options, own, error)) return std::nullopt;
    // Help returns before the checks below, so "--tutorial X --help" prints the usage without a
    // lookup.
    if (options.help) return options;
    // Reached when only --tutorial was given, as an empty name.
    if (!levelGiven && options.tutorial.empty()) {
        error = "--level wants a level number from 1";
        return std::nullopt;
    }
    // The finger steps, the screenshot and the board dump are refused in a window: only the
    // headless branch reads them.
    if (!options.headless && (!options.screenshot.empty() || !options.steps.empty() || options.dumpBoard)) {
        error = "--screenshot, --dump-board and the finger steps work with --headless";
        return std::nullopt;
    }
    return options;
}

int runLevelEntry(const std::string& program, const std::vector<std::string>& args, const SceneWatcher& lastScene) {
    std::string error;
    const auto options = parseLevelEntryOptions(args, error);
    if (!options) {
        // The usage error points to "--level 1 --help" for the full usage.
        return cli::reportUsageError(program, error, levelEntryUsage(program), program + " --level 1 --help");
    }
    if (options->help) {
        std::fputs(levelEntryUsage(program).c_str(), stdout);
        return 0;
    }
    if (options->headless) {
        // Headless runs skip the claim below: the host's scratch folder is not the player's data
        // folder.
        return cli::runReportingFailure(program, [&] { return runHeadless(program, *options, lastScene); });
    }
    // In a window the level plays on the player's data folder, as the game does: a copy that finds
    // the game already playing there ends.
    if (!claimDataFolderForThisCopy()) return kAlreadyRunning;
    // Reached only once this copy holds the player's data folder.
    return runWindowed(program, *options, lastScene);
}

}  // namespace zelvane
