#pragma once
// Key-value settings stores, one JSON file each in the data folder:
// the standard store and named suites (the widget's app-group suite is one).
// Values keep their type (bool, integer, double, text, date, list, map, bytes); an absent key
// is distinct from any stored value. Changes stay in memory until synchronize() (or the end of
// the process) writes the file atomically.
// A damaged file is moved aside and its readable keys are written back at once. A file from a newer
// version of the program, or one that this run could not read (unreachable, an I/O error, larger
// than a file may be), is kept as DataFile keeps it: it stays in place and is never written over
// by the run, also once it reads well again; that store then lives in memory.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/DataFile.h"
#include "platform/Value.h"

namespace plat {

inline constexpr char kWidgetSuiteName[] = "group.velmorcade.zelvane.TodayExtensionSharingDefaults";

class UserDefaults {
public:
    static UserDefaults& standard();
    // A named store, separate from the standard one. Names may hold letters, digits, '.', '-'
    // and '_' only; any other name is refused with a log line and gets an in-memory store.
    static UserDefaults& suite(const std::string& name);
    // Forgets every store's in-memory state without writing, so the next access reads the
    // files of the current data folder again (tests, data-folder switches). A file kept in this
    // run stays kept.
    static void resetAll();
    // Writes every store that has unsaved changes.
    static void synchronizeAll();

    // Absent, or present with a value that has no such reading: false / 0 / 0.0.
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    float floatForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    // Text, or a number's decimal text; nullopt when absent or of another type.
    std::optional<std::string> stringForKey(const std::string& key) const;
    // The stored value; nullopt when absent.
    std::optional<Value> objectForKey(const std::string& key) const;

    void setBool(bool value, const std::string& key);
    void setInteger(std::int64_t value, const std::string& key);
    void setFloat(float value, const std::string& key);
    void setDouble(double value, const std::string& key);
    void setString(const std::string& value, const std::string& key);
    // Storing a null Value removes the key.
    void setObject(const Value& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Writes the file if anything changed since the last write; false when writing failed
    // (the changes stay in memory and the previous file stays in place).
    bool synchronize();

    // Whether this run could not read the store's file and keeps it (see DataFile): the store then
    // holds only what the run set, and a key absent here says nothing of what the file holds.
    bool isKept() const;
    // Whether the store's file was damaged when this run read it: moved aside, with the keys
    // that could not be read lost (an absent key may have been stored there).
    bool wasDamagedAtLoad() const;

    // Where the store lives (empty for a refused suite name).
    std::string filePath() const;

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    explicit UserDefaults(std::string name, bool persistent);
    void load() const;
    void put(const std::string& key, Value value);
    bool writeValues() const;
    // The store's file; nullopt for a store kept in memory only.
    std::optional<DataFile> file() const;

    std::string name_;
    bool persistent_;
    mutable bool loaded_ = false;
    mutable std::map<std::string, Value> values_;
    mutable bool dirty_ = false;
    mutable bool damagedAtLoad_ = false;
};

} // namespace plat
