/*
 * Checks the process-wide secure store, which keeps secret items keyed by service and account in
 * Keychain/items.json under the sandbox's data folder. Each test first builds a TestSandbox, which
 * gives it a fresh data folder. Calling reset() on the shared store stands in for a new launch, so
 * every read after it must come from the file. The tests cover replacement and removal, owner-only
 * permissions, a failed write, and damaged, newer-version and unreadable files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/SecureStore.h"
#include "platform/TestSandbox.h"

namespace {

TEST(SecureStore, ItemsPersistPerServiceAndAccountInAnOwnerOnlyFile) {
    plat::TestSandbox sandbox;
    auto& store = plat::SecureStore::shared();
    // Before any set, a missing item reads as nullopt rather than as an empty string.
    EXPECT_EQ(store.get(plat::kSecureStoreService, "guid_staging"), std::nullopt);
    ASSERT_TRUE(store.set(plat::kSecureStoreService, "guid_staging", "A-B-C"));
    ASSERT_TRUE(store.set(plat::kSecureStoreService, "guid", "D-E-F"));
    // A second set for the same service and account replaces the first, so the reload must see
    // G-H-I, not D-E-F.
    ASSERT_TRUE(store.set(plat::kSecureStoreService, "guid", "G-H-I"));  // replaces

    // Without this reset the gets below would only prove what is held in memory, not what reached
    // the file.
    store.reset();  // a new launch
    EXPECT_EQ(store.get(plat::kSecureStoreService, "guid_staging"), "A-B-C");
    EXPECT_EQ(store.get(plat::kSecureStoreService, "guid"), "G-H-I");
    // The same account under another service is a separate item.
    EXPECT_EQ(store.get("otherService", "guid"), std::nullopt);

    EXPECT_TRUE(store.remove(plat::kSecureStoreService, "guid"));
    // remove reports whether an item was there, so a second removal of the same item returns
    // false.
    EXPECT_FALSE(store.remove(plat::kSecureStoreService, "guid"));
    store.reset();
    // Reloading after the removal proves that the removal was written to the file too.
    EXPECT_EQ(store.get(plat::kSecureStoreService, "guid"), std::nullopt);

    const std::string path = sandbox.dataDirectory() + "/Keychain/items.json";
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masking with 0777 keeps only the permission bits: the file must be owner read/write (0600),
    // and its folder owner-only (0700).
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((sandbox.dataDirectory() + "/Keychain").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SecureStore, FailedWriteStoresNothingAndDamagedFileIsKeptAside) {
    plat::TestSandbox sandbox;
    auto& store = plat::SecureStore::shared();
    ASSERT_TRUE(store.set(plat::kSecureStoreService, "guid", "kept"));
    {
        plat::LogCapture log;
        // The injector returns true only at the Rename step, which makes this set fail there. It
        // is cleared right after, so later writes in the test go through.
        plat::setWriteFaultInjector([](plat::WriteStep step, const std::string&) { return step == plat::WriteStep::Rename; });
        EXPECT_FALSE(store.set(plat::kSecureStoreService, "guid", "lost"));
        plat::setWriteFaultInjector(nullptr);
        EXPECT_FALSE(log.contains("lost"));  // values never reach the log
    }
    // The failed set leaves the earlier value in place.
    EXPECT_EQ(store.get(plat::kSecureStoreService, "guid"), "kept");

    const std::string path = sandbox.dataDirectory() + "/Keychain/items.json";
    // The text is not JSON, so the next load must treat the file as damaged.
    ASSERT_TRUE(plat::writeFileAtomically(path, "{not json"));
    store.reset();
    plat::LogCapture log;
    EXPECT_EQ(store.get(plat::kSecureStoreService, "guid"), std::nullopt);
    EXPECT_TRUE(log.contains("damaged"));
    // The damaged file no longer stands at its path; it was moved aside, not left for the store to
    // reread.
    EXPECT_FALSE(plat::fileExists(path));
}

TEST(SecureStore, ReadableItemsOfADamagedFileSurviveTheNextLaunch) {
    plat::TestSandbox sandbox;
    auto& store = plat::SecureStore::shared();
    ASSERT_TRUE(store.set(plat::kSecureStoreService, "guid", "kept"));
    const std::string path = sandbox.dataDirectory() + "/Keychain/items.json";
    auto text = plat::readFile(path);
    ASSERT_TRUE(text);
    std::string broken = *text;
    // Inserts, just after the first '[', an item whose account is a number. The one malformed item
    // must not cost the readable "guid" item.
    broken.insert(broken.find('[') + 1, R"({"service": "s", "account": 7},)");
    ASSERT_TRUE(plat::writeFileAtomically(path, broken));

    // The first launch salvages the readable item. The second checks that whatever the first left
    // on disk still holds it.
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE(launch);
        store.reset();
        EXPECT_EQ(store.get(plat::kSecureStoreService, "guid"), "kept");
    }
}

TEST(SecureStore, FileFromANewerVersionStaysInPlaceAndIsNeverWrittenOver) {
    plat::TestSandbox sandbox;
    auto& store = plat::SecureStore::shared();
    ASSERT_TRUE(store.set(plat::kSecureStoreService, "guid", "old"));
    const std::string path = sandbox.dataDirectory() + "/Keychain/items.json";
    // Version 2 is newer than the store reads, so the file must be left alone.
    const std::string newer = R"({"format": "zelvane-secure-items", "version": 2, "items": []})";
    ASSERT_TRUE(plat::writeFileAtomically(path, newer));

    store.reset();
    plat::LogCapture log;
    EXPECT_EQ(store.get(plat::kSecureStoreService, "guid"), std::nullopt);
    EXPECT_TRUE(log.contains("newer version"));
    // The store refuses to write rather than replace the newer file, which stays byte-for-byte the
    // same.
    EXPECT_FALSE(store.set(plat::kSecureStoreService, "guid", "new"));
    EXPECT_EQ(plat::readFile(path), newer);
}

TEST(SecureStore, AFileThatCannotBeReadIsNeverWrittenOver) {
    plat::TestSandbox sandbox;
    auto& store = plat::SecureStore::shared();
    ASSERT_TRUE(store.set(plat::kSecureStoreService, "guid", "old"));
    const std::string path = sandbox.dataDirectory() + "/Keychain/items.json";
    // Larger than a file may be (sparse: no disk is used).
    const auto unreadableSize = static_cast<std::uintmax_t>(plat::kMaxReadBytes) + 1;
    // resize_file grows the file sparsely to one byte past kMaxReadBytes.
    std::filesystem::resize_file(path, unreadableSize);

    store.reset();
    plat::LogCapture log;
    EXPECT_EQ(store.get(plat::kSecureStoreService, "guid"), std::nullopt);
    // A set for a different account is also refused, and the unchanged size shows that nothing
    // replaced the file.
    EXPECT_FALSE(store.set(plat::kSecureStoreService, "other", "new"));
    EXPECT_EQ(std::filesystem::file_size(path), unreadableSize);
}

} // namespace
