#pragma once
// The desktop's notification service as the program uses it: show a notification, close it again.
// The program installs the notifier of its backend (the session bus's notification service); none
// installed (headless runs, tests that need none), nothing is shown.
//
// Nothing here waits on the service: show and close hand their answer to the main run loop later
// (plat::RunLoop::main().postInBackgroundToo, never inside the call), however slow the service is, and
// available() answers from what the notifier last heard. Answers still on their way when the
// notifier goes are dropped.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {

// What one notification shows and asks of the desktop; a desktop leaves out what it cannot show.
struct DesktopNotification {
    std::string title;        // the application's name
    std::string body;
    std::string actionLabel;  // the label of the action that opens the program; empty: none
    // kDefaultSound: the desktop's sound for a new message; empty: silent.
    std::string soundName;

    static constexpr const char* kDefaultSound = "default";
};

class DesktopNotifier {
public:
    // The service's id of the notification shown; nullopt when it could not be shown.
    using ShowAnswer = std::function<void(std::optional<std::uint32_t>)>;
    // False when the service could not be reached (the notification may still be on the desktop).
    using CloseAnswer = std::function<void(bool)>;

    virtual ~DesktopNotifier() = default;
    // Whether a notification service answered when last heard of; true before anything was heard.
    virtual bool available() = 0;
    virtual void show(const DesktopNotification& notification, ShowAnswer answer) = 0;
    // Closes a notification shown earlier.
    virtual void close(std::uint32_t id, CloseAnswer answer) = 0;
};

// nullptr: none.
void setDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier);
std::shared_ptr<DesktopNotifier> desktopNotifier();

}  // namespace plat
