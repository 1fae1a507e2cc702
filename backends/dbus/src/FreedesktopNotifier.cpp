/*
 * The notifier funnels each public call onto BusThread through perform. BusThread alone owns the
 * GLib context, loop, cancellable, connection and name watch, and it starts asynchronous GDBus
 * calls. Their static callbacks turn replies into answers posted to the main run loop, and each
 * answer is guarded by a weak pointer to alive_. Shutdown goes in a fixed order: alive_ is
 * released first, so late answers are dropped. Then the thread cancels outstanding calls, quits
 * its loop, drains the callbacks that were cancelled, and is joined.
 */
#include "dbus/FreedesktopNotifier.h"

#include <gio/gio.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <thread>
#include <utility>

#include "dbus/SessionBusLookup.h"
#include "platform/Log.h"
#include "platform/RunLoop.h"

namespace dbus {
namespace {

constexpr const char* kObjectPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// The message of a GLib error, and the error freed.
std::string takeMessage(GError* error) {
    // A null error gives "unknown error" and nothing is freed.
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

bool isCancelled(const GError* error) { return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED); }

// Whether the service itself answered the call with an error (as a close of a notification it
// no longer has is answered), rather than the call never reaching it or never being answered.
bool answeredByTheService(const GError* error) {
    // An error raised by GIO itself, not sent back over the bus, counts as unanswered.
    if (!g_dbus_error_is_remote_error(error)) return false;
    // The name is allocated and is freed at once. A remote error with no name becomes "" and,
    // matching nothing in the list, counts as answered.
    gchar* name = g_dbus_error_get_remote_error(error);
    const std::string remote = name ? name : "";
    g_free(name);
    // These bus-level errors mean the service never handled the call. For example,
    // "org.freedesktop.DBus.Error.ServiceUnknown" returns false.
    for (const char* unanswered : {"ServiceUnknown", "NameHasNoOwner", "NoReply", "Disconnected", "Timeout",
                                   "TimedOut", "NoServer", "NoNetwork", "LimitsExceeded"}) {
        if (remote == std::string("org.freedesktop.DBus.Error.") + unanswered) return false;
    }
    return true;
}

template <typename Answer, typename Value>
void answerOnTheMainRunLoop(const std::weak_ptr<bool>& alive, Answer answer, Value value) {
    // The lives notification is shown in the background: its id must not wait for the game's return.
    plat::RunLoop::main().postInBackgroundToo([alive, answer = std::move(answer), value] {
        // lock() gives null once the notifier's destructor has released alive_, so the answer is
        // skipped. An empty answer function is skipped too.
        if (alive.lock() && answer) answer(value);
    });
}

}  // namespace

// The thread every D-Bus call is made on, with the bus connection and the name watch; only that
// thread touches them. Answers go to the main run loop.
class FreedesktopNotifier::BusThread {
public:
    explicit BusThread(std::optional<std::string> busAddress)
        : busAddress_(std::move(busAddress)),
          context_(g_main_context_new()),
          loop_(g_main_loop_new(context_, FALSE)),
          cancellable_(g_cancellable_new()) {
        // The thread starts in the body, after every member it uses has been initialised.
        thread_ = std::thread([this] { run(); });
    }

    ~BusThread() {
        // Cancelling first also aborts a synchronous connect in progress, since connection()
        // passes the same cancellable.
        g_cancellable_cancel(cancellable_);
        // The quit runs on the bus thread through the loop. stopping_ makes any job still
        // dispatched during the drain answer without a bus.
        perform([this] {
            stopping_ = true;
            g_main_loop_quit(loop_);
        });
        thread_.join();
        // These are released only after join, when no thread can still use them.
        g_object_unref(cancellable_);
        g_main_loop_unref(loop_);
        g_main_context_unref(context_);
    }
    BusThread(const BusThread&) = delete;
    BusThread& operator=(const BusThread&) = delete;

    // Runs `job` on the bus thread, always later (never on the caller's thread).
    void perform(std::function<void()> job) {
        // The idle source attaches to the bus thread's context, so the job runs in that loop.
        // Returning G_SOURCE_REMOVE makes it run once, and the destroy notify deletes the heap
        // copy of the job.
        GSource* source = g_idle_source_new();
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(job)), [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
        g_source_attach(source, context_);
        g_source_unref(source);
    }

    enum class Presence { Unknown, Present, Absent };
    // An atomic read, so any thread can call this.
    Presence presence() const { return presence_; }

    // Bus thread: connects when there is no open connection.
    void connect() {
        if (!stopping_) connection();
    }

    // Bus thread.
    void show(const plat::DesktopNotification& notification, ShowAnswer answer, std::weak_ptr<bool> alive) {
        // While stopping, or with no bus, the answer is nullopt with no call made.
        GDBusConnection* bus = stopping_ ? nullptr : connection();
        if (!bus) {
            answerOnTheMainRunLoop(alive, std::move(answer), std::optional<std::uint32_t>());
            return;
        }
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        // Without a label the actions array stays empty.
        if (!notification.actionLabel.empty()) {
            g_variant_builder_add(&actions, "s", "default");
            g_variant_builder_add(&actions, "s", notification.actionLabel.c_str());
        }
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        // An empty sound name asks for silence, kDefaultSound maps to the theme's sound name, and
        // any other name is passed as it is.
        if (notification.soundName.empty()) {
            g_variant_builder_add(&hints, "{sv}", "suppress-sound", g_variant_new_boolean(TRUE));
        } else {
            const std::string sound = notification.soundName == plat::DesktopNotification::kDefaultSound
                                          ? std::string(kDefaultSoundName)
                                          : notification.soundName;
            g_variant_builder_add(&hints, "{sv}", "sound-name", g_variant_new_string(sound.c_str()));
        }
        const std::string& title = notification.title;
        // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's)
        GVariant* arguments = g_variant_new("(susssasa{sv}i)", title.c_str(), 0u, "", title.c_str(),
                                            notification.body.c_str(), &actions, &hints, -1);
        // Heap-owned until shown() takes it into a unique_ptr, which every path there frees,
        // cancellation included. The body is kept for the warning.
        auto* pending = new PendingShow{std::move(answer), std::move(alive), notification.body};
        // NO_AUTO_START means the bus does not start a notification service on demand. GIO checks
        // that the reply has type "(u)".
        g_dbus_connection_call(bus, kServiceName, kObjectPath, kInterface, "Notify", arguments, G_VARIANT_TYPE("(u)"),
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, cancellable_, &BusThread::shown,
                               pending);
    }

    // Bus thread.
    void close(std::uint32_t id, CloseAnswer answer, std::weak_ptr<bool> alive) {
        GDBusConnection* bus = stopping_ ? nullptr : connection();
        if (!bus) {
            answerOnTheMainRunLoop(alive, std::move(answer), false);
            return;
        }
        auto* pending = new PendingClose{std::move(answer), std::move(alive), id};
        // A null reply type accepts any reply.
        g_dbus_connection_call(bus, kServiceName, kObjectPath, kInterface, "CloseNotification",
                               g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs,
                               cancellable_, &BusThread::closed, pending);
    }

private:
    struct PendingShow {
        ShowAnswer answer;
        std::weak_ptr<bool> alive;
        std::string body;
    };
    struct PendingClose {
        CloseAnswer answer;
        std::weak_ptr<bool> alive;
        std::uint32_t id = 0;
    };

    static void shown(GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<PendingShow> pending(static_cast<PendingShow*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        std::optional<std::uint32_t> id;
        if (reply) {
            guint32 given = 0;
            g_variant_get(reply, "(u)", &given);
            g_variant_unref(reply);
            id = given;
        } else if (isCancelled(error)) {
            g_error_free(error);
            return;  // the notifier is going
        } else {
            plat::logWarning("notifications: \"{}\" not shown: {}", pending->body, takeMessage(error));
        }
        answerOnTheMainRunLoop(pending->alive, std::move(pending->answer), id);
    }

    static void closed(GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<PendingClose> pending(static_cast<PendingClose*>(data));
        GError* error = nullptr;
        GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
        // done is true both on success and when the service itself refused; only an unanswered
        // call gives false.
        bool done = true;
        if (reply) {
            g_variant_unref(reply);
        } else if (isCancelled(error)) {
            g_error_free(error);
            return;
        } else if (answeredByTheService(error)) {
            g_error_free(error);  // the service no longer has it: gone from the desktop all the same
        } else {
            plat::logWarning("notifications: notification {} not closed: {}", pending->id, takeMessage(error));
            done = false;
        }
        answerOnTheMainRunLoop(pending->alive, std::move(pending->answer), done);
    }

    void run() {
        // Made the thread-default context so that GDBus callbacks and name-watch signals started
        // from this thread are dispatched by this loop.
        g_main_context_push_thread_default(context_);
        g_main_loop_run(loop_);
        // Dropped here because only this thread may touch the connection and the watch.
        dropConnection();
        // The calls cancelled at the stop end here, each freeing what it held.
        while (g_main_context_iteration(context_, FALSE)) {
        }
        g_main_context_pop_thread_default(context_);
    }

    // The bus connection, made when there is none or it closed; nullptr (logged) when there is no bus.
    GDBusConnection* connection() {
        // An open connection is reused; a closed one is dropped and replaced below.
        if (connection_ && !g_dbus_connection_is_closed(connection_)) return connection_;
        dropConnection();
        // Once the bus is marked unreachable, no further connection is tried.
        if (unreachable_) return nullptr;
        GError* error = nullptr;
        if (busAddress_) {
            // These flags make a connection to an explicit address authenticate and register on
            // the bus, as a session bus connection would.
            const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
            connection_ = g_dbus_connection_new_for_address_sync(busAddress_->c_str(), flags, nullptr, cancellable_,
                                                                 &error);
        } else if (const auto missing = sessionBusMissing(std::getenv("DBUS_SESSION_BUS_ADDRESS"),
                                                          g_get_user_runtime_dir(), std::getenv("PATH"))) {
            // GIO would only start a helper that cannot run. The scheduler says once that no
            // notification service answers; the reason is a detail.
            plat::logDebug("notifications: no session bus: {}", *missing);
            noBus();
            return nullptr;
        } else {
            connection_ = g_bus_get_sync(G_BUS_TYPE_SESSION, cancellable_, &error);
        }
        if (!connection_) {
            // Cancellation only happens at shutdown, so it does not mark the bus unreachable.
            if (isCancelled(error)) {
                g_error_free(error);
                return nullptr;
            }
            plat::logDebug("notifications: no session bus: {}", takeMessage(error));
            noBus();
            return nullptr;
        }
        everConnected_ = true;
        // A bus that goes away must not end the game.
        g_dbus_connection_set_exit_on_close(connection_, FALSE);
        // The watch callbacks run on this thread and set presence_. this stays valid because
        // dropConnection unwatches before BusThread is destroyed.
        watch_ = g_bus_watch_name_on_connection(connection_, kServiceName, G_BUS_NAME_WATCHER_FLAGS_NONE,
                                                &BusThread::appeared, &BusThread::vanished, this, nullptr);
        return connection_;
    }

    void noBus() {
        // A failure at the first try marks the bus unreachable for good. After one success, a
        // failed reconnect only reports Absent, and the next call tries again.
        unreachable_ = !everConnected_;
        presence_ = Presence::Absent;
    }

    static void appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
        static_cast<BusThread*>(self)->presence_ = Presence::Present;
    }
    static void vanished(GDBusConnection*, const gchar*, gpointer self) {
        static_cast<BusThread*>(self)->presence_ = Presence::Absent;
    }

    void dropConnection() {
        // The watch goes before the connection it was made on.
        if (watch_ != 0) g_bus_unwatch_name(watch_);
        watch_ = 0;
        if (connection_) g_object_unref(connection_);
        connection_ = nullptr;
    }

    const std::optional<std::string> busAddress_;
    GMainContext* const context_;
    GMainLoop* const loop_;
    GCancellable* const cancellable_;
    std::thread thread_;
    std::atomic<Presence> presence_{Presence::Unknown};  // written on the bus thread, read anywhere
    // Bus thread only.
    bool stopping_ = false;
    GDBusConnection* connection_ = nullptr;
    guint watch_ = 0;
    bool everConnected_ = false;
    bool unreachable_ = false;
};

FreedesktopNotifier::FreedesktopNotifier(std::optional<std::string> busAddress)
    : bus_(std::make_unique<BusThread>(std::move(busAddress))) {}

FreedesktopNotifier::~FreedesktopNotifier() {
    // Released before bus_, so answers posted while the thread drains find alive_ gone and are
    // dropped.
    alive_.reset();
    bus_.reset();
}

bool FreedesktopNotifier::available() {
    BusThread* bus = bus_.get();
    // This queues a connect attempt but answers from the presence known now. Unknown counts as
    // available, so a call before any attempt has finished returns true.
    bus->perform([bus] { bus->connect(); });
    return bus->presence() != BusThread::Presence::Absent;
}

bool FreedesktopNotifier::heardOfService() const { return bus_->presence() != BusThread::Presence::Unknown; }

void FreedesktopNotifier::show(const plat::DesktopNotification& notification, ShowAnswer answer) {
    BusThread* bus = bus_.get();
    // The notification is copied into the job, since it is used later on the bus thread.
    bus->perform([bus, notification, answer = std::move(answer), alive = std::weak_ptr<bool>(alive_)]() mutable {
        bus->show(notification, std::move(answer), std::move(alive));
    });
}

void FreedesktopNotifier::close(std::uint32_t id, CloseAnswer answer) {
    BusThread* bus = bus_.get();
    // The id and the answer travel to the bus thread, which makes the close call there.
    bus->perform([bus, id, answer = std::move(answer), alive = std::weak_ptr<bool>(alive_)]() mutable {
        bus->close(id, std::move(answer), std::move(alive));
    });
}

}  // namespace dbus
