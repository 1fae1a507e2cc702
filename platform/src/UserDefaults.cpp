/*
 * Keeps named key-value stores of Values, one object per name held for the process, each backed by
 * a tagged JSON file under the preferences folder unless its name is refused. A store loads its
 * file lazily on first access, records changes in memory, marks itself dirty, and writes the whole
 * set back on synchronize or at process exit. Newer-version files are left untouched and block
 * saving; damaged ones are moved aside and their readable keys written back at once.
 */
#include "platform/UserDefaults.h"

#include <cctype>
#include <cstdlib>

#include "TaggedJson.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace plat {

namespace {

constexpr char kFormat[] = "zelvane-user-defaults";
constexpr int kVersion = 1;
constexpr char kStandardName[] = "";
constexpr char kPreferencesFolder[] = "Preferences";

bool isSafeSuiteName(const std::string& name) {
    // Only letters, digits, '.', '-' and '_' are allowed, with no leading dot, so a name cannot
    // add a folder level or be "." or "..": "game.v2" passes, "a/b" and ".x" do not.
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (char c : name) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_')) return false;
    }
    return true;
}

std::string storeFileName(const std::string& name) {
    // The empty name is the standard store: "" gives standard-defaults.json, "audio" gives
    // suite.audio.json.
    return name.empty() ? "standard-defaults.json" : "suite." + name + ".json";
}

struct Stores {
    std::map<std::string, std::unique_ptr<UserDefaults>> byName;
};

Stores& stores() {
    // Never destroyed: the exit handler writes them after static destructors may have run.
    static auto* s = [] {
        // Registered on the first use of any store, so every store made afterwards is written at
        // exit.
        std::atexit([] { UserDefaults::synchronizeAll(); });
        return new Stores();
    }();
    return *s;
}

} // namespace

UserDefaults::UserDefaults(std::string name, bool persistent) : name_(std::move(name)), persistent_(persistent) {}

UserDefaults& UserDefaults::standard() {
    auto& all = stores().byName;
    auto it = all.find(kStandardName);
    if (it == all.end()) {
        // The standard store always persists; its empty name never goes through the suite name
        // check.
        it = all.emplace(kStandardName, std::unique_ptr<UserDefaults>(new UserDefaults(kStandardName, true))).first;
    }
    return *it->second;
}

UserDefaults& UserDefaults::suite(const std::string& name) {
    if (name.empty()) return standard();
    auto& all = stores().byName;
    auto it = all.find(name);
    if (it == all.end()) {
        const bool safe = isSafeSuiteName(name);
        if (!safe) logError("Refusing the user-defaults suite name \"{}\": it is kept in memory only", name);
        // A refused name still gets a working store, but with no file, so its values last only
        // this run and synchronize reports false once it changes.
        it = all.emplace(name, std::unique_ptr<UserDefaults>(new UserDefaults(name, safe))).first;
    }
    return *it->second;
}

void UserDefaults::resetAll() {
    // The objects stay, so references handed out remain valid; each store reads its file again on
    // next access.
    for (auto& [name, store] : stores().byName) {
        store->loaded_ = false;
        store->values_.clear();
        store->dirty_ = false;
        store->damagedAtLoad_ = false;
    }
}

void UserDefaults::synchronizeAll() {
    for (auto& [name, store] : stores().byName) store->synchronize();
}

std::string UserDefaults::filePath() const {
    const auto stored = file();
    return stored ? stored->path() : std::string();
}

bool UserDefaults::isKept() const {
    load();
    const auto stored = file();
    return stored && stored->isKept();
}

bool UserDefaults::wasDamagedAtLoad() const {
    load();
    return damagedAtLoad_;
}

std::optional<DataFile> UserDefaults::file() const {
    if (!persistent_) return std::nullopt;
    return DataFile(joinPath(kPreferencesFolder, storeFileName(name_)), "User defaults");
}

void UserDefaults::load() const {
    if (loaded_) return;
    // Set first, so a failed load is not retried until resetAll.
    loaded_ = true;
    values_.clear();
    const auto stored = file();
    if (!stored) return;
    const std::string path = stored->path();
    // None yet, or kept: one this run could not read (said by the read) stays unread and is not
    // written over however well it reads later, and settings changed in this run are not saved.
    const auto text = stored->read();
    if (!text) return;

    std::string problem;
    auto root = detail::parseJson(*text);
    const detail::ParsedJson* values = root ? detail::member(*root, "values") : nullptr;
    if (root && detail::hasNewerFormat(*root, kFormat, kVersion)) {
        stored->keep();
        logError("User defaults {} come from a newer version of the program; they stay as they are, unused, and "
                 "settings changed now are not saved",
                 path);
        return;
    }
    if (!root) {
        problem = "it is not JSON";
    } else if (!detail::hasFormat(*root, kFormat, kVersion) || !values || !values->is_object()) {
        problem = "it is not a user-defaults file of this version";
    } else {
        for (auto it = values->begin(); it != values->end(); ++it) {
            Value value;
            std::string error;
            // A key with a bad value is dropped while the rest are kept; problem records only the
            // first failure, for the log.
            if (detail::fromTagged(it.value(), value, error)) {
                values_[it.key()] = std::move(value);
            } else if (problem.empty()) {
                problem = "key \"" + it.key() + "\" holds " + error;
            }
        }
    }
    if (problem.empty()) return;
    damagedAtLoad_ = true;
    // Keep the file for inspection and go on with whatever could be read, saved back at once so the
    // next launch finds it too. A file that cannot be moved aside is never written over.
    auto aside = stored->moveAside();
    logError("User defaults {} are damaged ({}); kept {} readable keys; the file was moved to {}", path, problem,
             values_.size(), aside.value_or("(could not move it; settings changed now are not saved)"));
    if (!aside) {
        stored->keep();
        return;
    }
    // With no readable key nothing is written; the damaged file is already moved aside.
    if (values_.empty()) return;
    dirty_ = true;
    writeValues();
}

void UserDefaults::put(const std::string& key, Value value) {
    load();
    if (value.isNull()) {
        // Setting null removes the key, and only an actual removal marks the store dirty.
        if (values_.erase(key) > 0) dirty_ = true;
        return;
    }
    auto it = values_.find(key);
    // An equal value leaves the store clean, so repeated sets cause no write.
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    auto v = objectForKey(key);
    return v ? v->asBool(false) : false;
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    auto v = objectForKey(key);
    return v ? v->asInteger(0) : 0;
}

float UserDefaults::floatForKey(const std::string& key) const { return static_cast<float>(doubleForKey(key)); }

double UserDefaults::doubleForKey(const std::string& key) const {
    auto v = objectForKey(key);
    return v ? v->asDouble(0.0) : 0.0;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    auto v = objectForKey(key);
    // Numbers are accepted and turned into text by asString; other types give nullopt.
    if (!v || !(v->isString() || v->isNumber())) return std::nullopt;
    return v->asString();
}

std::optional<Value> UserDefaults::objectForKey(const std::string& key) const {
    load();
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void UserDefaults::setBool(bool value, const std::string& key) { put(key, Value(value)); }
void UserDefaults::setInteger(std::int64_t value, const std::string& key) { put(key, Value(static_cast<long long>(value))); }
void UserDefaults::setFloat(float value, const std::string& key) { put(key, Value(value)); }
void UserDefaults::setDouble(double value, const std::string& key) { put(key, Value(value)); }
void UserDefaults::setString(const std::string& value, const std::string& key) { put(key, Value(value)); }
void UserDefaults::setObject(const Value& value, const std::string& key) { put(key, value); }
void UserDefaults::removeObjectForKey(const std::string& key) { put(key, Value()); }

bool UserDefaults::synchronize() {
    if (!dirty_) return true;
    // A dirty store without a file cannot be saved and reports false; a clean one reports true
    // even then.
    if (!persistent_) return false;
    return writeValues();
}

bool UserDefaults::writeValues() const {
    const auto stored = file();
    if (!stored || stored->isKept()) return false;
    detail::OrderedJson values = detail::OrderedJson::object();
    // Each key occurs once in values_, which makes appendNewMember's unchecked append correct.
    for (const auto& [key, value] : values_) detail::appendNewMember(values, key, detail::toTagged(value));
    detail::OrderedJson root = detail::OrderedJson::object();
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["values"] = std::move(values);
    if (!stored->write(detail::dumpJson(root, true) + "\n")) return false;
    // Cleared only after a successful write, so a failed write is tried again on the next
    // synchronize.
    dirty_ = false;
    return true;
}

} // namespace plat
