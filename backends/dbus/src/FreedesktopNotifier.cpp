#include "dbus/FreedesktopNotifier.h"

#include <gio/gio.h>

#include <cstdlib>
#include <utility>

#include "dbus/SessionBusLookup.h"
#include "platform/Log.h"

namespace dbus {
namespace {

constexpr const char* kObjectPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// The message of a GLib error, and the error freed.
std::string takeMessage(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

}  // namespace

FreedesktopNotifier::FreedesktopNotifier(std::optional<std::string> busAddress) : busAddress_(std::move(busAddress)) {}

FreedesktopNotifier::~FreedesktopNotifier() { dropConnection(); }

GDBusConnection* FreedesktopNotifier::connection() {
    if (connection_) return connection_;
    if (unreachable_) return nullptr;
    GError* error = nullptr;
    if (busAddress_) {
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        connection_ = g_dbus_connection_new_for_address_sync(busAddress_->c_str(), flags, nullptr, nullptr, &error);
    } else if (const auto missing = sessionBusMissing(std::getenv("DBUS_SESSION_BUS_ADDRESS"), g_get_user_runtime_dir(),
                                                      std::getenv("PATH"))) {
        // GIO would only start a helper that cannot run. The scheduler says once that no
        // notification service answers; the reason is a detail.
        plat::logDebug("notifications: no session bus: {}", *missing);
        unreachable_ = !everConnected_;
        return nullptr;
    } else {
        connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    }
    if (!connection_) {
        plat::logDebug("notifications: no session bus: {}", takeMessage(error));
        unreachable_ = !everConnected_;
        return nullptr;
    }
    everConnected_ = true;
    // A bus that goes away must not end the game.
    g_dbus_connection_set_exit_on_close(connection_, FALSE);
    return connection_;
}

void FreedesktopNotifier::dropConnection() {
    if (connection_) g_object_unref(connection_);
    connection_ = nullptr;
}

bool FreedesktopNotifier::available() {
    GDBusConnection* bus = connection();
    if (!bus) return false;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", kServiceName), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        plat::logWarning("notifications: the session bus does not answer: {}", takeMessage(error));
        dropConnection();
        return false;
    }
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

std::optional<std::uint32_t> FreedesktopNotifier::show(const std::string& title, const std::string& body) {
    GDBusConnection* bus = connection();
    if (!bus) return std::nullopt;
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's)
    GVariant* arguments = g_variant_new("(susssasa{sv}i)", title.c_str(), 0u, "", title.c_str(), body.c_str(), nullptr,
                                        &hints, -1);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, kServiceName, kObjectPath, kInterface, "Notify", arguments,
                                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                  kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        plat::logWarning("notifications: \"{}\" not shown: {}", body, takeMessage(error));
        dropConnection();
        return std::nullopt;
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    g_variant_unref(reply);
    return id;
}

bool FreedesktopNotifier::close(std::uint32_t id) {
    GDBusConnection* bus = connection();
    if (!bus) return false;
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, kServiceName, kObjectPath, kInterface, "CloseNotification",
                                                  g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START,
                                                  kCallTimeoutMs, nullptr, &error);
    if (!reply) {
        plat::logWarning("notifications: notification {} not closed: {}", id, takeMessage(error));
        dropConnection();
        return false;
    }
    g_variant_unref(reply);
    return true;
}

}  // namespace dbus
