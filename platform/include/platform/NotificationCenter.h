#pragma once
// Process-wide broadcast by name. Observers run synchronously in the order they were added.
// An observer removed during a post (even by itself) is not called afterwards; one added during
// a post first hears the next post.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Notification.h"
#include "platform/NotificationNames.h"
#include "platform/ObserverToken.h"
#include "platform/Value.h"

namespace plat {

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    static NotificationCenter& defaultCenter();

    void post(std::string_view name, const void* object = nullptr, Value userInfo = {});
    // The observer stays registered as long as the token lives.
    [[nodiscard]] ObserverToken addObserver(const std::string& name, Handler handler);
    // Observers registered for a name (tests).
    std::size_t observerCount(const std::string& name) const;

private:
    std::shared_ptr<ObserverToken::Registry> registry_;
};

} // namespace plat
