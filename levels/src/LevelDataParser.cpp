/*
 * Parses level data text line by line into a PackData and a list of error messages. Each line
 * loses its '#' comment and its outer whitespace; while a board is open, lines are read as rows,
 * and otherwise the first word picks a handler. Pack-wide lines (the pack or set name, numbers and
 * cell rules) must come before the first 'level'. Each 'level' line closes the previous level,
 * checking required keys and unfinished boards, and starts a new one with a copy of the pack's
 * rules. Errors are collected rather than thrown, so one pass reports every problem.
 */
#include "levels/LevelDataParser.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <sstream>

namespace zel {
namespace {

// Strips spaces, tabs and carriage returns at both ends, so text with CRLF line ends reads the
// same; an all-blank line gives an empty view.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits on spaces and tabs only, and runs of them yield no empty words: "a  b" gives two words.
std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < s.size()) {
        const auto start = s.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) break;
        auto end = s.find_first_of(" \t", start);
        if (end == std::string_view::npos) end = s.size();
        words.push_back(s.substr(start, end - start));
        pos = end;
    }
    return words;
}

// from_chars must consume the whole word, so "12x", "" and out-of-range numbers all give nullopt.
std::optional<int> toInt(std::string_view word) {
    int value = 0;
    const auto* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Keys every level must state; the others have defaults.
const std::vector<std::string> kRequiredKeys = {"spawn", "stars", "in-force", "goals", "moves", "board"};

class Parser {
public:
    // The source is stored up front so the pack names it even when parsing fails.
    Parser(std::string_view text, std::string_view source) : text_(text), source_(source) {
        result_.pack.source = source_;
    }

    LevelDataParser::Result run() {
        std::istringstream in{std::string(text_)};
        std::string raw;
        while (std::getline(in, raw)) {
            ++lineNumber_;
            // Everything from the first '#' on is dropped, wherever on the line it falls.
            auto line = raw.substr(0, raw.find('#'));
            const auto content = trim(line);
            if (content.empty()) continue;
            // A board row is tried only while rows are pending; a line it rejects falls through to
            // readKeyLine, so a key that cuts a board short is still read.
            if (rowsPending_ > 0 && readBoardRow(content)) continue;
            readKeyLine(content);
        }
        // Closes the last level, since no later 'level' line will.
        finishLevel();
        if (result_.pack.packName.empty()) fail("missing 'pack' or 'set' line");
        return std::move(result_);
    }

private:
    // Messages carry the line being read now, so this must be called while that line is current.
    void fail(const std::string& what) {
        result_.errors.push_back(source_ + ":" + std::to_string(lineNumber_) + ": " + what);
    }

    // Used for level-wide problems found when a level closes, when the current line already
    // belongs to the next level or the end of the text.
    void failLevel(const LevelData& level, const std::string& what) {
        result_.errors.push_back(level.label() + ": " + what);
    }

    // The current level is always the last one pushed; null before the first 'level' line.
    LevelData* level() { return result_.pack.levels.empty() ? nullptr : &result_.pack.levels.back(); }

    // A board row is a line of "dot/tile" cells; anything else ends the board early.
    bool readBoardRow(std::string_view content) {
        std::vector<int> dots;
        std::vector<int> tiles;
        for (const auto word : splitWords(content)) {
            const auto slash = word.find('/');
            // A word without '/' means the board ended early: the rows read so far are kept and
            // flipped, and false sends the line on to readKeyLine.
            if (slash == std::string_view::npos) {
                fail("expected " + std::to_string(rowsPending_) + " more board row(s), found '" +
                     std::string(content) + "'");
                endBoard();
                return false;
            }
            const auto dot = toInt(word.substr(0, slash));
            const auto tile = toInt(word.substr(slash + 1));
            // A bad cell is reported but stored as 0/0, so the row keeps its width and later cells
            // keep their columns.
            if (!dot || !tile) {
                fail("cell '" + std::string(word) + "' is not two whole numbers 'dot/tile'");
                dots.push_back(0);
                tiles.push_back(0);
                continue;
            }
            dots.push_back(*dot);
            tiles.push_back(*tile);
        }
        // Not null here: rowsPending_ is set only by readBoardSize, which runs only once a level
        // exists.
        auto* current = level();
        current->dots.push_back(std::move(dots));
        current->tiles.push_back(std::move(tiles));
        // After the last declared row (three rows for 'board 3x4'), the board closes and is
        // flipped.
        if (--rowsPending_ == 0) endBoard();
        return true;
    }

    // Rows are drawn top first and read in that order; layouts keep the bottom row first.
    void endBoard() {
        // Zeroed first so every path out leaves board mode. Rows read top first as A, B, C are
        // stored as C, B, A, putting row 0 at the bottom as readCells expects.
        rowsPending_ = 0;
        auto* current = level();
        std::reverse(current->dots.begin(), current->dots.end());
        std::reverse(current->tiles.begin(), current->tiles.end());
    }

    void readKeyLine(std::string_view content) {
        const auto words = splitWords(content);
        // front() has a word to return because content is trimmed and non-empty.
        const std::string key(words.front());
        const std::vector<std::string_view> args(words.begin() + 1, words.end());
        if (key == "pack" || key == "set") return readPack(args, key);
        if (key == "level") return readLevel(args);
        if (key == "numbers") return readNumbers(args);
        // Before the first level, any other key is taken as a pack-wide cell rule.
        if (level() == nullptr) return readPackRule(args, key);
        // The key counts as seen even when its arguments fail, so a bad required line does not
        // also report it missing; unknown keys are erased again below.
        seenKeys_.insert(key);
        if (key == "type") return readSingle(args, key, level()->puzzleType);
        if (key == "spawn") return readList(args, key, level()->spawn);
        if (key == "stars") return readStars(args);
        if (key == "in-force") return readInForce(args);
        if (key == "goals") return readGoals(args);
        if (key == "moves") return readSingle(args, key, level()->moves);
        if (key == "bonus") return readSingle(args, key, level()->bonus);
        if (key == "exclude") return readExclude(args);
        // Takes the raw rest of the line, since content starts with the key, so a tutorial name
        // may contain spaces.
        if (key == "tutorial") return readTutorial(content.substr(key.size()));
        if (key == "board") return readBoardSize(args);
        // A rule line inside a level overrides only that level's copy of the pack rules.
        if (readRule(args, key, level()->rules)) return;
        if (key == "starts-empty") return readCells(args, key, level()->startsEmpty);
        if (key == "dot-on-empty") return readCells(args, key, level()->dotOnEmpty);
        seenKeys_.erase(key);
        fail("unknown key '" + key + "'");
    }

    void readPack(const std::vector<std::string_view>& args, const std::string& key) {
        // Rejects a second name line and any name line after a level has started.
        if (!result_.pack.packName.empty() || level() != nullptr) return fail("'pack' or 'set' must come once, first");
        if (args.size() != 1) return fail("'" + key + "' takes one name");
        result_.pack.packName = std::string(args.front());
        result_.pack.isSet = key == "set";
    }

    void readNumbers(const std::vector<std::string_view>& args) {
        // Needs the name line before it and no level yet.
        if (level() != nullptr || result_.pack.packName.empty()) return fail("'numbers' belongs to the pack, before the first 'level'");
        const auto values = ints(args, "numbers");
        if (!values) return;
        if (values->size() != 2) return fail("'numbers' takes the first and the last global number");
        result_.pack.numbers = std::make_pair((*values)[0], (*values)[1]);
    }

    // The world's cell rules, stated once before the first level; a level may override one.
    void readPackRule(const std::vector<std::string_view>& args, const std::string& key) {
        if (result_.pack.packName.empty()) return fail("'" + key + "' before the 'pack' or 'set' line");
        if (readRule(args, key, result_.pack.rules)) return;
        // An unknown key before the first level is reported as out of place rather than as
        // unknown.
        fail("'" + key + "' before the first 'level'");
    }

    bool readRule(const std::vector<std::string_view>& args, const std::string& key, CellRules& rules) {
        // Maps a rule key to its optional list; false for any other key lets readKeyLine try the
        // remaining keys.
        std::optional<std::vector<int>>* target = key == "dot-codes"    ? &rules.dotCodes
                                                  : key == "tile-codes" ? &rules.tileCodes
                                                  : key == "empty-on"   ? &rules.emptyOn
                                                  : key == "no-dot-on"  ? &rules.noDotOn
                                                  : key == "spawn-codes" ? &rules.spawnCodes
                                                                        : nullptr;
        if (target == nullptr) return false;
        // A bad number still returns true, since the key was known: ints reports it and the old
        // value stays. No arguments store an empty list, which differs from an unset rule.
        if (const auto values = ints(args, key)) *target = *values;
        return true;
    }

    // Cells as "row:column", row 0 at the bottom.
    void readCells(const std::vector<std::string_view>& args, const std::string& key, std::vector<LevelCell>& target) {
        // All or nothing: the first bad cell is reported and the target keeps its old cells.
        std::vector<LevelCell> cells;
        for (const auto word : args) {
            const auto colon = word.find(':');
            const auto row = colon == std::string_view::npos ? std::nullopt : toInt(word.substr(0, colon));
            const auto column = colon == std::string_view::npos ? std::nullopt : toInt(word.substr(colon + 1));
            if (!row || !column) return fail("'" + key + "': '" + std::string(word) + "' is not 'row:column'");
            cells.push_back({*row, *column});
        }
        target = std::move(cells);
    }

    void readLevel(const std::vector<std::string_view>& args) {
        // The previous level closes before the new one is pushed, so its errors carry its own
        // label.
        finishLevel();
        LevelData next;
        next.source = source_;
        next.line = lineNumber_;
        // Pack rules can only be set before the first level, so every level starts from the same
        // rules.
        next.rules = result_.pack.rules;
        if (args.size() != 1 || !toInt(args.front())) {
            fail("'level' takes the level's global number");
        } else {
            next.number = *toInt(args.front());
        }
        // The level is kept even without a valid number, so the keys that follow still have a
        // level to fill.
        result_.pack.levels.push_back(std::move(next));
        // Required keys are tracked per level.
        seenKeys_.clear();
    }

    void finishLevel() {
        auto* current = level();
        if (current == nullptr) return;
        // A board cut short by a new 'level' or the end of the text is reported, and its partial
        // rows are flipped like a complete board.
        if (rowsPending_ > 0) {
            failLevel(*current, "board ends " + std::to_string(rowsPending_) + " row(s) short");
            endBoard();
        }
        for (const auto& key : kRequiredKeys) {
            if (!seenKeys_.count(key)) failLevel(*current, "missing '" + key + "'");
        }
    }

    // Reports and returns nullopt at the first bad word; no arguments give an empty list, not a
    // failure.
    std::optional<std::vector<int>> ints(const std::vector<std::string_view>& args, const std::string& key) {
        std::vector<int> values;
        for (const auto word : args) {
            const auto value = toInt(word);
            if (!value) {
                fail("'" + key + "': '" + std::string(word) + "' is not a whole number");
                return std::nullopt;
            }
            values.push_back(*value);
        }
        return values;
    }

    void readSingle(const std::vector<std::string_view>& args, const std::string& key, int& target) {
        // The count is checked first, so 'moves 5 6' fails and leaves the target unchanged.
        if (args.size() != 1) return fail("'" + key + "' takes one number");
        if (const auto values = ints(args, key)) target = values->front();
    }

    void readList(const std::vector<std::string_view>& args, const std::string& key, std::vector<int>& target) {
        if (const auto values = ints(args, key)) target = *values;
    }

    void readExclude(const std::vector<std::string_view>& args) {
        if (const auto values = ints(args, "exclude")) level()->exclude = *values;
    }

    // args is taken by value so the trailing flag can be popped off.
    void readStars(std::vector<std::string_view> args) {
        bool given = false;
        // "stars 10 20 30 given" stores 10, 20 and 30 with autoStars false; without 'given',
        // autoStars is true.
        if (!args.empty() && args.back() == "given") {
            given = true;
            args.pop_back();
        }
        if (args.size() != 3) return fail("'stars' takes three thresholds, optionally followed by 'given'");
        if (const auto values = ints(args, "stars")) {
            level()->givenStars = {(*values)[0], (*values)[1], (*values)[2]};
            level()->autoStars = !given;
        }
    }

    void readInForce(const std::vector<std::string_view>& args) {
        if (args.size() != 4) return fail("'in-force' takes four thresholds");
        if (const auto values = ints(args, "in-force")) {
            level()->starsInForce = {(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
        }
    }

    // Goals are written as 'type:target'; the first bad goal is reported and the level keeps its
    // old goals.
    void readGoals(const std::vector<std::string_view>& args) {
        std::vector<LevelGoalData> goals;
        for (const auto word : args) {
            const auto colon = word.find(':');
            const auto type = colon == std::string_view::npos ? std::nullopt : toInt(word.substr(0, colon));
            const auto target = colon == std::string_view::npos ? std::nullopt : toInt(word.substr(colon + 1));
            if (!type || !target) return fail("goal '" + std::string(word) + "' is not 'type:target'");
            goals.push_back({*type, *target});
        }
        level()->goals = std::move(goals);
    }

    void readTutorial(std::string_view rest) {
        const auto name = trim(rest);
        if (name.empty()) return fail("'tutorial' takes a tutorial pack name");
        level()->tutorial = std::string(name);
    }

    void readBoardSize(const std::vector<std::string_view>& args) {
        // With more or fewer than one argument the view is empty, finds no 'x' and fails below.
        const auto size = args.size() == 1 ? args.front() : std::string_view{};
        const auto x = size.find('x');
        const auto rows = x == std::string_view::npos ? std::nullopt : toInt(size.substr(0, x));
        const auto columns = x == std::string_view::npos ? std::nullopt : toInt(size.substr(x + 1));
        // "9x7" gives 9 rows and 7 columns; "0x5" or "9x" fail.
        if (!rows || !columns || *rows < 1 || *columns < 1) return fail("'board' takes 'ROWSxCOLUMNS'");
        level()->declaredRows = *rows;
        level()->declaredColumns = *columns;
        // Earlier rows are cleared, so a repeated 'board' line replaces the board rather than
        // adding to it.
        level()->dots.clear();
        level()->tiles.clear();
        // Enters board mode: the next 9 non-blank lines are read as rows for "9x7" unless one has
        // a word without '/'.
        rowsPending_ = *rows;
    }

    std::string_view text_;
    std::string source_;
    LevelDataParser::Result result_;
    int lineNumber_ = 0;
    // Nonzero only while a board is open; the number of rows still expected.
    int rowsPending_ = 0;
    // Keys seen in the current level, checked against kRequiredKeys when it closes.
    std::set<std::string> seenKeys_;
};

}  // namespace

// Each call parses with a fresh Parser, so calls share no state.
LevelDataParser::Result LevelDataParser::parse(std::string_view text, std::string_view source) {
    return Parser(text, source).run();
}

}  // namespace zel
