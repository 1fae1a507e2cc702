#include "platform/NotificationCenter.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {

// Observers by name, each name's in the order they were added, so by rising id (ids are never
// reused). A post walks only its name's list: the map's scroll step reaches a few hundred
// observers every frame. Handlers are shared so a post can keep one alive while its observer is
// removed (even from inside the handler).
struct ObserverToken::Registry {
    struct Observer {
        std::uint64_t id;
        std::shared_ptr<NotificationCenter::Handler> handler;
    };
    using Observers = std::vector<Observer>;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    // A name's list stays once made (there are a dozen names), so a post may hold on to it while
    // its handlers add and remove observers.
    std::unordered_map<std::string, Observers, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::uint64_t, Observers*> listOf;
    std::uint64_t nextId = 1;
    // Counts additions and removals: a post finds its place again only after one.
    std::uint64_t changes = 0;

    static Observers::iterator firstAfter(Observers& list, std::uint64_t id) {
        return std::upper_bound(list.begin(), list.end(), id,
                                [](std::uint64_t wanted, const Observer& o) { return wanted < o.id; });
    }
    bool contains(std::uint64_t id) const { return listOf.count(id) != 0; }
    void add(const std::string& name, std::uint64_t id, NotificationCenter::Handler handler) {
        Observers& list = byName[name];
        list.push_back({id, std::make_shared<NotificationCenter::Handler>(std::move(handler))});
        listOf.emplace(id, &list);
        ++changes;
    }
    // The handler dies after the lists are consistent: its captures may hold other tokens.
    void remove(std::uint64_t id) {
        const auto found = listOf.find(id);
        if (found == listOf.end()) return;
        Observers& list = *found->second;
        listOf.erase(found);
        const auto it = firstAfter(list, id - 1);
        const std::shared_ptr<NotificationCenter::Handler> handler = std::move(it->handler);
        list.erase(it);
        ++changes;
    }
};

ObserverToken::ObserverToken(ObserverToken&& other) noexcept
    : registry_(std::move(other.registry_)), id_(other.id_) {
    other.registry_.reset();
    other.id_ = 0;
}

ObserverToken& ObserverToken::operator=(ObserverToken&& other) noexcept {
    if (this != &other) {
        reset();
        registry_ = std::move(other.registry_);
        id_ = other.id_;
        other.registry_.reset();
        other.id_ = 0;
    }
    return *this;
}

ObserverToken::~ObserverToken() { reset(); }

void ObserverToken::reset() {
    // Cleared first: the removed handler may own this token.
    const auto registry = std::exchange(registry_, {}).lock();
    const std::uint64_t id = std::exchange(id_, 0);
    if (registry) registry->remove(id);
}

bool ObserverToken::isActive() const {
    auto registry = registry_.lock();
    return registry && registry->contains(id_);
}

NotificationCenter::NotificationCenter() : registry_(std::make_shared<ObserverToken::Registry>()) {}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter& NotificationCenter::defaultCenter() {
    // Never destroyed: tokens held by other never-destroyed objects may outlive static teardown.
    static auto* center = new NotificationCenter();
    return *center;
}

void NotificationCenter::post(std::string_view name, const void* object, Value userInfo) {
    auto registry = registry_;  // the center itself may not outlive a handler, the registry does
    const auto found = registry->byName.find(name);
    if (found == registry->byName.end() || found->second.empty()) return;
    ObserverToken::Registry::Observers& list = found->second;
    // Observers added during this post (higher ids) hear the next one; removed ones leave the list.
    const std::uint64_t newest = registry->nextId - 1;
    const Notification notification{std::string(name), object, std::move(userInfo)};
    std::uint64_t lastCalled = 0;
    std::size_t next = 0;
    std::uint64_t changes = registry->changes;
    while (true) {
        if (registry->changes != changes) {
            changes = registry->changes;
            next = static_cast<std::size_t>(ObserverToken::Registry::firstAfter(list, lastCalled) - list.begin());
        }
        if (next >= list.size() || list[next].id > newest) return;
        lastCalled = list[next].id;
        const std::shared_ptr<Handler> handler = list[next].handler;  // alive should it remove itself
        ++next;
        (*handler)(notification);
    }
}

ObserverToken NotificationCenter::addObserver(const std::string& name, Handler handler) {
    const std::uint64_t id = registry_->nextId++;
    registry_->add(name, id, std::move(handler));
    return ObserverToken(registry_, id);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    const auto found = registry_->byName.find(name);
    return found == registry_->byName.end() ? 0u : found->second.size();
}

} // namespace plat
