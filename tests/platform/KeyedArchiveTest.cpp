/*
 * Tests the keyed archive, in which plat::Archivable objects write their fields by key through a
 * Coder and are rebuilt by a decode function registered under their archive class name. The
 * fixture registers the two test classes before each test and owns a TestSandbox, so every file
 * lands in that sandbox's documents folder. The tests cover round trips of each value kind, key
 * order and file mode, saves that fail at an injected step, names that climb out of the folder,
 * and damaged files. Damaged files are moved aside under a ".damaged-" name, while unreadable or
 * later-version files stay in place and are refused for writing for the rest of the run.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/TestSandbox.h"

namespace {

using plat::Value;

// A small model: a level with goals, the shapes the game archives.
struct Goal : plat::Archivable {
    std::int64_t type = 0;
    std::int32_t target = 0;
    std::string archiveClassName() const override { return "TestGoal"; }
    void encodeWithCoder(plat::Coder& c) const override {
        c.encodeInteger("type", type);
        c.encodeInteger("target", target);
    }
    // A missing key falls back to 0 through value_or, which is what lets an archive written
    // without "target" still load. The field is read with decodeInt32, so a stored 3000000000 is
    // reported as too large for 32 bits rather than cut down.
    static std::shared_ptr<plat::Archivable> decode(plat::Decoder& d) {
        auto g = std::make_shared<Goal>();
        g->type = d.decodeInteger("type").value_or(0);
        g->target = d.decodeInt32("target").value_or(0);
        return g;
    }
};

// Uses each encode kind this file exercises, one field per kind: integer, bool, double, optional
// string, optional date, plain values, a list of objects and a single object.
struct Level : plat::Archivable {
    std::int64_t index = 0;
    bool timed = false;
    double ratio = 0.0;
    std::optional<std::string> name;
    std::optional<double> nextQuest;
    Value layout;  // rows of cells: a number, or its decimal text
    Value scores;  // map of level key to number
    Value extra;   // anything
    std::vector<std::shared_ptr<Goal>> goals;
    std::shared_ptr<Goal> bonus;

    std::string archiveClassName() const override { return "TestLevel"; }
    void encodeWithCoder(plat::Coder& c) const override {
        c.encodeInteger("puzzleIndex", index);
        c.encodeBool("timed", timed);
        c.encodeDouble("ratio", ratio);
        c.encodeString("name", name);
        c.encodeDate("timeForNextQuest", nextQuest);
        c.encodeValue("dotLayout", layout);
        c.encodeValue("topscores", scores);
        c.encodeValue("extra", extra);
        c.encodeObjects("goals", goals);
        c.encodeObject("bonus", bonus);
    }
    // The optional fields (name, nextQuest, bonus) take the decoder's result as it is, so a none
    // or absent key stays nullopt or null; the other fields fall back to a default when their key
    // is absent.
    static std::shared_ptr<plat::Archivable> decode(plat::Decoder& d) {
        auto l = std::make_shared<Level>();
        l->index = d.decodeInteger("puzzleIndex").value_or(0);
        l->timed = d.decodeBool("timed").value_or(false);
        l->ratio = d.decodeDouble("ratio").value_or(0.0);
        l->name = d.decodeString("name");
        l->nextQuest = d.decodeDate("timeForNextQuest");
        l->layout = d.decodeValue("dotLayout").value_or(Value());
        l->scores = d.decodeValue("topscores").value_or(Value());
        l->extra = d.decodeValue("extra").value_or(Value());
        l->goals = d.decodeObjectsOfClass<Goal>("goals").value_or(std::vector<std::shared_ptr<Goal>>{});
        l->bonus = d.decodeObjectOfClass<Goal>("bonus");
        return l;
    }
};

std::shared_ptr<Goal> goal(std::int64_t type, std::int32_t target) {
    auto g = std::make_shared<Goal>();
    g->type = type;
    g->target = target;
    return g;
}

class KeyedArchiveTest : public ::testing::Test {
protected:
    // This runs in every test's SetUp, so the same two names are registered again in each test.
    void SetUp() override {
        plat::KeyedArchiver::registerClass("TestGoal", Goal::decode);
        plat::KeyedArchiver::registerClass("TestLevel", Level::decode);
    }
    // The archiver takes names relative to the documents folder; the full path is needed only
    // where a test reads, stats or writes the file directly.
    std::string documentsFile(const std::string& name) const { return plat::documentsDirectory() + "/" + name; }

    // As a member, the sandbox is built before SetUp and lives for the whole test, so
    // documentsDirectory points into it throughout.
    plat::TestSandbox sandbox;
};

// Gathers edge values: the lowest int64, 0.1 + 0.2 (0.30000000000000004), text with non-ASCII
// letters, a quote and a backslash, numbers and numeric strings in one layout, int64 max, NaN,
// negative infinity, a negative date, bytes at both ends of 0–255, empty containers, and a null
// inside the goal list.
Level fullLevel() {
    Level l;
    l.index = std::numeric_limits<std::int64_t>::min();
    l.timed = true;
    l.ratio = 0.1 + 0.2;  // not exactly representable in short decimal
    l.name = "Ünïcode \"quoted\" \\ name";
    l.nextQuest = 1400000000.75;
    l.layout = Value::Array{Value::Array{Value(0), Value("7"), Value(-1)}, Value::Array{Value("12"), Value(30)}};
    l.scores = Value::Map{{"puzzle12", Value(500)}, {"puzzle3", Value(std::numeric_limits<std::int64_t>::max())}};
    l.extra = Value::Map{{"none", Value()},
                         {"date", Value::date(-5.5)},
                         {"bytes", Value(Value::Data{0, 1, 254, 255})},
                         {"empty", Value("")},
                         {"nan", Value(std::numeric_limits<double>::quiet_NaN())},
                         {"inf", Value(-std::numeric_limits<double>::infinity())},
                         {"flag", Value(false)},
                         {"nested", Value::Array{Value::Array{}, Value::Map{}}}};
    // The null in the middle must come back as null in its place, so the list keeps its length of
    // 3.
    l.goals = {goal(2, 30), nullptr, goal(12, 3)};
    l.bonus = nullptr;
    return l;
}

// Each field is compared exactly, so the writer must keep every bit of the double. NaN is checked
// with isnan, because NaN never compares equal, even to itself.
TEST_F(KeyedArchiveTest, EveryValueTypeRoundTripsThroughTheFile) {
    const Level original = fullLevel();
    ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(original, "current_player.file"));
    auto loaded = plat::KeyedArchiver::unarchiveObjectOfClassWithFile<Level>("current_player.file");
    ASSERT_NE(loaded, nullptr);

    EXPECT_EQ(loaded->index, original.index);
    EXPECT_EQ(loaded->timed, true);
    EXPECT_EQ(loaded->ratio, original.ratio);  // bit-exact
    EXPECT_EQ(loaded->name, original.name);
    EXPECT_EQ(loaded->nextQuest, original.nextQuest);
    EXPECT_EQ(loaded->layout, original.layout);  // 7 stays a number, "7" stays text
    EXPECT_TRUE(loaded->layout.asArray()[0].asArray()[1].isString());
    EXPECT_TRUE(loaded->layout.asArray()[0].asArray()[0].isInteger());
    EXPECT_EQ(loaded->scores, original.scores);

    const auto& extra = loaded->extra.asMap();
    EXPECT_TRUE(extra.at("none").isNull());
    EXPECT_EQ(extra.at("date"), Value::date(-5.5));
    EXPECT_EQ(extra.at("bytes"), Value(Value::Data{0, 1, 254, 255}));
    EXPECT_EQ(extra.at("empty"), Value(""));
    EXPECT_TRUE(std::isnan(extra.at("nan").asDouble()));
    EXPECT_EQ(extra.at("inf"), Value(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(extra.at("flag"), Value(false));
    EXPECT_EQ(extra.at("nested"), original.extra.asMap().at("nested"));

    ASSERT_EQ(loaded->goals.size(), 3u);
    EXPECT_EQ(loaded->goals[0]->type, 2);
    EXPECT_EQ(loaded->goals[0]->target, 30);
    EXPECT_EQ(loaded->goals[1], nullptr);
    EXPECT_EQ(loaded->goals[2]->type, 12);
    EXPECT_EQ(loaded->bonus, nullptr);
}

// A default Level leaves name and nextQuest unset; these must decode as nullopt rather than make
// the whole load fail.
TEST_F(KeyedArchiveTest, NoneAndAbsentKeysBothReadAsNothingWithoutFailing) {
    Level l;  // name and next-quest time are none
    auto decoded = plat::KeyedArchiver::unarchiveText(plat::KeyedArchiver::archivedText(l));
    auto level = std::dynamic_pointer_cast<Level>(decoded);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, std::nullopt);
    EXPECT_EQ(level->nextQuest, std::nullopt);

    // An archive written before the "target" key existed still loads, with the default.
    const std::string text = plat::KeyedArchiver::archivedText(*goal(5, 6));
    // The search string holds the writer's line break and three-space indent, so the ASSERT stops
    // the test if that layout changes instead of building a wrong cut.
    const auto cut = text.find(",\n   \"target\"");
    ASSERT_NE(cut, std::string::npos);
    // Keeps the text up to the comma before "target", then resumes after the first '}' that
    // follows it, which closes the target entry's tagged object, so the braces stay balanced.
    const std::string older = text.substr(0, cut) + text.substr(text.find('}', text.find("\"target\"")) + 1);
    auto old = std::dynamic_pointer_cast<Goal>(plat::KeyedArchiver::unarchiveText(older));
    ASSERT_NE(old, nullptr) << older;
    EXPECT_EQ(old->type, 5);
    EXPECT_EQ(old->target, 0);
}

// Keys appear in the order they were encoded (puzzleIndex, then timed, then bonus), and the nested
// goals' class name is written out as text. The mode bits must be 0600: read and write for the
// owner, nothing for anyone else.
TEST_F(KeyedArchiveTest, FileKeepsKeyNamesInWrittenOrderAndIsOwnerOnly) {
    ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(fullLevel(), "packs.file"));
    auto text = plat::readFile(documentsFile("packs.file"));
    ASSERT_TRUE(text);
    EXPECT_LT(text->find("\"puzzleIndex\""), text->find("\"timed\""));
    EXPECT_LT(text->find("\"timed\""), text->find("\"bonus\""));
    EXPECT_NE(text->find("\"TestGoal\""), std::string::npos);
    struct stat info{};
    ASSERT_EQ(::stat(documentsFile("packs.file").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A missing file counts as no record yet, so it gives nullptr with no log line, unlike a damaged
// file.
TEST_F(KeyedArchiveTest, MissingFileIsNoRecordWithoutALogLine) {
    plat::LogCapture log;
    EXPECT_EQ(plat::KeyedArchiver::unarchiveObjectWithFile("current_player.file"), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

// After a good save with index 1, each of the three steps is made to fail in turn. Every failing
// save must return false and leave the first archive whole, which the final load checks. The
// injector is cleared before that load, so later writes run normally.
TEST_F(KeyedArchiveTest, FailedWriteKeepsThePreviousArchive) {
    Level first = fullLevel();
    first.index = 1;
    ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(first, "current_player.file"));
    Level second = fullLevel();
    second.index = 2;
    for (auto failing : {plat::WriteStep::Write, plat::WriteStep::Sync, plat::WriteStep::Rename}) {
        plat::setWriteFaultInjector([failing](plat::WriteStep step, const std::string&) { return step == failing; });
        plat::LogCapture log;
        EXPECT_FALSE(plat::KeyedArchiver::archiveRootObject(second, "current_player.file"));
    }
    plat::setWriteFaultInjector(nullptr);
    auto loaded = plat::KeyedArchiver::unarchiveObjectOfClassWithFile<Level>("current_player.file");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->index, 1);
}

// "../" must be refused for both writing and reading. The check looks in the data folder, the
// documents folder's parent, where such a name would have landed.
TEST_F(KeyedArchiveTest, FileNamesCannotLeaveTheDocumentsFolder) {
    plat::LogCapture log;
    EXPECT_FALSE(plat::KeyedArchiver::archiveRootObject(fullLevel(), "../escape.file"));
    EXPECT_EQ(plat::KeyedArchiver::unarchiveObjectWithFile("../escape.file"), nullptr);
    EXPECT_FALSE(plat::fileExists(sandbox.dataDirectory() + "/escape.file"));
}

// Replaces the first `from` after the key `key` (so the damage does not depend on layout).
std::string damageAfter(std::string text, const std::string& key, const std::string& from, const std::string& to) {
    const auto anchor = text.find("\"" + key + "\"");
    EXPECT_NE(anchor, std::string::npos) << key;
    if (anchor == std::string::npos) return text;
    // The search starts just past the key's closing quote (anchor + key length + the two quotes),
    // so the value after the key is changed, not the key itself. For example, "1" after "version"
    // is the version number, not some earlier 1 in the file.
    const auto at = text.find(from, anchor + key.size() + 2);
    // On a failed search, EXPECT marks the test failed and the text comes back unchanged, so the
    // rest of the case list is still built.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct DamagedCase {
    const char* what;
    std::string contents;
    const char* reason;  // part of the log line that names the cause
};

// Each case derives from one good archive with a single goal, so "target" occurs once and
// damageAfter hits that one value.
std::vector<DamagedCase> damagedCases() {
    Level l = fullLevel();
    l.goals = {goal(2, 30)};
    const std::string good = plat::KeyedArchiver::archivedText(l);
    const std::string compactIndex = "\"puzzleIndex\": {\n  \"t\": \"int\"";
    // The garbage string has an explicit length of 13 because it starts with a NUL byte, which
    // would end a C string at once. The integer and bool cases change both the type tag and the
    // value, so the entry is well formed but of the wrong kind. The nested case changes only the
    // value and keeps the int tag, so it reads as a malformed int. 3000000000 is above the int32
    // maximum of 2147483647.
    return {
        {"empty", "", "the file is empty"},
        {"truncated", good.substr(0, good.size() / 2), "not JSON"},
        {"garbage", std::string("\x00\xff\xfe garbage \x01", 13), "not JSON"},
        {"plain JSON, not an archive", "[1, 2, 3]", "not a keyed archive"},
        {"format of the wrong type", damageAfter(good, "format", "\"zelvane-keyed-archive\"", "5"),
         "not a keyed archive"},
        {"root that is not an object", "{\"format\": \"zelvane-keyed-archive\", \"version\": 1, \"root\": 7}",
         "root is not an object"},
        {"unknown older version", damageAfter(good, "version", "1", "0"), "unknown archive version"},
        {"integer key holding text",
         damageAfter(damageAfter(good, "puzzleIndex", "\"int\"", "\"string\""), "puzzleIndex", "-9223372036854775808",
                     "\"oops\""),
         "\"puzzleIndex\" holds a string where an integer belongs"},
        {"bool key holding a list",
         damageAfter(damageAfter(good, "timed", "\"bool\"", "\"list\""), "timed", "true", "[]"),
         "\"timed\" holds a list where a bool belongs"},
        {"32-bit key out of range", damageAfter(good, "target", "30", "3000000000"),
         "too large for 32 bits"},
        {"nested object with a wrong type", damageAfter(good, "target", "30", "\"thirty\""),
         "\"goals\": TestGoal: key \"target\" holds a malformed int"},
        {"value without a type tag", damageAfter(good, "timeForNextQuest", "\"t\"", "\"x\""),
         "\"timeForNextQuest\" holds a malformed entry"},
        {"object where a value belongs", damageAfter(good, "topscores", "\"map\"", "\"object\""),
         "archived object where a plain value belongs"},
        {"wrong root class", plat::KeyedArchiver::archivedText(*goal(1, 2)), "root object is a TestGoal"},
    };
}

// Every case reuses one name. Deleting each ".damaged-" copy after checking it keeps the count at
// exactly one for the next case, and the copy must match the written bytes so nothing is lost.
TEST_F(KeyedArchiveTest, DamagedFilesLoadAsNoRecordAndAreKeptAside) {
    for (const auto& damaged : damagedCases()) {
        SCOPED_TRACE(damaged.what);
        const std::string path = documentsFile("current_player.file");
        ASSERT_TRUE(plat::writeFileAtomically(path, damaged.contents));

        plat::LogCapture log;
        EXPECT_EQ(plat::KeyedArchiver::unarchiveObjectOfClassWithFile<Level>("current_player.file"), nullptr);
        EXPECT_TRUE(log.contains("cannot be decoded"));
        EXPECT_TRUE(log.contains(damaged.reason)) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_FALSE(plat::fileExists(path));

        int kept = 0;
        for (const auto& entry : std::filesystem::directory_iterator(plat::documentsDirectory())) {
            if (entry.path().filename().string().rfind("current_player.file.damaged-", 0) == 0) {
                EXPECT_EQ(plat::readFile(entry.path().string()), damaged.contents);  // byte for byte
                std::filesystem::remove(entry.path());
                ++kept;
            }
        }
        EXPECT_EQ(kept, 1);
    }
}

// A file larger than kMaxReadBytes cannot be read at all. Unlike damaged content, it is not moved
// aside; it stays in place, logged as not written over, and a later save to that name fails.
TEST_F(KeyedArchiveTest, AFileThatCannotBeReadIsNeverWrittenOverInTheRunEvenOnceItReadsAgain) {
    ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(fullLevel(), "player.file"));
    const std::string path = documentsFile("player.file");
    const auto readableSize = std::filesystem::file_size(path);
    // Larger than a file may be (sparse: no disk is used).
    const auto unreadableSize = static_cast<std::uintmax_t>(plat::kMaxReadBytes) + 1;
    std::filesystem::resize_file(path, unreadableSize);

    plat::LogCapture log;
    EXPECT_EQ(plat::KeyedArchiver::unarchiveObjectOfClassWithFile<Level>("player.file"), nullptr);
    EXPECT_TRUE(log.contains("is not written over"));
    EXPECT_FALSE(plat::KeyedArchiver::archiveRootObject(Level(), "player.file"));
    EXPECT_EQ(std::filesystem::file_size(path), unreadableSize);
    for (const auto& entry : std::filesystem::directory_iterator(plat::documentsDirectory())) {
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
    }

    // Readable again (the player mended it), it is still not this run's: a second reader gets no
    // record, quietly, and the record the run holds in memory is not written over it.
    std::filesystem::resize_file(path, readableSize);
    const auto mended = plat::readFile(path);
    log.clear();
    // The run remembers the name as kept, so even with the file readable again, loading still
    // gives nullptr and saving still fails. The file's bytes must stay exactly as mended.
    EXPECT_EQ(plat::KeyedArchiver::unarchiveObjectOfClassWithFile<Level>("player.file"), nullptr);
    EXPECT_FALSE(plat::KeyedArchiver::archiveRootObject(Level(), "player.file"));
    EXPECT_TRUE(plat::KeyedArchiver::isKept("player.file"));
    EXPECT_EQ(plat::readFile(path), mended);
    EXPECT_TRUE(log.lines().empty()) << "said once, when it was first read";
}

// A newer version number or an unknown class name counts as written by a later version. Loading
// fails and names the cause, saving over the file fails, the contents stay byte for byte, and no
// ".damaged-" copy is made.
TEST_F(KeyedArchiveTest, ArchivesFromALaterVersionStayInPlaceAndAreNeverWrittenOver) {
    const std::string good = plat::KeyedArchiver::archivedText(fullLevel());
    const std::vector<DamagedCase> later = {
        {"newer version", damageAfter(good, "version", "1", "2"), "newer archive version"},
        {"unknown nested class", damageAfter(good, "goals", "\"TestGoal\"", "\"NoSuchClass\""),
         "class \"NoSuchClass\""},
        {"unknown root class", damageAfter(good, "root", "\"TestLevel\"", "\"LaterLevel\""), "class \"LaterLevel\""},
    };
    int n = 0;
    for (const auto& unreadable : later) {
        SCOPED_TRACE(unreadable.what);
        // Each case gets its own name, because a name refused once in this run stays refused and
        // would hide the next case's behaviour.
        const std::string name = "player" + std::to_string(++n) + ".file";
        const std::string path = documentsFile(name);
        ASSERT_TRUE(plat::writeFileAtomically(path, unreadable.contents));

        plat::LogCapture log;
        EXPECT_EQ(plat::KeyedArchiver::unarchiveObjectOfClassWithFile<Level>(name), nullptr);
        EXPECT_TRUE(log.contains(unreadable.reason)) << (log.lines().empty() ? "" : log.lines()[0].text);
        EXPECT_FALSE(plat::KeyedArchiver::archiveRootObject(fullLevel(), name));
        EXPECT_EQ(plat::readFile(path), unreadable.contents);
    }
    for (const auto& entry : std::filesystem::directory_iterator(plat::documentsDirectory())) {
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << entry.path();
    }
}

} // namespace
