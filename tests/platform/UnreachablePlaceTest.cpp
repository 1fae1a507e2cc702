// A file of the data folder that a run could not reach when it read it (a file where its folder
// belongs, its folder without permission, the data folder itself a file) is not "no file yet": it
// may be there, and comes back when the player mends the place. The run keeps its hands off it
// until the next start, also once the place is mended while it runs, before or after its first
// save, and says so in one log line.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "UnreadableFiles.h"
#include "platform/AppInfo.h"
#include "platform/DataFile.h"
#include "platform/KeyedArchive.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SecureStore.h"
#include "platform/TestSandbox.h"
#include "platform/UserDefaults.h"

namespace zeltest {
namespace {

namespace fs = std::filesystem;

struct Note : plat::Archivable {
    std::string text;
    std::string archiveClassName() const override { return "UnreachableNote"; }
    void encodeWithCoder(plat::Coder& coder) const override { coder.encodeString("text", text); }
    static std::shared_ptr<plat::Archivable> decode(plat::Decoder& decoder) {
        auto note = std::make_shared<Note>();
        note->text = decoder.decodeString("text").value_or("");
        return note;
    }
};

// One of the data folder's stores: where its file lies, how a run starts on it (reads it) and
// how the run saves a change.
struct Store {
    const char* name;
    std::string relativePath;
    std::function<void()> write;  // the record a player had, written before the run
    std::function<void()> start;
    std::function<void(int change)> save;
};

std::vector<Store> stores() {
    return {
        {"the player archive", "Documents/note.file",
         [] {
             Note note;
             note.text = "progress 2";
             ASSERT_TRUE(plat::KeyedArchiver::archiveRootObject(note, "note.file"));
         },
         [] { (void)plat::KeyedArchiver::unarchiveObjectWithFile("note.file"); },
         [](int change) {
             Note note;
             note.text = "a new player " + std::to_string(change);
             plat::KeyedArchiver::archiveRootObject(note, "note.file");
         }},
        {"the user defaults", "Preferences/standard-defaults.json",
         [] {
             plat::UserDefaults::standard().setInteger(7, "music");
             ASSERT_TRUE(plat::UserDefaults::standard().synchronize());
         },
         [] {
             plat::UserDefaults::resetAll();
             (void)plat::UserDefaults::standard().integerForKey("music");
         },
         [](int change) {
             plat::UserDefaults::standard().setInteger(change, "music");
             plat::UserDefaults::standard().synchronize();
         }},
        {"the secure items", "Keychain/items.json",
         [] {
             plat::SecureStore::shared().reset();
             ASSERT_TRUE(plat::SecureStore::shared().set("servers", "player", "secret"));
         },
         [] {
             plat::SecureStore::shared().reset();
             (void)plat::SecureStore::shared().get("servers", "player");
         },
         [](int change) { plat::SecureStore::shared().set("servers", "player", "new " + std::to_string(change)); }},
        {"a service's file", "service.json",
         [] { ASSERT_TRUE(plat::DataFile("service.json", "a service").write("{\"kept\": 1}")); },
         [] { (void)plat::DataFile("service.json", "a service").read(); },
         [](int change) { plat::DataFile("service.json", "a service").write(std::to_string(change)); }},
        {"the vendor identifier", "vendor-identifier", [] { (void)plat::vendorIdentifier(); },
         [] { (void)plat::vendorIdentifier(); }, [](int) { (void)plat::vendorIdentifier(); }},
    };
}

// A way the place of a file is spoiled, and mended as the player would mend it.
struct Spoil {
    const char* name;
    // The place spoiled for the file at `relative` in the data folder `data`.
    std::function<void(const fs::path& data, const fs::path& relative)> spoil;
    std::function<void(const fs::path& data, const fs::path& relative)> mend;
};

// The folder the file's place hangs on: its own folder, or the data folder for its own files.
fs::path placeOf(const fs::path& data, const fs::path& relative) {
    return relative.has_parent_path() ? data / *relative.begin() : data;
}

fs::path asideOf(const fs::path& place) { return place.string() + ".player-moved-it"; }

std::vector<Spoil> spoils() {
    const auto fileInPlace = [](const fs::path& place) {
        fs::rename(place, asideOf(place));
        std::ofstream(place) << "not a folder";
    };
    const auto folderBack = [](const fs::path& place) {
        fs::remove(place);
        fs::rename(asideOf(place), place);
    };
    std::vector<Spoil> all = {
        {"a file where its folder belongs",
         [=](const fs::path& data, const fs::path& relative) { fileInPlace(placeOf(data, relative)); },
         [=](const fs::path& data, const fs::path& relative) { folderBack(placeOf(data, relative)); }},
        {"the data folder a file", [=](const fs::path& data, const fs::path&) { fileInPlace(data); },
         [=](const fs::path& data, const fs::path&) { folderBack(data); }},
    };
    // Root reaches a folder without permission all the same.
    if (::geteuid() != 0) {
        all.push_back({"its folder without permission",
                       [](const fs::path& data, const fs::path& relative) {
                           ::chmod(placeOf(data, relative).c_str(), 0);
                       },
                       [](const fs::path& data, const fs::path& relative) {
                           ::chmod(placeOf(data, relative).c_str(), 0700);
                       }});
    }
    return all;
}

std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(UnreachablePlaceTest, AFileTheRunCouldNotReachIsNeverWrittenOverOnceThePlaceIsMended) {
    plat::TestSandbox sandbox;
    plat::KeyedArchiver::registerClass("UnreachableNote", &Note::decode);
    for (const Store& store : stores()) {
        for (const Spoil& spoil : spoils()) {
            for (const bool mendedBeforeTheFirstSave : {true, false}) {
                SCOPED_TRACE(std::string(store.name) + ", " + spoil.name +
                             (mendedBeforeTheFirstSave ? ", mended before the first save" : ", mended after it"));
                // A data folder of its own: what a run keeps, it keeps for the process.
                DataFolderOfItsOwn folder(sandbox);
                const fs::path data = plat::dataDirectory();
                const fs::path file = data / store.relativePath;
                store.write();
                const std::string record = contentsOf(file);
                ASSERT_FALSE(record.empty()) << "the player's record";

                spoil.spoil(data, store.relativePath);
                plat::LogCapture log;
                store.start();
                if (!mendedBeforeTheFirstSave) store.save(1);
                spoil.mend(data, store.relativePath);
                store.save(2);
                store.save(3);

                EXPECT_EQ(contentsOf(file), record) << "the mended record is the player's, not this run's";
                EXPECT_GE(linesNaming(log, file.string()), 1) << "said in the log";
                EXPECT_LE(linesNaming(log, file.string()), 1) << "said once";
                plat::UserDefaults::resetAll();
                plat::SecureStore::shared().reset();
            }
        }
    }
}

TEST(UnreachablePlaceTest, OnlyNoSuchFileIsAFreshStart) {
    plat::TestSandbox sandbox;
    for (const Store& store : stores()) {
        SCOPED_TRACE(store.name);
        DataFolderOfItsOwn folder(sandbox);
        const fs::path file = fs::path(plat::dataDirectory()) / store.relativePath;
        // A fresh data folder: neither the file nor its folder is there.
        plat::LogCapture log;
        store.start();
        store.save(1);
        EXPECT_TRUE(fs::exists(file)) << "a missing file is made";
        EXPECT_EQ(linesNaming(log, file.string()), 0) << "no file yet is no error";
        plat::UserDefaults::resetAll();
        plat::SecureStore::shared().reset();
    }
}

}  // namespace
}  // namespace zeltest
