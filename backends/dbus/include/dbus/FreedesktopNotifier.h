#pragma once
// The desktop notifier of a Linux desktop: the notification service of the session bus
// (org.freedesktop.Notifications), called through GIO's GDBus.
//
// Every D-Bus call is made asynchronously on a thread of the notifier's own (a GLib main loop of
// its own context), so a service that is slow or hung never holds up the game: answers reach the
// main run loop when they come, bounded by kCallTimeoutMs. The bus is connected on that thread on
// first use and again after it closed, so a service that comes or goes while the game runs is
// followed; whether the service is on the bus is watched there too, and available() answers from
// that. A session bus that could not be reached at the first try is not tried again: without one
// in the environment each try starts a helper process (D-Bus autolaunch) and fails the same way.
//
// What the desktop is asked to show: the title as the application's name and summary, the body,
// the action as the default action ("default", label), and the sound as the sound theme's
// "message-new-instant" (or "suppress-sound" for none); a desktop that has no actions or sounds
// leaves them out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/DesktopNotifier.h"

namespace dbus {

class FreedesktopNotifier : public plat::DesktopNotifier {
public:
    // Long enough that a slow service's late answer is still taken (a notification it showed late
    // can then be closed); nothing waits on it.
    static constexpr int kCallTimeoutMs = 25000;
    static constexpr const char* kServiceName = "org.freedesktop.Notifications";
    static constexpr const char* kDefaultSoundName = "message-new-instant";

    // No address: the session bus of the environment (DBUS_SESSION_BUS_ADDRESS).
    explicit FreedesktopNotifier(std::optional<std::string> busAddress = std::nullopt);
    // Stops the thread; calls under way are cancelled and their answers dropped.
    ~FreedesktopNotifier() override;
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    bool available() override;
    void show(const plat::DesktopNotification& notification, ShowAnswer answer) override;
    void close(std::uint32_t id, CloseAnswer answer) override;

    // Whether the service's presence on the bus has been heard of since the start (tests wait on it).
    bool heardOfService() const;

private:
    class BusThread;
    std::unique_ptr<BusThread> bus_;
    // Answers posted to the main run loop run only while this is held.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dbus
