/*
 * Keeps secret values keyed by service and account in one JSON file, read lazily on the first get,
 * set or remove and cached in items_ until reset. A file of a newer format version is left
 * untouched and blocks saving; a damaged one is moved aside and its readable items are written
 * back. Each change is saved as a complete new file first and taken into memory only if that write
 * succeeds.
 */
#include "platform/SecureStore.h"

#include <sys/stat.h>

#include <vector>

#include "platform/Base64.h"
#include "platform/DataFile.h"
#include "TaggedJson.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace plat {

namespace {

constexpr char kFormat[] = "zelvane-secure-items";
constexpr int kVersion = 1;

DataFile storeFile() { return DataFile("Keychain/items.json", "The secure item store"); }

// An item store readable by others is made owner-only again before it is trusted further.
void tightenPermissions(const std::string& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return;
    // The mask 077 keeps the group and other bits: mode 0644 leaves 044, so the file is set to
    // 0600, while 0600 leaves 0 and nothing changes. A failed stat skips the check.
    if ((info.st_mode & 077) == 0) return;
    if (::chmod(path.c_str(), 0600) == 0) {
        logWarning("The secure item file {} was readable by others; it is owner-only again", path);
    } else {
        logError("The secure item file {} is readable by others and cannot be made owner-only", path);
    }
}

} // namespace

SecureStore& SecureStore::shared() {
    // Allocated once and never deleted, so the returned reference stays valid for the whole
    // process.
    static auto* store = new SecureStore();
    return *store;
}

void SecureStore::reset() {
    // Only marks the cache stale; the next get, set or remove reads the file again.
    loaded_ = false;
    items_.clear();
}

void SecureStore::load() {
    if (loaded_) return;
    loaded_ = true;
    items_.clear();
    const DataFile file = storeFile();
    const std::string path = file.path();
    // None yet, or kept: one this run could not read (said by the read) stays unread and is not
    // written over however well it reads later; no item is saved in this run.
    const auto text = file.read();
    if (!text) return;
    tightenPermissions(path);

    std::map<std::pair<std::string, std::string>, std::string> items;
    bool damaged = false;
    auto root = detail::parseJson(*text);
    const detail::ParsedJson* list = root ? detail::member(*root, "items") : nullptr;
    // Tested before the plain format check, so a newer file is kept rather than counted as damaged
    // and moved aside.
    if (root && detail::hasNewerFormat(*root, kFormat, kVersion)) {
        file.keep();
        logError("The secure item file {} comes from a newer version of the program; it stays as it is, unused, and "
                 "no item is saved",
                 path);
        return;
    }
    if (!root || !detail::hasFormat(*root, kFormat, kVersion) || !list || !list->is_array()) {
        damaged = true;
    } else {
        // A bad entry is skipped and marks the file damaged, but the loop goes on so every
        // readable item survives; a repeated service and account pair keeps the last one read.
        for (const auto& item : *list) {
            const detail::ParsedJson* service = detail::member(item, "service");
            const detail::ParsedJson* account = detail::member(item, "account");
            const detail::ParsedJson* data = detail::member(item, "data");
            if (!service || !service->is_string() || !account || !account->is_string() || !data || !data->is_string()) {
                damaged = true;
                continue;
            }
            auto bytes = base64Decode(data->get<std::string>());
            if (!bytes) {
                damaged = true;
                continue;
            }
            items[{service->get<std::string>(), account->get<std::string>()}] = std::string(bytes->begin(), bytes->end());
        }
    }
    items_ = std::move(items);
    if (!damaged) return;
    // The readable items are saved back at once, so the next launch finds them too. A file that
    // cannot be moved aside is never written over.
    auto aside = file.moveAside();
    logError("The secure item file {} is damaged; kept {} readable items; the file was moved to {}", path,
             items_.size(), aside.value_or("(could not move it; no item is saved)"));
    if (!aside) {
        file.keep();
        return;
    }
    // Nothing is written when no item was readable; the damaged file is already out of the way.
    if (!items_.empty()) save(items_);
}

// Writes the whole given map, not the cache; std::map orders entries by service, then account, so
// equal contents give equal files.
bool SecureStore::save(const std::map<std::pair<std::string, std::string>, std::string>& items) {
    const DataFile file = storeFile();
    if (file.isKept()) return false;
    detail::OrderedJson list = detail::OrderedJson::array();
    for (const auto& [key, value] : items) {
        detail::OrderedJson item = detail::OrderedJson::object();
        item["service"] = key.first;
        item["account"] = key.second;
        item["data"] = base64Encode(std::vector<std::uint8_t>(value.begin(), value.end()));
        list.push_back(std::move(item));
    }
    detail::OrderedJson root = detail::OrderedJson::object();
    root["format"] = kFormat;
    root["version"] = kVersion;
    root["items"] = std::move(list);
    return file.write(detail::dumpJson(root, true) + "\n");
}

std::optional<std::string> SecureStore::get(const std::string& service, const std::string& account) {
    load();
    auto it = items_.find({service, account});
    if (it == items_.end()) return std::nullopt;
    return it->second;
}

bool SecureStore::set(const std::string& service, const std::string& account, const std::string& value) {
    load();
    // The change goes to a copy that items_ takes only after save succeeds, so a kept file or
    // failed write leaves memory unchanged and returns false.
    auto updated = items_;
    updated[{service, account}] = value;
    if (!save(updated)) return false;
    items_ = std::move(updated);
    return true;
}

bool SecureStore::remove(const std::string& service, const std::string& account) {
    load();
    auto updated = items_;
    // A pair that is not stored returns false without any write.
    if (updated.erase({service, account}) == 0) return false;
    if (!save(updated)) return false;
    items_ = std::move(updated);
    return true;
}

} // namespace plat
