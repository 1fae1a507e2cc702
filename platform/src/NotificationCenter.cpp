#include "platform/NotificationCenter.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace plat {

// Observers in the order they were added, so by rising id (ids are never reused). Handlers are
// shared so a post can keep one alive while its observer is removed (even from inside the handler).
struct ObserverToken::Registry {
    struct Observer {
        std::uint64_t id;
        std::string name;
        std::shared_ptr<NotificationCenter::Handler> handler;
    };
    std::vector<Observer> observers;
    std::uint64_t nextId = 1;

    // Looked up by halves: a post asks once per handler it calls, and the map's scroll step
    // reaches a few hundred observers.
    template <typename Observers>
    static auto find(Observers& list, std::uint64_t id) {
        const auto it = std::lower_bound(list.begin(), list.end(), id,
                                         [](const Observer& o, std::uint64_t wanted) { return o.id < wanted; });
        return it != list.end() && it->id == id ? it : list.end();
    }
    bool contains(std::uint64_t id) const { return find(observers, id) != observers.end(); }
    // The handler dies after the list is consistent: its captures may hold other tokens.
    void remove(std::uint64_t id) {
        const auto it = find(observers, id);
        if (it == observers.end()) return;
        const std::shared_ptr<NotificationCenter::Handler> handler = std::move(it->handler);
        observers.erase(it);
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

void NotificationCenter::post(const std::string& name, const void* object, Value userInfo) {
    // Snapshot first: observers added during this post hear the next one.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Handler>>> targets;
    for (const auto& observer : registry_->observers) {
        if (observer.name == name) targets.emplace_back(observer.id, observer.handler);
    }
    const Notification notification{name, object, std::move(userInfo)};
    auto registry = registry_;  // the center itself may not outlive a handler, the registry does
    for (auto& [id, handler] : targets) {
        if (!registry->contains(id)) continue;  // removed by an earlier handler of this post
        (*handler)(notification);
    }
}

ObserverToken NotificationCenter::addObserver(const std::string& name, Handler handler) {
    const std::uint64_t id = registry_->nextId++;
    registry_->observers.push_back({id, name, std::make_shared<Handler>(std::move(handler))});
    return ObserverToken(registry_, id);
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<std::size_t>(std::count_if(registry_->observers.begin(), registry_->observers.end(),
                                                  [&](const auto& o) { return o.name == name; }));
}

} // namespace plat
