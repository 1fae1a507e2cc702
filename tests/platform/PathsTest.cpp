/*
 * Tests the platform file layer. It covers resolving the data folder from an override or the
 * environment, atomic writes through a hidden temporary and a rename, size-checked whole and
 * partial reads, and removing temporaries left by dead writers. It also covers logging a write
 * fault once per place of the data folder, and the folder lock that stops a second running copy
 * from saving. Each PathsTest case gets its own scratch folder, and TearDown clears the
 * process-wide write fault injector and data-folder override. Faults are made for real (files
 * where folders belong, chmod, a fifo) or through setWriteFaultInjector, which fails a chosen
 * WriteStep for chosen paths. LogCapture collects the log lines. Forked children stand in for dead
 * writers, live writers and other copies of the game.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// A private folder per test: CTest runs test cases as parallel processes.
class PathsTest : public ::testing::Test {
protected:
    // Both settings are global to the process, so without this reset a later test would still see
    // injected faults or the overridden folder.
    void TearDown() override {
        plat::setWriteFaultInjector(nullptr);
        plat::setDataDirectoryOverride(std::nullopt);
    }

    // Files in the folder other than the ones named: what a write left behind.
    std::vector<std::string> strayFiles(std::initializer_list<std::string> expected) const {
        // Looks only at the top level of the folder. A temporary is written beside its target, so
        // that is where a leftover would show.
        std::vector<std::string> stray;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) stray.push_back(name);
        }
        return stray;
    }

    // The lines said above debug level.
    static std::size_t linesSaid(const plat::LogCapture& log) {
        const auto lines = log.lines();
        // Counts Info, Warning and Error lines. Repeated save failures are logged at Debug, so
        // this counts only the lines a player would be shown.
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [](const plat::LogCapture::Line& line) {
            return line.level != plat::LogLevel::Debug;
        }));
    }

    // Member order matters: dir is read from scratch and file from dir, so they must stay declared
    // in this order.
    plat::ScratchFolder scratch{"paths"};
    std::string dir = scratch.path();
    std::string file = plat::joinPath(dir, "current_player.file");
};

TEST_F(PathsTest, DataFolderFollowsOverrideThenEnvironment) {
    plat::setDataDirectoryOverride(dir);
    EXPECT_EQ(plat::dataDirectory(), dir);
    // The documents folder is always derived from the data folder as its "/Documents" child.
    EXPECT_EQ(plat::documentsDirectory(), dir + "/Documents");
    plat::setDataDirectoryOverride(std::nullopt);
    // The environment's folder, set here so the test does not depend on how it is run.
    const char* previous = std::getenv("ZELVANE_DATA_DIR");
    // The caller's value is saved so the environment can be restored as it was, including "unset",
    // for other tests in the process.
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    const std::string fromEnvironment = dir + "/from-environment";
    ::setenv("ZELVANE_DATA_DIR", fromEnvironment.c_str(), 1);
    EXPECT_EQ(plat::dataDirectory(), fromEnvironment);
    if (saved) {
        ::setenv("ZELVANE_DATA_DIR", saved->c_str(), 1);
    } else {
        ::unsetenv("ZELVANE_DATA_DIR");
    }
}

TEST_F(PathsTest, AtomicWriteReplacesWholeFileOwnerOnly) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "first version, longer"));
    // The second text is shorter than the first. Reading back exactly "second" shows the file was
    // replaced, not overwritten in place with a tail of the old contents left behind.
    ASSERT_TRUE(plat::writeFileAtomically(file, "second"));
    EXPECT_EQ(plat::readFile(file), "second");
    struct stat info{};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Masking with 0777 drops the file-type bits, leaving only the permission bits, which must be
    // owner read/write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(strayFiles({"current_player.file"}).empty());
}

TEST_F(PathsTest, AFileOfAKnownSizeIsReadWholeOrNotAtAll) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "12345678"));
    struct Case {
        const char* name;
        std::string path;
        std::size_t size;
        bool read;
        bool logged;
    };
    // A read succeeds only when the buffer size equals the file size (8 here). A folder, or any
    // other size mismatch, is refused with a log line, while a missing file is refused silently.
    const Case cases[] = {
        {"exactly its size", file, 8, true, false},
        {"shorter than the file", file, 7, false, true},
        {"longer than the file", file, 9, false, true},
        {"a folder", dir, 8, false, true},
        {"missing", plat::joinPath(dir, "none"), 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer's length is the size that readFileExactly insists the file has.
        std::vector<std::uint8_t> out(c.size, 0);
        plat::LogCapture log;
        EXPECT_EQ(plat::readFileExactly(c.path, out), c.read);
        EXPECT_EQ(!log.lines().empty(), c.logged);
        if (c.read) {
            EXPECT_EQ(std::string(out.begin(), out.end()), "12345678");
        }
    }
}

// Parts of a file of a known size (rows of a picture kept as raw pixels): each read from its
// offset; a file of another size, or a part beyond its end, gives none.
TEST_F(PathsTest, PartsOfAFileOfAKnownSizeAreReadFromTheirOffsets) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "0123456789"));
    std::string first(3, ' '), second(2, ' ');
    const auto span = [](std::string& text) {
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    };
    // Parts are given out of offset order: 3 bytes from offset 7 and 2 bytes from offset 1 of
    // "0123456789" give "789" and "12".
    const std::vector<plat::FilePart> parts{{7, span(first)}, {1, span(second)}};
    // The second argument is the size the whole file must have, here its real 10 bytes.
    EXPECT_TRUE(plat::readFileParts(file, 10, parts));
    EXPECT_EQ(first, "789");
    EXPECT_EQ(second, "12");

    struct Case {
        const char* name;
        std::uint64_t fileBytes;
        std::uint64_t offset;
        bool logged;
    };
    // Each case is refused with a log line: a declared size of 11 against the real 10; offset 8
    // plus 3 bytes reaching 11; and offset 12 starting past the end.
    const Case refused[] = {
        {"the file of another size", 11, 0, true},
        {"a part running past the end", 10, 8, true},
        {"a part starting past the end", 10, 12, true},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        plat::LogCapture log;
        const std::vector<plat::FilePart> part{{c.offset, span(first)}};
        EXPECT_FALSE(plat::readFileParts(file, c.fileBytes, part));
        EXPECT_EQ(!log.lines().empty(), c.logged);
    }
    plat::LogCapture log;
    // A missing file returns false with nothing logged, unlike a file of the wrong size.
    EXPECT_FALSE(plat::readFileParts(plat::joinPath(dir, "none"), 10, parts));
    EXPECT_TRUE(log.lines().empty()) << "a missing file is no error";
}

TEST_F(PathsTest, PartsCloseTogetherAndFarApartAreReadAlike) {
    // Rows of a cell lie close together and are read in one go; parts megabytes apart are not.
    std::string contents(5u << 20, '.');
    // Each 4096-byte block starts with a letter chosen by its index mod 26, so a part read from
    // the wrong offset shows up.
    for (std::size_t i = 0; i < contents.size(); i += 4096) contents[i] = static_cast<char>('a' + (i / 4096) % 26);
    ASSERT_TRUE(plat::writeFileAtomically(file, contents));
    const auto span = [](std::string& text) {
        return std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    };
    for (const std::uint64_t apart : {std::uint64_t{4096}, std::uint64_t{5000}, std::uint64_t{2u << 20}}) {
        SCOPED_TRACE(apart);
        std::string first(9, ' '), second(4097, ' '), third(1, ' ');
        const std::uint64_t at = 4096 * 3;
        // With at = 12288 and apart = 4096, the 4097-byte part spans 16384..20480 and so covers
        // two block letters. For apart = 2 MiB, the last byte sits at 4206591, still inside the 5
        // MiB file.
        const std::vector<plat::FilePart> parts{{at + apart, span(second)}, {at, span(first)}, {at + 2 * apart - 1, span(third)}};
        ASSERT_TRUE(plat::readFileParts(file, contents.size(), parts));
        EXPECT_EQ(first, contents.substr(at, 9));
        EXPECT_EQ(second, contents.substr(at + apart, 4097));
        EXPECT_EQ(third, contents.substr(at + 2 * apart - 1, 1));
    }
}

TEST_F(PathsTest, FailedWriteAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "old"));
    // Each step fails in turn. Every time, the old contents must survive, the log must say so, and
    // no temporary may be left behind.
    for (auto failing : {plat::WriteStep::Open, plat::WriteStep::Write, plat::WriteStep::Sync, plat::WriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        // The injector gets the step and the target path; returning true makes that step fail.
        plat::setWriteFaultInjector([failing](plat::WriteStep step, const std::string&) { return step == failing; });
        plat::LogCapture log;
        EXPECT_FALSE(plat::writeFileAtomically(file, "new"));
        EXPECT_TRUE(log.contains("previous file is kept"));
        EXPECT_EQ(plat::readFile(file), "old");
        EXPECT_TRUE(strayFiles({"current_player.file"}).empty());
    }
}

TEST_F(PathsTest, SavingAFileLeavesFilesNamedLikeItsTemporaryAlone) {
    const std::string archive = plat::joinPath(dir, "name");
    ASSERT_TRUE(plat::writeFileAtomically(archive + ".tmp", "another archive"));
    fs::create_directory(archive + ".tmp.d");
    // Writing twice means any clean-up of temporaries runs at least once. The look-alike ".tmp"
    // file and ".tmp.d" folder must not be taken for temporaries, because this layer's temporaries
    // are hidden dot-files with a pid suffix.
    ASSERT_TRUE(plat::writeFileAtomically(archive, "this archive"));
    ASSERT_TRUE(plat::writeFileAtomically(archive, "this archive, again"));
    EXPECT_EQ(plat::readFile(archive + ".tmp"), "another archive");
    EXPECT_EQ(plat::readFile(archive), "this archive, again");
    EXPECT_TRUE(fs::is_directory(archive + ".tmp.d"));
}

TEST_F(PathsTest, TwoWritersOfOneFileEachReplaceItWhole) {
    // Each writer's text has its own length, so a torn or mixed file shows.
    const std::string first(20000, 'a'), second(30000, 'b');
    std::atomic<bool> writing{true};
    std::atomic<int> failures{0}, tornReads{0};
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < 150; ++i) {
            if (!plat::writeFileAtomically(file, text)) ++failures;
        }
    };
    std::thread reader([&] {
        while (writing) {
            const auto seen = plat::readFile(file);
            // A missing file (nullopt) is not counted, so only a read of partial or mixed contents
            // counts as torn.
            if (seen && *seen != first && *seen != second) ++tornReads;
        }
    });
    std::thread one(writer, first), two(writer, second);
    one.join();
    two.join();
    // The flag is cleared only after both writers have joined, so the reader overlaps the whole
    // run of writes.
    writing = false;
    reader.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(tornReads, 0);
    const auto last = plat::readFile(file);
    EXPECT_TRUE(last == first || last == second);
    EXPECT_TRUE(strayFiles({"current_player.file"}).empty());
}

TEST_F(PathsTest, TemporariesOfWritersThatDiedGoWithTheNextWrite) {
    // The child exits at once and is reaped, which leaves its pid belonging to no running process.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    // Temporaries are named "." + target name + ".tmp-" + writer pid + "-" + six characters.
    const std::string dead = ".current_player.file.tmp-" + std::to_string(child) + "-Ab12Cd";
    const std::string alive = ".current_player.file.tmp-" + std::to_string(::getpid()) + "-Ef34Gh";
    const std::string otherFile = ".other.file.tmp-" + std::to_string(child) + "-Ij56Kl";
    for (const auto& name : {dead, alive, otherFile}) std::ofstream(plat::joinPath(dir, name)) << "half written";

    // The write removes its own target's temporaries whose writer pid is dead. It keeps those of a
    // live pid and those of other targets.
    ASSERT_TRUE(plat::writeFileAtomically(file, "whole"));
    EXPECT_FALSE(plat::fileExists(plat::joinPath(dir, dead)));
    EXPECT_TRUE(plat::fileExists(plat::joinPath(dir, alive))) << "its writer may still rename it";
    EXPECT_TRUE(plat::fileExists(plat::joinPath(dir, otherFile))) << "another file's business";
}

TEST_F(PathsTest, TemporariesOfSavesThatDidNotFinishGoAtTheNextStart) {
    plat::setDataDirectoryOverride(dir);
    // A writer that died, and one still running (it waits for the end of the test).
    const pid_t dead = ::fork();
    // The first child is reaped right away and counts as a dead writer. The second pauses until it
    // is killed at the end of the test and counts as a live one.
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(running, 0);
    // The default unique part has six characters. The "short" case uses five, so it does not match
    // the temporary naming.
    auto temporary = [](const std::string& saved, pid_t pid, const std::string& unique = "Ab12Cd") {
        return "." + saved + ".tmp-" + std::to_string(pid) + "-" + unique;
    };
    struct Case {
        std::string path;  // inside the data folder
        bool removed;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"Documents/" + temporary("current_player.file", dead), true, "its writer is gone"},
        {"Preferences/" + temporary("standard-defaults.json", dead), true, "in every folder of the data folder"},
        {temporary("probe", dead), true, "in the data folder itself"},
        {"Documents/" + temporary("current_player.file", ::getpid()), true, "this run has saved nothing yet"},
        {"Documents/" + temporary("packs.file", running), false, "its writer may still rename it"},
        {"Documents/" + temporary("avatar", running, "Ef34Gh"), true, "its process started after it was written"},
        {"Documents/" + temporary("current_player.file", dead, "short"), false, "not named as our temporaries are"},
        {"Documents/current_player.file.tmp-1-Ab12Cd", false, "not hidden as ours are"},
        {"Documents/deeper/" + temporary("current_player.file", dead), false, "no folder of ours"},
    };
    for (const auto& c : cases) {
        const fs::path path = fs::path(dir) / c.path;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "half written";
    }
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // The live writer's "avatar" temporary is dated an hour back, before that child started, so it
    // cannot be that process's and is removed.
    fs::last_write_time(fs::path(dir) / cases[5].path, anHourAgo);

    plat::LogCapture log;
    // The start-up sweep covers the data folder and its direct subfolders only, as the "deeper"
    // case shows.
    plat::removeLeftoverTemporaryFiles();
    for (const auto& c : cases) {
        EXPECT_NE(fs::exists(fs::path(dir) / c.path), c.removed) << c.path << ": " << c.why;
    }
    // Each removed temporary is logged with its path.
    EXPECT_TRUE(log.contains(cases[0].path));
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
}

TEST_F(PathsTest, ParentOnlyWritesCreateNoFolderAboveTheFilesOwn) {
    const std::string deep = plat::joinPath(dir, "a/b/shot.png");
    plat::LogCapture log;
    // ParentOnly creates at most the file's own folder. Here "a/b" would need "a" first, so the
    // write fails, names "a/b" in the log and creates nothing.
    EXPECT_FALSE(plat::writeFileAtomically(deep, "png", 0644, plat::FolderCreation::ParentOnly));
    EXPECT_FALSE(plat::fileExists(plat::joinPath(dir, "a")));
    EXPECT_TRUE(log.contains(plat::joinPath(dir, "a/b")));

    const std::string shallow = plat::joinPath(dir, "shots/shot.png");
    // Here only "shots" is missing, and it is the file's own folder, so it is created and the
    // write succeeds.
    EXPECT_TRUE(plat::writeFileAtomically(shallow, "png", 0644, plat::FolderCreation::ParentOnly));
    EXPECT_EQ(plat::readFile(shallow), "png");
}

TEST_F(PathsTest, ReadsOnlyRegularFilesWithinTheCap) {
    const std::string fifo = plat::joinPath(dir, "pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = plat::joinPath(dir, "big");
    std::ofstream(big) << std::string(11, 'x');
    struct Case {
        const char* name;
        std::string path;
        std::size_t cap;
        const char* reason;
    };
    // Each refusal must log exactly one Error line containing the reason: "not a regular file" for
    // the fifo, the device and the folder, or the byte count for the 11-byte file against a cap of
    // 10.
    const std::vector<Case> refused{
        {"a pipe without a writer", fifo, plat::kMaxReadBytes, "not a regular file"},
        {"an endless device", "/dev/zero", plat::kMaxReadBytes, "not a regular file"},
        {"a folder", dir, plat::kMaxReadBytes, "not a regular file"},
        {"a file above the cap", big, 10, "11 bytes"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        plat::LogCapture log;
        EXPECT_EQ(plat::readFile(c.path, c.cap), std::nullopt);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, plat::LogLevel::Error);
        EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0].text;
        // Asked for the reason, the caller gets it instead of the log and says it itself.
        plat::LogCapture quiet;
        // tryReadFile returns the same reason in problem and logs nothing. missing stays false
        // because the path does exist.
        const plat::FileRead read = plat::tryReadFile(c.path, c.cap);
        EXPECT_EQ(read.contents, std::nullopt);
        EXPECT_FALSE(read.missing);
        EXPECT_TRUE(quiet.lines().empty());
        EXPECT_NE(read.problem.find(c.reason), std::string::npos) << read.problem;
    }
    // The cap is inclusive: an 11-byte file reads whole with a cap of 11.
    EXPECT_EQ(plat::readFile(big, 11), std::string(11, 'x'));
}

TEST_F(PathsTest, ADataFolderThatIsAFileIsOneErrorAndSavesStayQuiet) {
    const std::string notAFolder = plat::joinPath(dir, "profile");
    std::ofstream(notAFolder) << "a file where the data folder belongs";
    plat::setDataDirectoryOverride(notAFolder);
    plat::LogCapture log;
    // With a file where the data folder belongs, the check fails with one Error line that names
    // the path.
    EXPECT_FALSE(plat::checkDataDirectory());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, plat::LogLevel::Error);
    EXPECT_TRUE(log.contains("settings and progress will not be saved"));
    EXPECT_TRUE(log.contains(notAFolder));

    EXPECT_FALSE(plat::writeFileAtomically(plat::joinPath(notAFolder, "Preferences/standard-defaults.json"), "{}"));
    EXPECT_FALSE(plat::writeFileAtomically(plat::joinPath(notAFolder, "vendor-identifier"), "id"));
    EXPECT_FALSE(plat::checkDataDirectory());
    // The two saves into the spoiled folder and the second check add only Debug lines.
    EXPECT_EQ(linesSaid(log), 1u) << "the saves at debug level only";

    // Saves elsewhere still say what went wrong.
    EXPECT_FALSE(plat::writeFileAtomically(plat::joinPath(plat::joinPath(dir, "profile2"), "x/y"), "z", 0600,
                                           plat::FolderCreation::ParentOnly));
    // A save outside the data folder still logs its own failure above Debug, bringing the count to
    // two.
    EXPECT_EQ(linesSaid(log), 2u);
}

// A data folder the environment spoils (a full or failing disk, no permission, a file where it or
// a folder in it belongs) used to be reported at every save of every file: a score of lines in a
// few seconds of play. Such a fault was then said once per run for the whole data folder, so a
// second spoiled place (Documents/ and Preferences/ both files) was never said: nothing told the
// player that progress was not saved either. Each place the player mends apart (each folder of
// the data folder, the files in the data folder itself, the data folder whole) is now said once
// per run in a line of its own, naming it and what is not saved there, and at debug level after;
// the places left usable save as before, and no line names them.
TEST_F(PathsTest, EachSpoiledPlaceOfTheDataFolderIsSaidOncePerRunInALineOfItsOwn) {
    // Six files spread over four places: Documents/, Preferences/, Keychain/ and the data folder
    // itself.
    const std::vector<std::string> everyPlace{"Documents/current_player.file", "Documents/packs.file",
                                              "Preferences/standard-defaults.json", "Keychain/items.json",
                                              "store_transactions.json", "vendor-identifier"};
    const std::string progress =
        "nothing in Documents/ of the data folder is saved while this lasts, not the player's progress";
    const std::string settings =
        "nothing in Preferences/ of the data folder is saved while this lasts, not the settings";
    const std::string secureItems =
        "nothing in Keychain/ of the data folder is saved while this lasts, not the services' secure items";
    const std::string ownFiles = "none of the files kept in the data folder itself (outside its folders) is saved";
    const auto aFileAt = [](const std::string& path) { std::ofstream(path) << "not a folder"; };
    const auto failing = [](plat::WriteStep failingStep, std::function<bool(const std::string&)> where) {
        plat::setWriteFaultInjector([failingStep, where](plat::WriteStep step, const std::string& path) {
            return step == failingStep && where(path);
        });
    };
    const auto everywhere = [](const std::string&) { return true; };
    const std::string aFile = plat::joinPath(dir, "a-file");
    std::ofstream(aFile) << "XDG_DATA_HOME names this file";
    struct Case {
        const char* name;
        std::string folder;                              // the data folder
        std::function<void(const std::string&)> spoil;   // given the data folder, after the start's check
        std::vector<std::vector<std::string>> said;      // each error line: what it says (after the start's)
        std::vector<std::string> saved;                  // the files still saved
        std::vector<std::string> files = {};             // the files saved three times over; empty: every place's
        bool saidAtStart = false;                        // the start's one line says the data folder unusable
    };
    // Worked count for the first case: current_player.file and packs.file each fail 3 times,
    // giving 6 failures, which yields 1 Error line and 5 Debug lines.
    const Case cases[] = {
        {"one spoiled place: a file where Documents/ belongs", plat::joinPath(dir, "one"),
         [&](const std::string& data) { aFileAt(plat::joinPath(data, "Documents")); },
         {{"Cannot use " + plat::joinPath(dir, "one/Documents") + " as a folder: it is not a folder", progress}},
         {"Preferences/standard-defaults.json", "Keychain/items.json", "store_transactions.json", "vendor-identifier"}},
        {"two spoiled places: files where Documents/ and Preferences/ belong", plat::joinPath(dir, "two"),
         [&](const std::string& data) {
             aFileAt(plat::joinPath(data, "Documents"));
             aFileAt(plat::joinPath(data, "Preferences"));
         },
         {{"two/Documents as a folder: it is not a folder", progress},
          {"two/Preferences as a folder: it is not a folder", settings}},
         {"Keychain/items.json", "store_transactions.json", "vendor-identifier"}},
        {"a read-only Documents/ with a usable Preferences/", plat::joinPath(dir, "read-only"),
         [&](const std::string& data) {
             const std::string documents = plat::joinPath(data, "Documents");
             // ensureDirectory creates the folder first, so chmod has something to restrict.
             ASSERT_TRUE(plat::ensureDirectory(documents));
             if (::geteuid() != 0) {
                 ::chmod(documents.c_str(), 0555);
             } else {  // permissions do not bind the superuser: its saves fail as they would
                 // Fails only opens of paths inside Documents/, standing in for the denied
                 // permission.
                 failing(plat::WriteStep::Open,
                         [documents](const std::string& path) { return plat::isPathInside(path, documents); });
             }
         },
         {{"Documents/current_player.file (open): Permission denied", progress}},
         {"Preferences/standard-defaults.json", "Keychain/items.json", "store_transactions.json", "vendor-identifier"}},
        {"the same place failing again, for every file of it", plat::joinPath(dir, "again"),
         [&](const std::string& data) { aFileAt(plat::joinPath(data, "Documents")); },
         {{"again/Documents as a folder: it is not a folder", progress}},
         {},
         {"Documents/current_player.file", "Documents/packs.file", "Documents/friend-picture"}},
        {"the files in the data folder itself, not its folders", plat::joinPath(dir, "own-files"),
         [&](const std::string& data) {
             // Matches only files whose parent is the data folder itself (store_transactions.json
             // and vendor-identifier), never files in its subfolders.
             failing(plat::WriteStep::Rename,
                     [data](const std::string& path) { return plat::parentDirectory(path) == data; });
         },
         {{"store_transactions.json (rename): Permission denied", ownFiles}},
         {"Documents/current_player.file", "Documents/packs.file", "Preferences/standard-defaults.json",
          "Keychain/items.json"}},
        {"a full disk: every place it spoils", plat::joinPath(dir, "full"),
         [&](const std::string&) { failing(plat::WriteStep::Write, everywhere); },
         {{"current_player.file (write): No space left on device", progress},
          {"standard-defaults.json (write): No space left on device", settings},
          {"items.json (write): No space left on device", secureItems},
          {"store_transactions.json (write): No space left on device", ownFiles}},
         {}},
        {"a failing disk", plat::joinPath(dir, "failing"),
         [&](const std::string&) { failing(plat::WriteStep::Sync, everywhere); },
         {{"Input/output error", progress}, {"Input/output error", settings}, {"Input/output error", secureItems},
          {"Input/output error", ownFiles}},
         {}},
        {"a file where the data folder's parent belongs: the data folder whole, said at start",
         plat::joinPath(aFile, "zelvane"), [](const std::string&) {}, {}, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::setDataDirectoryOverride(c.folder);
        plat::LogCapture log;
        // The check creates the data folder, so each spoil step finds it in place.
        plat::checkDataDirectory();
        const std::size_t atStart = log.lines().size();
        EXPECT_EQ(atStart, c.saidAtStart ? 1u : 0u);
        if (c.saidAtStart) {
            EXPECT_TRUE(log.contains("settings and progress will not be saved"));
        }
        c.spoil(c.folder);
        // An empty files list means every place's file.
        const std::vector<std::string>& files = c.files.empty() ? everyPlace : c.files;
        std::size_t failed = 0;
        // Three passes over the files show that repeats of an already reported place stay at Debug
        // level.
        for (int save = 0; save < 3; ++save) {
            for (const auto& name : files) {
                failed += plat::writeFileAtomically(plat::joinPath(c.folder, name), "saved") ? 0 : 1;
            }
        }
        // The injector and permissions are reset before checks and read-backs, so the reads and
        // the scratch folder's removal work.
        plat::setWriteFaultInjector(nullptr);
        ::chmod(plat::joinPath(c.folder, "Documents").c_str(), 0700);

        std::vector<std::string> errors;
        std::size_t debugLines = 0;
        const auto lines = log.lines();
        for (std::size_t i = atStart; i < lines.size(); ++i) {
            if (lines[i].level == plat::LogLevel::Error) errors.push_back(lines[i].text);
            if (lines[i].level == plat::LogLevel::Debug) ++debugLines;
        }
        // One log line for every failed save: the first failure in a place at Error, every later
        // one at Debug.
        EXPECT_EQ(lines.size() - atStart, failed) << "one line for each save that failed";
        EXPECT_EQ(debugLines, failed - errors.size()) << "every other failure at debug level";
        ASSERT_EQ(errors.size(), c.said.size()) << (errors.empty() ? "" : errors.back());
        for (const auto& fragments : c.said) {
            const auto saying = [&](const std::string& line) {
                return std::all_of(fragments.begin(), fragments.end(),
                                   [&](const std::string& text) { return line.find(text) != std::string::npos; });
            };
            EXPECT_EQ(std::count_if(errors.begin(), errors.end(), saying), 1)
                << "a line of its own: " << fragments.back();
        }
        for (const auto& name : c.saved) {
            EXPECT_EQ(plat::readFile(plat::joinPath(c.folder, name)), "saved") << name;
            // Everything up to and including the first '/'. For "vendor-identifier", find gives
            // npos and npos + 1 wraps to 0, so the place is empty.
            const std::string place = name.substr(0, name.find('/') + 1);  // empty: a file of the data folder itself
            if (place.empty()) continue;
            for (const auto& line : errors) {
                // No error line may mention a place whose files were saved.
                EXPECT_EQ(line.find(place), std::string::npos) << "nothing said of " << place << ": " << line;
            }
        }
    }

    // A fault of one file alone is that file's, said for it however many others met theirs.
    plat::setDataDirectoryOverride(plat::joinPath(dir, "full"));
    // A folder where store_transactions.json belongs is that file's own fault. It is said above
    // Debug even though the earlier full-disk case already reported this place.
    ASSERT_TRUE(plat::ensureDirectory(plat::joinPath(dir, "full/store_transactions.json")));
    plat::LogCapture log;
    EXPECT_FALSE(plat::writeFileAtomically(plat::joinPath(dir, "full/store_transactions.json"), "saved"));
    EXPECT_EQ(linesSaid(log), 1u) << "a folder in the file's place";
}

// A data folder found unusable mid-run (made usable at start, then a file put where its parent
// belongs) is the whole data folder: one line for every place in it.
TEST_F(PathsTest, ADataFolderSpoiledWholeMidRunIsOneLine) {
    const std::string parent = plat::joinPath(dir, "parent");
    const std::string data = plat::joinPath(parent, "zelvane");
    plat::setDataDirectoryOverride(data);
    ASSERT_TRUE(plat::checkDataDirectory());
    // The folder was usable at the check; now a file replaces its parent.
    fs::remove_all(parent);
    std::ofstream(parent) << "a file where the data folder's parent belongs";
    plat::LogCapture log;
    for (const char* name :
         {"Documents/current_player.file", "Preferences/standard-defaults.json", "vendor-identifier"}) {
        EXPECT_FALSE(plat::writeFileAtomically(plat::joinPath(data, name), "saved"));
    }
    // Three saves in three places produce one line that covers the whole data folder.
    ASSERT_EQ(linesSaid(log), 1u);
    EXPECT_TRUE(log.contains("nothing in the data folder is saved while this lasts, neither settings nor progress"));
}

// The cache folder stays one place, as it was: what is kept there can be made again. Its line
// hides no place of the data folder met after it on the same full disk.
TEST_F(PathsTest, TheCacheFolderIsOnePlaceAndHidesNoPlaceOfTheDataFolder) {
    const char* previous = std::getenv("ZELVANE_CACHE_DIR");
    const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
    const std::string cache = plat::joinPath(dir, "cache");
    ::setenv("ZELVANE_CACHE_DIR", cache.c_str(), 1);
    plat::setDataDirectoryOverride(plat::joinPath(dir, "data"));
    ASSERT_TRUE(plat::checkDataDirectory());
    // Every Write fails, for both the cache folder and the data folder.
    plat::setWriteFaultInjector([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Write; });
    plat::LogCapture log;
    for (const char* name : {"cache/DecodedImages/a.pixels", "cache/Other/b", "data/Documents/current_player.file"}) {
        EXPECT_FALSE(plat::writeFileAtomically(plat::joinPath(dir, name), "saved"));
    }
    if (saved) {
        ::setenv("ZELVANE_CACHE_DIR", saved->c_str(), 1);
    } else {
        ::unsetenv("ZELVANE_CACHE_DIR");
    }
    ASSERT_EQ(linesSaid(log), 2u);
    const auto lines = log.lines();
    // Two cache saves in different subfolders count as one place, so the second is logged at
    // Debug.
    EXPECT_NE(lines[0].text.find("a.pixels (write): No space left on device; the previous file is kept (said once: "
                                 "later saves that meet it are logged at debug level)"),
              std::string::npos)
        << lines[0].text;
    EXPECT_EQ(lines[1].level, plat::LogLevel::Debug) << "the cache folder's other folder is the same place";
    // The data folder's Documents/ failure is still said above Debug as the third line, not hidden
    // by the cache's line.
    EXPECT_NE(lines[2].text.find("nothing in Documents/ of the data folder is saved"), std::string::npos)
        << lines[2].text;
}

TEST_F(PathsTest, AnUnwritableDataFolderIsOneError) {
    // Root ignores permission bits, so the chmod below would not make the folder unwritable.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    const std::string locked = plat::joinPath(dir, "locked");
    ASSERT_TRUE(plat::ensureDirectory(locked));
    ::chmod(locked.c_str(), 0500);
    plat::setDataDirectoryOverride(locked);
    plat::LogCapture log;
    EXPECT_FALSE(plat::checkDataDirectory());
    EXPECT_FALSE(plat::writeFileAtomically(plat::joinPath(locked, "vendor-identifier"), "id"));
    ::chmod(locked.c_str(), 0700);
    ASSERT_EQ(linesSaid(log), 1u) << "the save that failed after, at debug level";
    // One Error line from the check and one Debug line from the failed save.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(log.contains("settings and progress will not be saved"));
}

TEST_F(PathsTest, AUsableDataFolderIsSilentAndLeavesNothingBehind) {
    const std::string fresh = plat::joinPath(dir, "new/profile");
    plat::setDataDirectoryOverride(fresh);
    plat::LogCapture log;
    EXPECT_TRUE(plat::checkDataDirectory());
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(fs::is_directory(fresh));
    // The check creates the nested folder and leaves no file in it.
    EXPECT_TRUE(fs::is_empty(fresh));
}

// A child process standing for another copy of the game: it takes the folder's lock (or finds it
// taken) and holds it until it is killed.
class OtherCopy {
public:
    // The pipe reports whether the child got the lock. Reading that byte blocks until the child
    // has tried, so holdsLock is settled when the constructor returns. If pipe or fork fails,
    // holdsLock stays false.
    explicit OtherCopy(const std::string& folder) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
            // A non-blocking exclusive flock on the folder itself: 'n' if another process already
            // holds it.
            const char held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &held, 1);
            // The child never returns, so it holds the lock until killed.
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char held = 'n';
        if (pid_ > 0 && ::read(ready[0], &held, 1) == 1) holdsLock_ = held == 'y';
        ::close(ready[0]);
    }
    ~OtherCopy() { die(); }
    bool holdsLock() const { return holdsLock_; }
    // Kills and reaps the child; the kernel releases its flock when the process ends. Setting pid_
    // to -1 makes later calls, including the destructor's, do nothing.
    void die() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool holdsLock_ = false;
};

TEST_F(PathsTest, TheFirstCopyOnADataFolderHoldsItsLock) {
    plat::setDataDirectoryOverride(dir);
    ASSERT_TRUE(plat::checkDataDirectory());
    // This process took the lock during the check, so the child cannot get it.
    EXPECT_FALSE(OtherCopy(dir).holdsLock());
    EXPECT_TRUE(plat::checkDataDirectory()) << "checking again keeps the lock it holds";

    plat::setDataDirectoryOverride(plat::joinPath(dir, "elsewhere"));
    // The override is switched without another check, and the child can now lock dir, so changing
    // the override alone releases the old folder's lock.
    EXPECT_TRUE(OtherCopy(dir).holdsLock()) << "a process lets go of the folder it no longer uses";
}

// Two copies on one folder used to overwrite each other's saves (a life lost in one came back
// when the other closed last).
TEST_F(PathsTest, ASecondCopySaysSoOnceAndSavesNothingWhileTheFirstRuns) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "the first copy's record"));
    OtherCopy first(dir);
    ASSERT_TRUE(first.holdsLock());
    plat::setDataDirectoryOverride(dir);
    plat::LogCapture log;
    // The child holds the lock, so the check fails with one line naming the folder.
    EXPECT_FALSE(plat::checkDataDirectory());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Another copy of the game is using the data folder " + dir));
    EXPECT_TRUE(log.contains("runs without saving"));

    // While the lock is held elsewhere, writes and moveFileAside are refused, the first copy's
    // record stays intact, and no line beyond the first is logged.
    EXPECT_FALSE(plat::writeFileAtomically(file, "the second copy's record"));
    EXPECT_FALSE(plat::writeFileAtomically(plat::joinPath(dir, "Preferences/standard-defaults.json"), "{}"));
    EXPECT_FALSE(plat::moveFileAside(file));
    EXPECT_FALSE(plat::checkDataDirectory());
    EXPECT_EQ(log.lines().size(), 1u) << "said once";
    EXPECT_EQ(plat::readFile(file), "the first copy's record");
    EXPECT_EQ(strayFiles({"current_player.file"}), std::vector<std::string>{});

    // Once the lock is released, a new check takes it and saving resumes.
    first.die();  // the lock goes with the process, however it ends
    EXPECT_TRUE(plat::checkDataDirectory());
    EXPECT_TRUE(plat::writeFileAtomically(file, "the second copy's record"));
    EXPECT_EQ(plat::readFile(file), "the second copy's record");
}

TEST_F(PathsTest, MissingFileReadsAsNothingWithoutALogLine) {
    plat::LogCapture log;
    // A missing file is an ordinary case: nullopt and no log line.
    EXPECT_EQ(plat::readFile(file), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PathsTest, MovingAsideKeepsEveryDamagedCopy) {
    ASSERT_TRUE(plat::writeFileAtomically(file, "one"));
    // Each call renames the file to a new ".damaged-" name, so a second damaged copy does not
    // replace the first.
    auto first = plat::moveFileAside(file);
    ASSERT_TRUE(plat::writeFileAtomically(file, "two"));
    auto second = plat::moveFileAside(file);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_NE(first->find("current_player.file.damaged-"), std::string::npos);
    EXPECT_EQ(plat::readFile(*first), "one");
    EXPECT_EQ(plat::readFile(*second), "two");
    EXPECT_FALSE(plat::fileExists(file));
}

TEST(PlainFileName, RefusesFoldersAndTraversal) {
    EXPECT_TRUE(plat::isPlainFileName("packs.file"));
    // Refused: empty names, "." and "..", any separator, and absolute paths.
    for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd"}) EXPECT_FALSE(plat::isPlainFileName(bad)) << bad;
}

TEST(Log, FormatsPlaceholdersAndCapturesLines) {
    // Placeholders fill in order. With no argument, "{}" stays as written; extra arguments are
    // dropped.
    EXPECT_EQ(plat::format("{} of {} lives", 3, 5), "3 of 5 lives");
    EXPECT_EQ(plat::format("no args {}"), "no args {}");
    EXPECT_EQ(plat::format("extra {}", 1, 2), "extra 1");
    plat::LogCapture log;
    plat::logWarning("level {} failed", 12);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, plat::LogLevel::Warning);
    // The captured text holds only the formatted message, without a level prefix.
    EXPECT_EQ(log.lines()[0].text, "level 12 failed");
}

TEST(Log, DebugLinesReachTheConsoleOnlyInDeveloperBuilds) {
    ::testing::internal::CaptureStderr();
    plat::logDebug("a line for developers");
    plat::logInfo("a line for everyone");
    const std::string printed = ::testing::internal::GetCapturedStderr();
#ifdef NDEBUG
    EXPECT_EQ(printed.find("a line for developers"), std::string::npos) << printed;
#else
    EXPECT_NE(printed.find("DEBUG: a line for developers"), std::string::npos) << printed;
#endif
    EXPECT_NE(printed.find("INFO: a line for everyone"), std::string::npos) << printed;
}

} // namespace
