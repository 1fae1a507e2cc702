/*
 * Checks parsed level data against the rules that the board, play and the registry depend on. A
 * Checker takes one level through its type, spawn list, board shape, cells, cell exceptions,
 * goals, moves and extras, collecting one message per problem. It builds the level to compare
 * thresholds only once everything else has passed. checkPack adds the pack's own rules before
 * every level's messages. checkSeries walks the registered packs in order, carrying the next
 * global number it expects. A shape problem skips the cell checks, any problem skips the threshold
 * comparison, and a pack without numbers ends the series walk.
 */
#include "levels/LevelChecker.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>

#include "levels/LevelBuilder.h"
#include "levels/LevelCodes.h"

namespace zel {
namespace {

namespace codes = levelcodes;

// These are the tutorial names a level may give; any other name is reported in
// checkLimiterAndExtras.
const std::set<std::string> kTutorialPacks = {"Basics", "Squares", "Bomb", "Quests", "Long Connections"};

// Joins the values with single spaces: {10, 20, 30} gives "10 20 30", and an empty list gives an
// empty string.
std::string joined(const std::vector<int>& values) {
    std::ostringstream out;
    for (size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
    return out.str();
}

std::string cellName(int row, int column) {
    return "layout row " + std::to_string(row) + ", column " + std::to_string(column);
}

class Checker {
public:
    explicit Checker(const LevelData& level) : level_(level) {}

    // Shape comes before the cell checks because those index dots and tiles by the declared rows
    // and columns, so a short row would be read past its end.
    std::vector<std::string> run() {
        checkType();
        checkSpawn();
        const bool boardShapeOk = checkShape();
        if (boardShapeOk) {
            checkCells();
            checkExceptions();
        }
        checkGoals();
        checkLimiterAndExtras();
        // Thresholds are compared only for an otherwise sound level. A real build clamps
        // out-of-range values, and a mismatch on top of an earlier problem would only repeat it.
        if (boardShapeOk && problems_.empty()) checkThresholds();
        return std::move(problems_);
    }

private:
    void problem(const std::string& what) { problems_.push_back(level_.label() + ": " + what); }

    void checkType() {
        if (level_.puzzleType < 0 || level_.puzzleType > 2) {
            problem("puzzle type " + std::to_string(level_.puzzleType) + " is not 0, 1 or 2");
        }
    }

    void checkSpawn() {
        const auto& spawn = level_.spawn;
        std::set<int> seen;
        bool hasColour = false;
        for (const int code : spawn) {
            if (!isAllowedSpawnCode(code)) problem("spawn list holds " + std::to_string(code) + ", not a spawn code");
            // A code that is both not allowed and repeated gives a message for each. An empty list
            // gives only the no-colour message below.
            if (!seen.insert(code).second) problem("spawn list repeats " + std::to_string(code));
            hasColour = hasColour || codes::isColourDot(code);
        }
        if (!hasColour) problem("spawn list (" + joined(spawn) + ") holds no colour 0 to 4");
    }

    // A world's spawn codes replace the general set, but each must still be a known dot code and
    // be neither the empty cell nor random.
    bool isAllowedSpawnCode(int code) const {
        const auto& allowed = level_.rules.spawnCodes;
        if (!allowed) return codes::isSpawnCode(code);
        return holds(*allowed, code) && codes::isKnownDotCode(code) && code != piececodes::kEmptyCell &&
               code != piececodes::kRandom;
    }

    static bool sideInRange(int side) { return side >= codes::kMinBoardSide && side <= codes::kMaxBoardSide; }

    bool checkShape() {
        const int rows = static_cast<int>(level_.dots.size());
        // The row count is taken from the dot layout. Returning at once keeps the later checks
        // from indexing rows that are not there.
        if (rows != level_.declaredRows) {
            problem("board declares " + std::to_string(level_.declaredRows) + " rows but has " +
                    std::to_string(rows));
            return false;
        }
        // For example, a 2x5 or a 3x9 board is reported here.
        if (!sideInRange(rows) || !sideInRange(level_.declaredColumns)) {
            problem("board is " + std::to_string(rows) + "x" + std::to_string(level_.declaredColumns) +
                    ", rows and columns must be 3 to 8");
            return false;
        }
        bool ok = true;
        for (int r = 0; r < rows; ++r) {
            const int length = static_cast<int>(level_.dots[r].size());
            if (length != level_.declaredColumns) {
                problem("dot layout row " + std::to_string(r) + " has " + std::to_string(length) + " cells, expected " +
                        std::to_string(level_.declaredColumns));
                ok = false;
            }
        }
        if (!ok) return false;
        // This is reached only when every dot row has the declared length, so matching the tile
        // rows to the dot rows also fixes them to the declared shape.
        return checkTileShape();
    }

    bool checkTileShape() {
        const auto& tiles = level_.tiles;
        bool same = tiles.size() == level_.dots.size();
        for (size_t r = 0; same && r < tiles.size(); ++r) same = tiles[r].size() == level_.dots[r].size();
        if (!same) problem("tile layout does not have the dot layout's shape");
        return same;
    }

    void checkCells() {
        // Counts are gathered over the whole board first, since a pair can only be judged once
        // both of its ends have been seen.
        std::map<int, int> portals;  // portal code -> cells holding it
        for (int r = 0; r < level_.declaredRows; ++r) {
            for (int c = 0; c < level_.declaredColumns; ++c) {
                checkCell(r, c, level_.dots[r][c], level_.tiles[r][c]);
                const int tile = level_.tiles[r][c];
                if (codes::isPortalEntrance(tile) || codes::isPortalExit(tile)) ++portals[tile];
            }
        }
        checkPortalPairs(portals);
    }

    // Each portal code stands once, and every entrance has its exit (code + 10) and every exit its entrance.
    void checkPortalPairs(const std::map<int, int>& portals) {
        // For example, an entrance that stands on two cells and has no exit gives two messages. An
        // exit without its entrance is reported from the exit's side.
        for (const auto& [code, count] : portals) {
            if (count > 1) problem("portal " + std::to_string(code) + " stands on " + std::to_string(count) + " cells");
            const bool entrance = codes::isPortalEntrance(code);
            const int partner = entrance ? code + piececodes::kPortalPairDistance : code - piececodes::kPortalPairDistance;
            if (!portals.count(partner)) {
                problem(std::string(entrance ? "portal entrance " : "portal exit ") + std::to_string(code) + " has no " +
                        (entrance ? "exit " : "entrance ") + std::to_string(partner));
            }
        }
    }

    static bool holds(const std::vector<int>& list, int code) {
        return std::find(list.begin(), list.end(), code) != list.end();
    }
    static bool listed(const std::vector<LevelCell>& cells, int r, int c) {
        return std::find(cells.begin(), cells.end(), LevelCell{r, c}) != cells.end();
    }

    // Unknown codes are reported, but the cell still goes through the world's checks, so one cell
    // can yield several messages. Only one empty-cell rule applies: emptyOn when it is stated,
    // else noDotOn, else the general gap, block and ramp rule.
    void checkCell(int r, int c, int dot, int tile) {
        if (!codes::isKnownDotCode(dot)) problem("unknown dot code " + std::to_string(dot) + " at " + cellName(r, c));
        if (!codes::isKnownTileCode(tile)) {
            problem("unknown tile code " + std::to_string(tile) + " at " + cellName(r, c));
        }
        const auto& rules = level_.rules;
        if (rules.dotCodes && !holds(*rules.dotCodes, dot)) {
            problem("dot code " + std::to_string(dot) + " at " + cellName(r, c) + " is not one of this world's");
        }
        if (rules.tileCodes && !holds(*rules.tileCodes, tile)) {
            problem("tile code " + std::to_string(tile) + " at " + cellName(r, c) + " is not one of this world's");
        }
        if (rules.emptyOn) return checkEmptyCell(r, c, dot, tile, *rules.emptyOn);
        if (rules.noDotOn) {
            // Unlike emptyOn, this only forbids dots on the listed tiles. A -1 elsewhere passes,
            // so starts-empty exceptions are never needed under it.
            if (holds(*rules.noDotOn, tile) && dot != -1 && !listed(level_.dotOnEmpty, r, c)) {
                problem("cell at " + cellName(r, c) + " on tile " + std::to_string(tile) + " holds dot code " +
                        std::to_string(dot) + ", must be -1");
            }
            return;
        }
        // Under the general rule, tiles of any other kind are not restricted here.
        if ((codes::isGapTile(tile) || codes::isBlockTile(tile)) && dot != -1 && dot != 8) {
            problem("gap or block cell at " + cellName(r, c) + " holds dot code " + std::to_string(dot) +
                    ", must be -1 or 8");
        }
        if (codes::isRampTile(tile) && dot != -1) {
            problem("ramp cell at " + cellName(r, c) + " holds dot code " + std::to_string(dot) + ", must be -1");
        }
    }

    // A world that names its empty tiles: a cell starts without a dot exactly on them, but for the cells
    // the level lists as exceptions.
    void checkEmptyCell(int r, int c, int dot, int tile, const std::vector<int>& emptyOn) {
        // The rule works both ways: on an empty tile a dot needs a dot-on-empty exception, and off
        // the empty tiles an empty cell needs a starts-empty exception.
        const bool emptyTile = holds(emptyOn, tile);
        if (emptyTile && dot != -1 && !listed(level_.dotOnEmpty, r, c)) {
            problem("cell at " + cellName(r, c) + " on tile " + std::to_string(tile) + " holds dot code " +
                    std::to_string(dot) + ", must be -1");
        }
        if (!emptyTile && dot == -1 && !listed(level_.startsEmpty, r, c)) {
            problem("cell at " + cellName(r, c) + " on tile " + std::to_string(tile) + " holds no dot");
        }
    }

    // Exceptions name cells of the board that really are exceptions, so a stale list shows.
    void checkExceptions() {
        // Because of short-circuit evaluation, the conditions below read the board only after
        // inside has held.
        const auto inside = [&](const LevelCell& cell) {
            return cell.row >= 0 && cell.row < level_.declaredRows && cell.column >= 0 && cell.column < level_.declaredColumns;
        };
        const auto& emptyOn = level_.rules.emptyOn;
        // Dot-on-empty exceptions make sense under either emptyOn or noDotOn. Starts-empty ones
        // make sense only under emptyOn, since noDotOn already lets any other cell be empty.
        const auto& emptyTiles = level_.rules.emptyOn ? level_.rules.emptyOn : level_.rules.noDotOn;
        for (const auto& cell : level_.startsEmpty) {
            // A cell is reported when the world names no empty tiles, the cell is off the board,
            // it holds a dot, or its tile is one of the empty tiles.
            if (!emptyOn || !inside(cell) || level_.dots[cell.row][cell.column] != -1 ||
                holds(*emptyOn, level_.tiles[cell.row][cell.column])) {
                problem("starts-empty " + std::to_string(cell.row) + ":" + std::to_string(cell.column) +
                        " is no empty cell off the empty tiles");
            }
        }
        for (const auto& cell : level_.dotOnEmpty) {
            // A cell is reported when the world names no empty tiles of either kind, the cell is
            // off the board, it holds no dot, or its tile is not one of the empty tiles.
            if (!emptyTiles || !inside(cell) || level_.dots[cell.row][cell.column] == -1 ||
                !holds(*emptyTiles, level_.tiles[cell.row][cell.column])) {
                problem("dot-on-empty " + std::to_string(cell.row) + ":" + std::to_string(cell.column) +
                        " is no dot on an empty tile");
            }
        }
    }

    void checkGoals() {
        const auto count = level_.goals.size();
        // A count of 0 or 6 is reported, and the goals that are present are still checked one by
        // one.
        if (count < 1 || count > static_cast<size_t>(codes::kMaxGoals)) {
            problem("has " + std::to_string(count) + " goals, must have 1 to 5");
        }
        for (const auto& goal : level_.goals) {
            if (!codes::isKnownGoalType(goal.type)) problem("unknown goal type " + std::to_string(goal.type));
            // A target of 0 or below is refused here, even though the builder would accept 0.
            if (goal.target < 1) problem("goal " + std::to_string(goal.type) + " has target " +
                                         std::to_string(goal.target) + ", must be at least 1");
            if (goal.target > codes::kMaxAmount) {
                problem("goal " + std::to_string(goal.type) + " has target " + std::to_string(goal.target) +
                        ", must be at most " + std::to_string(codes::kMaxAmount));
            }
        }
    }

    void checkLimiterAndExtras() {
        // At least one move is required here, whereas the builder accepts 0.
        if (level_.moves < 1) problem("moves " + std::to_string(level_.moves) + ", must be at least 1");
        if (level_.moves > codes::kMaxAmount) {
            problem("moves " + std::to_string(level_.moves) + ", must be at most " + std::to_string(codes::kMaxAmount));
        }
        const auto& given = level_.givenStars;
        // This gives one message however many of the three thresholds lie outside the range.
        if (std::any_of(given.begin(), given.end(), [](int v) { return v < -codes::kMaxAmount || v > codes::kMaxAmount; })) {
            problem("given thresholds must lie between " + std::to_string(-codes::kMaxAmount) + " and " +
                    std::to_string(codes::kMaxAmount));
        }
        // For example, 100 100 200 fails, and so does 300 200 100.
        if (!(given[0] < given[1] && given[1] < given[2])) {
            problem("given thresholds " + joined({given.begin(), given.end()}) + " do not rise strictly");
        }
        if (!codes::isPowerUpCode(level_.bonus)) problem("bonus " + std::to_string(level_.bonus) + " is no power-up");
        if (level_.exclude) {
            // A level without exclusions has none at all, which the file says by leaving the line out.
            if (level_.exclude->empty()) problem("'exclude' names no crate: leave the line out for none");
            std::set<int> seen;
            for (const int code : *level_.exclude) {
                if (!codes::isSupplyCrateKind(code)) {
                    problem("excludes " + std::to_string(code) + ", which no supply crate holds");
                }
                if (!seen.insert(code).second) problem("excludes " + std::to_string(code) + " twice");
            }
        }
        if (level_.tutorial && !kTutorialPacks.count(*level_.tutorial)) {
            problem("unknown tutorial pack \"" + *level_.tutorial + "\"");
        }
    }

    // The thresholds a built level holds must be the ones the file states, so a slip in the goals, the
    // moves or the given thresholds cannot pass unnoticed.
    void checkThresholds() {
        // The level is really built, so the checker and play use the same rule. A change to the
        // automatic rule shows up as a mismatch on every level that uses it.
        const auto built = LevelBuilder::thresholdsInForce(level_);
        if (built != level_.starsInForce) {
            const auto rule = level_.autoStars ? "the automatic rule gives " : "the given thresholds give ";
            problem(std::string("thresholds in force ") + joined({level_.starsInForce.begin(), level_.starsInForce.end()}) +
                    " but " + rule + joined({built.begin(), built.end()}));
        }
    }

    const LevelData& level_;
    std::vector<std::string> problems_;
};

}  // namespace

// Each level gets a fresh Checker, and its messages come in the order the checks run.
std::vector<std::string> LevelChecker::check(const LevelData& level) { return Checker(level).run(); }

std::vector<std::string> LevelChecker::checkPack(const PackData& pack) {
    std::vector<std::string> problems;
    if (pack.packName.empty()) problems.push_back(pack.source + ": pack has no name");
    const auto count = pack.levels.size();
    // A set has no list-of-five rule, but it must hold a level and start at number 1.
    if (pack.isSet) {
        if (count == 0) problems.push_back(pack.source + ": the set holds no level");
        // Only the first number is checked here; the loop below checks that each level follows on
        // from the one before.
        if (count > 0 && pack.levels.front().number != 1) {
            problems.push_back(pack.levels.front().label() + ": a set numbers its levels by position from 1");
        }
    } else if (count == 0 || count % codes::kLevelsPerList != 0) {
        problems.push_back(pack.source + ": " + std::to_string(count) + " levels, must be a multiple of five");
    }
    if (pack.numbers) {
        const auto [first, last] = *pack.numbers;
        // A first number below 1 is reported, and the level count is still compared.
        if (first < 1) {
            problems.push_back(pack.source + ": numbers " + std::to_string(first) + " to " + std::to_string(last) +
                               ": global numbers start at 1");
        }
        // In 64 bits: the two numbers are whatever the file states.
        if (std::int64_t{last} - first + 1 != static_cast<std::int64_t>(count)) {
            // For example, numbers 11 to 35 need 25 levels.
            problems.push_back(pack.source + ": numbers " + std::to_string(first) + " to " + std::to_string(last) +
                               " but " + std::to_string(count) + " levels");
        }
        if (count > 0 && pack.levels.front().number != first) {
            problems.push_back(pack.levels.front().label() + ": the pack's first level must be " + std::to_string(first));
        }
    }
    for (size_t i = 1; i < count; ++i) {
        const auto& previous = pack.levels[i - 1];
        const auto& level = pack.levels[i];
        // An unlabelled level (0) breaks the chain, so the level after it is not compared. The sum
        // is taken in 64 bits, so a label at the top of the int range cannot overflow.
        if (previous.number != 0 && std::int64_t{level.number} != std::int64_t{previous.number} + 1) {
            problems.push_back(level.label() + ": follows level " + std::to_string(previous.number));
        }
    }
    // Every level is checked even when the pack's own rules have failed, so one run reports
    // everything.
    for (const auto& level : pack.levels) {
        auto found = check(level);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    return problems;
}

std::vector<std::string> LevelChecker::checkSeries(const std::vector<PackData>& packs) {
    std::vector<std::string> problems;
    std::int64_t next = 1;  // in 64 bits: the numbers are whatever the files state
    for (const auto& pack : packs) {
        // Without this pack's numbers, the next pack's expected start cannot be known, so the walk
        // ends here.
        if (!pack.numbers) {
            problems.push_back(pack.source + ": the pack states no 'numbers'");
            return problems;
        }
        // For example, after a first pack of levels 1 to 10, next is 11, and the following pack
        // must state 11.
        if (pack.numbers->first != next) {
            problems.push_back(pack.source + ": the pack's first level is " + std::to_string(pack.numbers->first) +
                               ", the packs before it end at " + std::to_string(next - 1));
        }
        // next comes from this pack's stated first number plus its actual level count, not from
        // its stated last number. A level gained or lost therefore moves the expected start of the
        // following pack.
        next = pack.numbers->first + static_cast<std::int64_t>(pack.levels.size());
    }
    return problems;
}

}  // namespace zel
