// A playable board: any registered level laid on a grid (anchors, ice and the rest of the built-in
// levels), chains played with the mouse; cleared zezu fall through gaps, down ramps and through
// portals, the columns refill, and the special passes run: bombs go off, anchors leave from their
// bottom rows, facing magnets go, fire spreads. The level buttons step through the registry, Sample
// lays the next sample board (portals, ramps, gaps, and special zezu among ice, blocks and portals:
// boards no built-in level of these worlds has) and Restart lays the board again. Headless, a
// scripted finger draws a chain, closes a square and lets go, clears the cells under a portal exit,
// sinks an anchor on an anchor level, and sets a bomb off on the special sample, with a screenshot at
// each stage.
//
// Effects: the effect buttons pick a power-up (codes 3 to 18), the shuffle or the end-of-level bonus
// and Fire sets it off on the board as it stands (tap power-ups then wait for a tap on a dot).
// Headless with an effect, the page lays a level that has what the effect works on (ice, anchors;
// the ramps sample for blocks in the upper half; fire is put on the board, as no level of these
// worlds has any), sets the effect off and takes screenshots as it plays.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/Dot.h"
#include "board/KivoGameBoardDelegate.h"
#include "board/BoardSpriteSheets.h"
#include "board/KivoGameBoardGrid.h"
#include "fw/Button.h"
#include "fw/Label.h"
#include "fw/LayerColor.h"
#include "fw/SpriteFrameCache.h"
#include "headless/HeadlessHost.h"
#include "levels/BuiltInPacks.h"
#include "model/KivoPuzzle.h"
#include "model/KivoPuzzlePackFactory.h"
#include "model/ModelArchive.h"
#include "model/KivoPuzzlePowerUp.h"
#include "model/PieceCodes.h"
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
// Sample boards, top row first: tile codes of every cell, and the dot codes when the sample names
// them; otherwise zezu are random wherever a tile leaves room (none on ramps).
struct SampleBoard {
    const char* name;
    std::vector<std::vector<int>> tiles;
    std::vector<std::vector<int>> dots = {};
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
        // Fire, anchors and a magnet pair among ice, blocks (one open at the top) and portals.
        {"special zezu",
         {{8, 8, 8, 8, 8, 8}, {8, 8, 8, 40, 8, 8}, {8, 1, 9, 8, 25, 8}, {8, 8, 8, 8, 8, 8}, {2, 8, 8, 8, 8, 8},
          {30, 8, 8, 8, 8, 3}},
         {{8, 8, 7, 8, 8, 8}, {9, 12, 8, 0, 8, 7}, {9, 8, -1, 8, -1, 8}, {8, 10, 8, 8, 8, 9}, {8, 8, 8, 8, 8, 8},
          {8, 8, 8, 8, 9, 8}}},
    };
    return samples;
}

bool isRampCode(int tileCode) { return tileCode >= 15 && tileCode <= 18; }

constexpr const char* kShuffleEffect = "shuffle";
constexpr const char* kBonusEffect = "bonus";
constexpr int kFirstPowerUpEffect = zel::kPowerUpBombPlacer;
constexpr int kLastPowerUpEffect = zel::kPowerUpSquaresMaker;
constexpr int kBonusBombs = 5;
constexpr int kStagedFires = 3;

// The effects in button order: the power-ups the board applies, the shuffle, the bonus.
const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (int code = kFirstPowerUpEffect; code <= kLastPowerUpEffect; ++code) all.push_back(std::to_string(code));
        all.push_back(kShuffleEffect);
        all.push_back(kBonusEffect);
        return all;
    }();
    return names;
}

std::optional<int> powerUpCodeOf(const std::string& effect) {
    for (int code = kFirstPowerUpEffect; code <= kLastPowerUpEffect; ++code) {
        if (effect == std::to_string(code)) return code;
    }
    return std::nullopt;
}

std::string effectTitle(const std::string& effect) {
    if (const auto code = powerUpCodeOf(effect)) return effect + " " + zel::KivoPuzzlePowerUp::powerUpWithType(*code)->info();
    return effect;
}

bool layoutHolds(const zel::LayoutRef& layout, bool (*wanted)(int)) {
    if (!layout) return false;
    for (const auto& row : *layout) {
        for (const auto& cell : row) {
            if (wanted(cell.intValue())) return true;
        }
    }
    return false;
}

zel::KivoPuzzlePackFactory& registry() {
    installGameContent();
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
        effectLabel_ = fw::Label::create("", kFont, 10 * unit_);
        effectLabel_->setColor(kCaption);
        effectLabel_->setAnchorPoint({0.0f, 0.5f});
        effectLabel_->setPosition(232 * unit_ - 30 * unit_, view.height - 78 * unit_);
        addChild(effectLabel_);
        const float y = view.height - 52 * unit_;
        addButton("< level", {34 * unit_, y}, [this] { layLevel(level_ - 1); });
        addButton("level >", {100 * unit_, y}, [this] { layLevel(level_ + 1); });
        addButton("Sample", {166 * unit_, y}, [this] { laySample(sample_ ? *sample_ + 1 : 0); });
        addButton("Restart", {232 * unit_, y}, [this] { sample_ ? laySample(*sample_) : layLevel(level_); });
        const float effectsY = y - 26 * unit_;
        addButton("< effect", {34 * unit_, effectsY}, [this] { pickEffect(effect_ - 1); });
        addButton("Fire", {100 * unit_, effectsY}, [this] { fireEffect(); });
        addButton("effect >", {166 * unit_, effectsY}, [this] { pickEffect(effect_ + 1); });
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
        if (!sample.dots.empty()) {
            dots.clear();
            for (auto row = sample.dots.rbegin(); row != sample.dots.rend(); ++row) dots.emplace_back(row->begin(), row->end());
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
    static int sampleNamed(const std::string& name) {
        const auto& samples = sampleBoards();
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (name == samples[i].name) return static_cast<int>(i);
        }
        return 0;
    }

    void pickEffect(int index) {
        const int count = static_cast<int>(effectNames().size());
        effect_ = (index % count + count) % count;
        show("effect picked");
    }
    bool pickEffectNamed(const std::string& name) {
        const auto& names = effectNames();
        const auto found = std::find(names.begin(), names.end(), name);
        if (found == names.end()) return false;
        pickEffect(static_cast<int>(found - names.begin()));
        return true;
    }
    const std::string& effect() const { return effectNames()[static_cast<std::size_t>(effect_)]; }
    bool effectWaitsForTap() const {
        const auto code = powerUpCodeOf(effect());
        return code && (*code == zel::kPowerUpBombPlacer || *code == zel::kPowerUpExpander ||
                        *code == zel::kPowerUpMovesAndBomb);
    }

    // Sets the picked effect off on the board as it stands.
    void fireEffect() {
        if (!board_) return;
        if (effect() == kShuffleEffect) {
            board_->shuffleAllZezuOnBoard();
        } else if (effect() == kBonusEffect) {
            board_->setIsAnimatingForEOG(true);
            board_->performAnimationForEOGWithNumber(kBonusBombs);
        } else if (const auto code = powerUpCodeOf(effect())) {
            board_->getPowerUp(zel::KivoPuzzlePowerUp::powerUpWithType(*code));
        }
        show(effectWaitsForTap() ? "tap a dot" : "effect fired");
    }

    // Lays a board on which the picked effect has something to work on.
    void layBoardForEffect() {
        const auto code = powerUpCodeOf(effect()).value_or(-1);
        switch (code) {
            case zel::kPowerUpMovesAndIceCracker:
            case zel::kPowerUpIceCracker: layFirstLevelWith(nullptr, zel::piececodes::isIceTile); break;
            case zel::kPowerUpAnchorSmash:
                layFirstLevelWith([](int dot) { return dot == zel::piececodes::kAnchor; }, nullptr);
                break;
            case zel::kPowerUpBlockBreaker: laySample(1); break;
            case zel::kPowerUpMovesAndFireExtinguisher:
            case zel::kPowerUpFireFreeze:
                layLevel(level_);
                stageFire();
                break;
            default: layLevel(level_); break;
        }
    }

    void madeAMoveInGameBoard() override {
        ++moves_;
        show("move made");
    }
    void gameBoardDoneAnimating() override { show("at rest"); }
    void usedPowerUpInGameBoard() override { show("power-up used"); }
    void doneAnimatingSupplyCrateInGameBoard() override { show("effect done"); }
    void madeOneBonusMoveForEOGInGameBoard() override {
        ++bonusMoves_;
        show("bonus bomb");
    }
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

    void layFirstLevelWith(bool (*dotWanted)(int), bool (*tileWanted)(int)) {
        const int count = registry().getTotalPuzzlesNum();
        for (int level = 1; level <= count; ++level) {
            const auto puzzle = registry().getPuzzleByGlobalPuzzleIndex(level);
            if (!puzzle) continue;
            if ((dotWanted && layoutHolds(puzzle->dotLayout(), dotWanted)) ||
                (tileWanted && layoutHolds(puzzle->tileLayout(), tileWanted))) {
                layLevel(level);
                return;
            }
        }
        layLevel(level_);
    }

    // Fire on a few cells of the top rows.
    void stageFire() {
        int staged = 0;
        for (int row = board_->numberOfRows() - 1; row >= 0 && staged < kStagedFires; --row) {
            for (int col = 1; col < board_->numberOfColumns() && staged < kStagedFires; col += 2) {
                if (const auto dot = board_->getDotViaRow(row, col)) {
                    board_->replaceDot(dot, zel::Dot::dotViaIndex(zel::piececodes::kFire));
                    ++staged;
                }
            }
        }
    }

    void newBoard(int puzzleType) {
        if (board_) board_->removeFromParent();
        moves_ = squares_ = bombs_ = bonusMoves_ = 0;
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
                           "  bombs " + std::to_string(bombs_) + "  bonus " + std::to_string(bonusMoves_) + "  - " + what);
        effectLabel_->setString(effectTitle(effect()));
    }

    fw::Scene* page_ = nullptr;
    float unit_ = 1.0f;
    int level_ = kFirstLevel;
    std::optional<int> sample_;
    int moves_ = 0;
    int squares_ = 0;
    int bombs_ = 0;
    int bonusMoves_ = 0;
    int effect_ = 0;
    std::shared_ptr<fw::Label> status_;
    std::shared_ptr<fw::Label> effectLabel_;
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

// The move that takes away every dot under the lowest anchor of the board (none without anchors).
void clearUnderLowestAnchor(zel::KivoGameBoardGrid& grid) {
    zel::DotPtr lowest;
    for (const auto& dot : grid.zezu()) {
        if (dot->kind() == zel::DotKind::Anchor && (!lowest || dot->row() < lowest->row())) lowest = dot;
    }
    if (!lowest) return;
    std::vector<zel::DotPtr> under;
    for (int row = 0; row < lowest->row(); ++row) {
        if (auto dot = grid.getDotViaRow(row, lowest->col())) under.push_back(dot);
    }
    if (!under.empty()) grid.madeAMoveInGameBoardWithZezu(under);
}

}  // namespace

bool isBoardEffect(const std::string& name) {
    const auto& names = effectNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string boardEffectsHelp() {
    return std::to_string(kFirstPowerUpEffect) + " to " + std::to_string(kLastPowerUpEffect) + " (power-up codes), " +
           kShuffleEffect + " or " + kBonusEffect;
}

void fireBoardEffect(fw::Scene& page, const std::string& effect) {
    const auto controller = std::dynamic_pointer_cast<BoardPageController>(page.getChildByName(kControllerName));
    if (!controller || !controller->pickEffectNamed(effect)) return;
    controller->fireEffect();
}

void replayBoardEffect(headless::HeadlessHost& host, const std::string& effect, const std::string& screenshot) {
    constexpr int kFallFrames = 32;
    constexpr int kTapAfterFrames = 30;
    constexpr int kStartFrames = 12;
    constexpr int kMiddleFrames = 60;
    constexpr int kEndFrames = 300;
    const auto scene = host.director().runningScene();
    const auto controller =
        scene ? std::dynamic_pointer_cast<BoardPageController>(scene->getChildByName(kControllerName)) : nullptr;
    if (!controller || !controller->pickEffectNamed(effect)) {
        plat::logError("sandbox: no board effect \"{}\"", effect);
        return;
    }
    controller->layBoardForEffect();
    host.stepFrames(kFallFrames);
    controller->fireEffect();
    const auto grid = controller->board();
    if (controller->effectWaitsForTap() && grid) {
        host.stepFrames(kTapAfterFrames);
        const fw::Vec2 centre =
            grid->convertToWorldSpace(grid->positionOfCell(grid->numberOfRows() / 2, grid->numberOfColumns() / 2));
        host.tap(centre);
    }
    auto shoot = [&](const std::string& stage) {
        if (!screenshot.empty()) host.writeScreenshot(screenshotNamed(screenshot, "effect-" + stage));
    };
    host.stepFrames(kStartFrames);
    shoot("start");
    host.stepFrames(kMiddleFrames);
    shoot("middle");
    host.stepFrames(kEndFrames);
    shoot("end");
}

void installGameContent() {
    static const bool installed = [] {
        zel::registerModelArchiveClasses();
        zel::installBuiltInPacks();
        return true;
    }();
    (void)installed;
}

void buildBoardPage(fw::Scene& page) {
    zel::loadBoardSpriteSheets();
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
    constexpr int kAnchorLevel = 13;  // anchors of the layout over a wide board
    constexpr int kSinkFrames = 30;
    constexpr int kLayFrames = 40;  // a starting fill lands (the stages after the first are kept short)
    constexpr int kLaserFrames = 36;  // the move has landed and the lasers are under way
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

    // An anchor level: the zezu under the lowest anchor go, it sinks to its bottom row and leaves.
    controller->layLevel(kAnchorLevel);
    host.stepFrames(kLayFrames);
    shoot("anchors");
    clearUnderLowestAnchor(*controller->board());
    host.stepFrames(kSinkFrames);
    shoot("anchor-sunk");

    // The special sample: a bomb put on it (as a power-up would) goes off after a move, with its
    // lasers; fire spreads at the end of the move.
    controller->laySample(BoardPageController::sampleNamed("special zezu"));
    host.stepFrames(kLayFrames);
    shoot("specials");
    const auto specials = controller->board();
    if (const auto target = specials->getDotViaRow(1, 2)) {
        specials->superZezuHelper()->placeABomb(zel::Dot::dotViaIndex(17), target);
    }
    if (const auto dot = specials->getDotViaRow(0, 1)) specials->madeAMoveInGameBoardWithZezu({dot});
    host.stepFrames(kLaserFrames);
    shoot("bomb");
    host.stepFrames(kLayFrames);
    shoot("specials-landed");
}

}  // namespace sandbox
