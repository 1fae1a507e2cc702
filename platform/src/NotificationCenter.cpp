#include "platform/NotificationCenter.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {

// Observers by name, each name's in the order they were added, so by rising id (ids are never
// reused). A post walks only its name's list: the map's scroll step reaches a few hundred
// observers every frame. The handlers lie in the list itself; while a post runs nothing in a
// list moves (a deque keeps its elements where they are as it grows), so a handler may add and
// remove observers, itself included: a removed one is only marked, its handler destroyed at once
// unless it is running (then when it returns), and the marks are swept once the last post ends.
struct ObserverToken::Registry {
    struct Observer {
        std::uint64_t id;
        NotificationCenter::Handler handler;
        int running = 0;  // calls of the handler under way (posts may nest)
        bool removed = false;
    };
    using Observers = std::deque<Observer>;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    // A name's list stays once made (there are a dozen names), so a post may hold on to it.
    std::unordered_map<std::string, Observers, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::uint64_t, Observers*> listOf;  // the observers still there
    std::uint64_t nextId = 1;
    int posting = 0;  // posts under way
    bool marked = false;  // some list holds removed observers

    bool contains(std::uint64_t id) const { return listOf.count(id) != 0; }
    void add(const std::string& name, std::uint64_t id, NotificationCenter::Handler handler) {
        Observers& list = byName[name];
        list.push_back({id, std::move(handler)});
        listOf.emplace(id, &list);
    }
    // The handler dies after the lists are consistent: its captures may hold other tokens.
    void remove(std::uint64_t id) {
        const auto found = listOf.find(id);
        if (found == listOf.end()) return;
        Observers& list = *found->second;
        listOf.erase(found);
        const auto it = std::lower_bound(list.begin(), list.end(), id,
                                         [](const Observer& o, std::uint64_t wanted) { return o.id < wanted; });
        NotificationCenter::Handler handler;
        if (posting == 0) {
            handler = std::move(it->handler);
            list.erase(it);
            return;
        }
        it->removed = true;
        marked = true;
        if (it->running == 0) handler = std::move(it->handler);
    }
    // Calls the handler of the observer, unless it was removed; one removed by its own call dies
    // as the call returns.
    static void call(Observer& observer, const Notification& notification) {
        if (observer.removed) return;
        ++observer.running;
        struct Returned {
            Observer& observer;
            ~Returned() {
                if (--observer.running == 0 && observer.removed) NotificationCenter::Handler gone = std::move(observer.handler);
            }
        } returned{observer};
        observer.handler(notification);
    }
    void sweep() {
        marked = false;
        for (auto& [name, list] : byName) std::erase_if(list, [](const Observer& o) { return o.removed; });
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
    // Observers added during this post (higher ids) hear the next one.
    const std::uint64_t newest = registry->nextId - 1;
    const Notification notification{std::string(name), object, std::move(userInfo)};
    ++registry->posting;
    struct Ended {
        ObserverToken::Registry& registry;
        ~Ended() {
            if (--registry.posting == 0 && registry.marked) registry.sweep();
        }
    } ended{*registry};
    for (std::size_t i = 0; i < list.size() && list[i].id <= newest; ++i) {
        ObserverToken::Registry::call(list[i], notification);
    }
}

ObserverToken NotificationCenter::addObserver(const std::string& name, Handler handler) {
    const std::uint64_t id = registry_->nextId++;
    registry_->add(name, id, std::move(handler));
    return ObserverToken(registry_, id);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    const auto found = registry_->byName.find(name);
    if (found == registry_->byName.end()) return 0;
    return static_cast<std::size_t>(
        std::count_if(found->second.begin(), found->second.end(), [](const auto& o) { return !o.removed; }));
}

} // namespace plat
