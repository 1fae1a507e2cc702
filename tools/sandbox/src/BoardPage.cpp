// A playable board: any registered level laid on a grid, chains played with the mouse; cleared zezu
// fall through gaps, down ramps and through portals and the columns refill. The level buttons step
// through the registry, Sample lays the next sample board (gaps, ramps, portals: boards no built-in
// level of these worlds has) and Restart lays the board again. Headless, a scripted finger draws a
// chain, closes a square and lets go, then clears the cells under a portal exit on the portal
// sample, with a screenshot at each stage.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Dot.h"
#include "board/KivoGameBoardDelegate.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/SpriteFrameCache.h"
#include "headless/HeadlessHost.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "sandbox/SandboxPages.h"
#include "sandbox/SandboxPalette.h"
#include "sandbox/SandboxShapes.h"
#include "ui/KPThemeManager.h"

namespace sandbox {
namespace {

using namespace palette;

constexpr const char* kFont = "GothamMedium";
constexpr const char* kBoardName = "board";
constexpr const char* kControllerName = "boardPageController";
constexpr int kFirstLevel = 3;  // the squares tutorial level: a board full of squares
constexpr fw::Color4F kButtonColour{0.36f, 0.42f, 0.52f, 1.0f};
constexpr fw::Color4F kButtonPressed{0.25f, 0.29f, 0.36f, 1.0f};
constexpr const char* kSheets[] = {"zezuSprites.plist",  "backTilesSprites.plist", "DotTepelort.plist", "fireDot.plist",
                                   "DynamiteDot.plist",  "TeleporterParticles.plist", "bombPulse.plist"};

// Sample boards, top row first: tile codes of every cell; zezu are random wherever a tile leaves
// room (none on ramps).
struct SampleBoard {
    const char* name;
    std::vector<std::vector<int>> tiles;
};

const std::vector<SampleBoard>& sampleBoards() {
    static const std::vector<SampleBoard> samples = {
        {"portals",
         {{8, 8, 8, 40, 8, 8}, {8, 8, 8, 8, 8, 8}, {8, 8, 8, 8, 8, 41}, {8, 8, 8, 8, 8, 8}, {8, 8, 8, 8, 8, 8},
          {8, 8, 8, 8, 8, 8}, {30, 8, 8, 8, 31, 8}}},
        {"ramps",
         {{8, 8, 8, 8, 8, 8}, {8, 8, 8, 8, 8, 8}, {9, 8, 8, 8, 8, 9}, {8, 16, 8, 8, 15, 8}, {8, 9, 8, 17, 9, 8},
          {8, 9, 8, 8, 9, 8}}},
        {"gaps",
         {{8, 8, 8, 8, 8, 8}, {8, 7, 8, 8, 7, 8}, {8, 7, 8, 8, 7, 8}, {8, 8, 8, 7, 8, 8}, {7, 8, 8, 7, 8, 8},
          {8, 8, 7, 8, 8, 8}, {7, 8, 8, 8, 8, 7}}},
        {"changers and ice",
         {{8, 8, 8, 8, 8, 8}, {8, 10, 8, 14, 8, 8}, {8, 8, 8, 8, 8, 8}, {3, 8, 13, 8, 11, 8}, {8, 8, 8, 8, 8, 8},
          {8, 2, 8, 8, 1, 8}}},
    };
    return samples;
}

bool isRampCode(int tileCode) { return tileCode >= 15 && tileCode <= 18; }

zel::KivoPuzzlePackFactory& registry() {
    static const bool installed = [] {
        zel::installBuiltInPacks();
        return true;
    }();
    (void)installed;
    return zel::KivoPuzzlePackFactory::sharedFactory();
}

// Lays levels on the page, answers the board as its delegate and shows what it reports.
class BoardPageController : public fw::Node, public zel::KivoGameBoardDelegate {
public:
    void setUp(fw::Scene& page) {
        page_ = &page;
        const fw::Size view = page.contentSize();
        unit_ = layoutUnit(view);
        status_ = fw::Label::create("", kFont, 10 * unit_);
        status_->setColor(kCaption);
        status_->setAnchorPoint({0.0f, 0.5f});
        status_->setPosition(8 * unit_, 14 * unit_);
        addChild(status_);
        const float y = view.height - 52 * unit_;
        addButton("< level", {34 * unit_, y}, [this] { layLevel(level_ - 1); });
        addButton("level >", {100 * unit_, y}, [this] { layLevel(level_ + 1); });
        addButton("Sample", {166 * unit_, y}, [this] { laySample(sample_ ? *sample_ + 1 : 0); });
        addButton("Restart", {232 * unit_, y}, [this] { sample_ ? laySample(*sample_) : layLevel(level_); });
        std::weak_ptr<fw::Node> weakSelf = weak_from_this();
        colorBlindObserver_ = plat::NotificationCenter::defaultCenter().addObserver(
            plat::kNotificationColorBlindToggleSwitched, [weakSelf](const plat::Notification&) {
                auto self = std::static_pointer_cast<BoardPageController>(weakSelf.lock());
                if (self && self->board_) self->board_->switchColorBlindMode();
            });
        layLevel(kFirstLevel);
    }

    void layLevel(int level) {
        const int count = registry().getTotalPuzzlesNum();
        if (count < 1) {
            plat::logError("sandbox: no level is registered");
            return;
        }
        level_ = ((level - 1) % count + count) % count + 1;
        sample_.reset();
        const auto puzzle = registry().getPuzzleByGlobalPuzzleIndex(level_);
        zel::KPThemeManager::sharedManager().switchToThemeWithPuzzleIndex(level_);
        newBoard(puzzle ? puzzle->puzzleType() : 0);
        if (!puzzle || !board_->initializeWithPuzzle(*puzzle)) {
            show("could not be laid");
            return;
        }
        show("level laid");
    }

    void laySample(int index) {
        const int count = static_cast<int>(sampleBoards().size());
        sample_ = (index % count + count) % count;
        const SampleBoard& sample = sampleBoards()[static_cast<std::size_t>(*sample_)];
        newBoard(0);
        zel::Layout tiles;
        zel::Layout dots;
        for (auto row = sample.tiles.rbegin(); row != sample.tiles.rend(); ++row) {
            tiles.emplace_back(row->begin(), row->end());
            zel::LayoutRow dotRow;
            for (int code : *row) dotRow.emplace_back(isRampCode(code) ? -1 : 8);
            dots.push_back(dotRow);
        }
        board_->setNumberOfRows(static_cast<int>(dots.size()));
        board_->setNumberOfColumns(static_cast<int>(dots.front().size()));
        if (!board_->initializeBoardTilesWithLayout(tiles) || !board_->initializeGridWithLayout(dots)) {
            show("could not be laid");
            return;
        }
        show("sample laid");
    }

    const std::shared_ptr<zel::KivoGameBoardGrid>& board() const { return board_; }

    void madeAMoveInGameBoard() override {
        ++moves_;
        show("move made");
    }
    void gameBoardDoneAnimating() override { show("at rest"); }
    void squareWasCreatedInGameBoard(const std::shared_ptr<zel::KivoSpecialMoveSquare>&) override { ++squares_; }
    void bombWasCreatedInGameBoard(const zel::DotPtr&) override {
        ++bombs_;
        show("square closed");
    }
    void didAttemptToConnectDiagonally() override { show("no diagonals"); }

private:
    void addButton(const std::string& title, fw::Vec2 at, std::function<void()> action) {
        auto label = fw::Label::create(title, kFont, 10 * unit_);
        auto button = fw::Button::create(label, fw::LayerColor::create({255, 255, 255}, 1.0f, fw::Size{60 * unit_, 22 * unit_}));
        button->setBackgroundColor(kButtonColour, fw::Button::State::Normal);
        button->setBackgroundColor(kButtonPressed, fw::Button::State::Highlighted);
        button->setPosition(at);
        button->setTarget([action](fw::Button&) { action(); });
        addChild(button);
    }

    void newBoard(int puzzleType) {
        if (board_) board_->removeFromParent();
        moves_ = squares_ = bombs_ = 0;
        const fw::Size view = page_->contentSize();
        board_ = zel::KivoGameBoardGrid::initWithPuzzleType(puzzleType);
        board_->setName(kBoardName);
        board_->setContentSize({view.width, view.height - 104 * unit_});
        board_->setPosition(0.0f, 34 * unit_);
        board_->setDelegate(std::static_pointer_cast<BoardPageController>(shared_from_this()));
        page_->addChild(board_);
    }

    void show(const std::string& what) {
        const std::string board =
            sample_ ? std::string(sampleBoards()[static_cast<std::size_t>(*sample_)].name) : "level " + std::to_string(level_);
        status_->setString(board + "  moves " + std::to_string(moves_) + "  squares " + std::to_string(squares_) +
                           "  bombs " + std::to_string(bombs_) + "  - " + what);
    }

    fw::Scene* page_ = nullptr;
    float unit_ = 1.0f;
    int level_ = kFirstLevel;
    std::optional<int> sample_;
    int moves_ = 0;
    int squares_ = 0;
    int bombs_ = 0;
    std::shared_ptr<fw::Label> status_;
    std::shared_ptr<zel::KivoGameBoardGrid> board_;
    plat::ObserverToken colorBlindObserver_;
};

struct Cell {
    int row;
    int col;
};

bool samePlainColour(const zel::KivoGameBoardGrid& grid, const std::vector<Cell>& cells) {
    std::optional<int> colour;
    for (const auto& cell : cells) {
        const auto dot = grid.getDotViaRow(cell.row, cell.col);
        if (!dot || dot->kind() != zel::DotKind::Plain || dot->colorIndex() > 4) return false;
        if (colour && *colour != dot->colorIndex()) return false;
        colour = dot->colorIndex();
    }
    return true;
}

// A closed 2 x 2 loop when the board has one, else the first same-coloured pair.
std::vector<Cell> scriptedPath(const zel::KivoGameBoardGrid& grid) {
    for (int r = 0; r + 1 < grid.numberOfRows(); ++r) {
        for (int c = 0; c + 1 < grid.numberOfColumns(); ++c) {
            const std::vector<Cell> loop = {{r, c}, {r, c + 1}, {r + 1, c + 1}, {r + 1, c}, {r, c}};
            if (samePlainColour(grid, loop)) return loop;
        }
    }
    for (int r = 0; r < grid.numberOfRows(); ++r) {
        for (int c = 0; c + 1 < grid.numberOfColumns(); ++c) {
            if (samePlainColour(grid, {{r, c}, {r, c + 1}})) return {{r, c}, {r, c + 1}};
        }
    }
    return {};
}

std::string screenshotNamed(const std::string& screenshot, const std::string& stage) {
    const auto dot = screenshot.rfind('.');
    const std::string stem = dot == std::string::npos ? screenshot : screenshot.substr(0, dot);
    return stem + "-" + stage + ".png";
}

}  // namespace

void buildBoardPage(fw::Scene& page) {
    for (const char* sheet : kSheets) fw::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    auto controller = std::make_shared<BoardPageController>();
    controller->setName(kControllerName);
    page.addChild(controller, 5);
    controller->setUp(page);
}

void replayBoardPage(headless::HeadlessHost& host, const std::string& screenshot) {
    constexpr int kFallFrames = 32;
    constexpr int kFramesPerCell = 2;
    constexpr int kReleaseFrames = 18;
    constexpr int kSettleFrames = 90;
    constexpr int kTeleportFrames = 24;  // the first zezu are in the portal, later ones still wait
    constexpr int kPortalSampleExitRow = 6;
    constexpr int kPortalSampleExitColumn = 3;
    host.stepFrames(kFallFrames);
    const auto scene = host.director().runningScene();
    const auto grid = scene ? std::dynamic_pointer_cast<zel::KivoGameBoardGrid>(scene->getChildByName(kBoardName)) : nullptr;
    if (!grid) return;
    const std::vector<Cell> path = scriptedPath(*grid);
    if (path.empty()) return;
    auto pointOf = [&grid](Cell cell) { return grid->convertToWorldSpace(grid->positionOfCell(cell.row, cell.col)); };
    auto shoot = [&](const std::string& stage) {
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, stage));
    };
    host.touchBegan(pointOf(path.front()));
    host.stepFrames(kFramesPerCell);
    for (std::size_t i = 1; i < path.size(); ++i) {
        if (i + 1 == path.size()) {
            // The open chain, with the finger half-way to the closing cell.
            host.touchMoved((pointOf(path[i - 1]) + pointOf(path[i])) * 0.5f);
            host.stepFrames(kFramesPerCell * 4);
            shoot("chain");
        }
        host.touchMoved(pointOf(path[i]));
        host.stepFrames(kFramesPerCell);
    }
    host.stepFrames(kFramesPerCell * 3);
    shoot("square");
    host.touchEnded(pointOf(path.back()));
    host.stepFrames(kReleaseFrames);
    shoot("released");
    host.stepFrames(kSettleFrames);
    shoot("landed");

    // The portal sample: the zezu under the top exit go, and the exit's column fills through the
    // portal from the entrance's column.
    const auto controller = std::dynamic_pointer_cast<BoardPageController>(scene->getChildByName(kControllerName));
    if (!controller) return;
    controller->laySample(0);
    host.stepFrames(kSettleFrames);
    const auto portals = controller->board();
    std::vector<zel::DotPtr> underExit;
    for (int row = 0; row < kPortalSampleExitRow; ++row) {
        if (auto dot = portals->getDotViaRow(row, kPortalSampleExitColumn)) underExit.push_back(dot);
    }
    portals->madeAMoveInGameBoardWithZezu(underExit);
    host.stepFrames(kTeleportFrames);
    shoot("portal");
    host.stepFrames(kSettleFrames);
    shoot("portal-landed");
}

}  // namespace sandbox
