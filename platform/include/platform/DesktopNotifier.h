#pragma once
// The desktop's notification service as the program uses it: show a notification, close it again.
// The program installs the notifier of its backend (the session bus's notification service); none
// installed (headless runs, tests that need none), nothing is shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    // Whether a notification service answers now.
    virtual bool available() = 0;
    // Shows a notification; the service's id for it, nullopt when it could not be shown.
    virtual std::optional<std::uint32_t> show(const std::string& title, const std::string& body) = 0;
    // Closes a notification shown earlier; false when the service could not be reached.
    virtual bool close(std::uint32_t id) = 0;
};

// nullptr: none.
void setDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier);
std::shared_ptr<DesktopNotifier> desktopNotifier();

}  // namespace plat
