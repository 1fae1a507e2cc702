#pragma once
// Generic-password items by service and account, standing in for the keychain.
// Kept in one owner-only file (0600, in an owner-only folder) in the data folder; values are
// never logged. A damaged file is moved aside and its readable items are written back at once; a
// file from a newer version of the program, or one that this run could not read (unreachable, no
// permission, an I/O error), is kept as DataFile keeps it: it stays in place, unused, and is never
// written over by the run, also once it reads well again.
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace plat {

inline constexpr char kSecureStoreService[] = "quietpelican";

class SecureStore {
public:
    static SecureStore& shared();

    std::optional<std::string> get(const std::string& service, const std::string& account);
    // Adds or replaces the item and writes the file; false when the file could not be written
    // (the item is then not stored).
    bool set(const std::string& service, const std::string& account, const std::string& value);
    // Removes the item; true when it existed and the file was written.
    bool remove(const std::string& service, const std::string& account);

    // Forgets the in-memory copy so the next call reads the current data folder (tests). A file
    // kept in this run stays kept.
    void reset();

    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

private:
    SecureStore() = default;
    void load();
    bool save(const std::map<std::pair<std::string, std::string>, std::string>& items);

    bool loaded_ = false;
    std::map<std::pair<std::string, std::string>, std::string> items_;
};

} // namespace plat
