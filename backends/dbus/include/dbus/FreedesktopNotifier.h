#pragma once
// The desktop notifier of a Linux desktop: the notification service of the session bus
// (org.freedesktop.Notifications), called through GIO's GDBus. Each call is synchronous and
// bounded by kCallTimeoutMs; the bus is connected on first use and again after a failure, so a
// service that comes or goes while the game runs is followed. A session bus that could not be
// reached at the first try is not tried again: without one in the environment each try starts a
// helper process (D-Bus autolaunch) and fails the same way, and the game asks at every start and
// return.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/DesktopNotifier.h"

typedef struct _GDBusConnection GDBusConnection;

namespace dbus {

class FreedesktopNotifier : public plat::DesktopNotifier {
public:
    static constexpr int kCallTimeoutMs = 2000;
    static constexpr const char* kServiceName = "org.freedesktop.Notifications";

    // No address: the session bus of the environment (DBUS_SESSION_BUS_ADDRESS).
    explicit FreedesktopNotifier(std::optional<std::string> busAddress = std::nullopt);
    ~FreedesktopNotifier() override;
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    bool available() override;
    std::optional<std::uint32_t> show(const std::string& title, const std::string& body) override;
    bool close(std::uint32_t id) override;

private:
    // The bus connection, made when there is none; nullptr (logged) when there is no bus.
    GDBusConnection* connection();
    void dropConnection();

    std::optional<std::string> busAddress_;
    GDBusConnection* connection_ = nullptr;
    bool everConnected_ = false;
    bool unreachable_ = false;
};

}  // namespace dbus
