// The desktop notifier against a notification service of the test's own, on a private session bus
// (a dbus-daemon started in a scratch folder with a configuration of its own): what Notify and
// CloseNotification carry, and what happens when the service is not there or goes away.
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dbus/FreedesktopNotifier.h"
#include "platform/DesktopNotifier.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/RunLoop.h"
#include "platform/ScratchFolder.h"
#include "platform/TestSandbox.h"
#include "services/KPLocalNotificationsManager.h"
#include "services/LocalNotificationScheduler.h"

namespace {

constexpr const char* kDaemon = "/usr/bin/dbus-daemon";
// Bounds of the wall clock for a daemon or a service that never comes up: each comes up long before.
constexpr int kStartTimeoutMs = 60000;

// A dbus-daemon of the test's own, ended with the test.
class PrivateBus {
public:
    PrivateBus() {
        const std::string config = plat::joinPath(folder_.path(), "bus.conf");
        std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>session</type><listen>unix:dir="
                              << folder_.path()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
                                 // A session bus's: the daemon's own default refuses calls past 128 pending.
                                 "</policy><limit name=\"max_replies_per_connection\">50000</limit></busconfig>\n";
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            const std::string configArg = "--config-file=" + config;
            execl(kDaemon, kDaemon, configArg.c_str(), "--print-address", "--nofork", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        address_ = readLine(out[0]);
        close(out[0]);
    }
    ~PrivateBus() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& address() const { return address_; }

private:
    // The address the daemon prints, waited for at most kStartTimeoutMs.
    static std::string readLine(int fd) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) continue;
            char c = 0;
            if (read(fd, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return {};
    }

    plat::ScratchFolder folder_;
    pid_t pid_ = -1;
    std::string address_;
};

// org.freedesktop.Notifications on the bus, answering on a thread of its own.
class NotificationService {
public:
    struct Shown {
        std::string appName, summary, body;
        std::vector<std::string> actions;
        std::string soundName;
        bool suppressSound = false;
    };

    // How the service answers its calls: at once, or (a hung service) not before the test lets it.
    enum class Answers { AtOnce, WhenReleased };

    explicit NotificationService(const std::string& address, Answers answers = Answers::AtOnce)
        : released_(answers == Answers::AtOnce) {
        thread_ = std::thread([this, address] { run(address); });
        std::unique_lock<std::mutex> lock(mutex_);
        startedOrFailed_.wait_for(lock, std::chrono::milliseconds(kStartTimeoutMs), [this] { return started_; });
    }
    ~NotificationService() { stop(); }

    // The service leaves the bus.
    void stop() {
        if (!thread_.joinable()) return;
        if (loop_) g_main_loop_quit(loop_);
        thread_.join();
    }
    std::vector<Shown> shown() {
        std::lock_guard<std::mutex> lock(mutex_);
        return shown_;
    }
    std::vector<std::uint32_t> closed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return closed_;
    }
    bool ready() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ready_;
    }
    // Calls answered so far.
    int answered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return answered_;
    }
    // The calls held so far are answered, and every later one at once.
    void releaseAnswers() {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
        for (GSource* source : held_) {
            g_source_attach(source, context_);
            g_source_unref(source);
        }
        held_.clear();
    }

private:
    static constexpr const char* kInterfaceXml =
        "<node><interface name='org.freedesktop.Notifications'>"
        "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/>"
        "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='s' direction='in'/>"
        "<arg type='as' direction='in'/><arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>"
        "<arg type='u' direction='out'/></method>"
        "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
        "</interface></node>";

    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* service = static_cast<NotificationService*>(self);
        std::lock_guard<std::mutex> lock(service->mutex_);
        if (g_strcmp0(method, "Notify") == 0) {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            gint32 timeout = 0;
            GVariantIter *actions = nullptr, *hints = nullptr;
            g_variant_get(parameters, "(&su&s&s&sasa{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints,
                          &timeout);
            Shown shown{app, summary, body, {}, {}, false};
            const gchar* action = nullptr;
            while (g_variant_iter_next(actions, "&s", &action)) shown.actions.emplace_back(action);
            const gchar* key = nullptr;
            GVariant* value = nullptr;
            while (g_variant_iter_next(hints, "{&sv}", &key, &value)) {
                if (g_strcmp0(key, "sound-name") == 0) shown.soundName = g_variant_get_string(value, nullptr);
                if (g_strcmp0(key, "suppress-sound") == 0) shown.suppressSound = g_variant_get_boolean(value);
                g_variant_unref(value);
            }
            g_variant_iter_free(actions);
            g_variant_iter_free(hints);
            service->shown_.push_back(std::move(shown));
            service->answerLater(invocation, g_variant_new("(u)", static_cast<guint32>(service->shown_.size())));
            return;
        }
        guint32 id = 0;
        g_variant_get(parameters, "(u)", &id);
        service->closed_.push_back(id);
        service->answerLater(invocation, nullptr);
    }

    // Answers the call on the service's own loop: at its next pass, or once released. Called with
    // mutex_ held.
    void answerLater(GDBusMethodInvocation* invocation, GVariant* value) {
        struct Answer {
            NotificationService* service;
            GDBusMethodInvocation* invocation;
            GVariant* value;
        };
        auto* answer = new Answer{this, invocation, value ? g_variant_ref_sink(value) : nullptr};
        GSource* source = g_idle_source_new();
        g_source_set_callback(
            source,
            [](gpointer data) -> gboolean {
                auto* a = static_cast<Answer*>(data);
                g_dbus_method_invocation_return_value(std::exchange(a->invocation, nullptr), a->value);
                std::lock_guard<std::mutex> lock(a->service->mutex_);
                ++a->service->answered_;
                return G_SOURCE_REMOVE;
            },
            answer,
            [](gpointer data) {
                // After the answer, or unanswered when the service leaves first.
                auto* a = static_cast<Answer*>(data);
                if (a->invocation) g_object_unref(a->invocation);
                if (a->value) g_variant_unref(a->value);
                delete a;
            });
        if (!released_) {
            held_.push_back(source);
            return;
        }
        g_source_attach(source, context_);
        g_source_unref(source);
    }

    void run(const std::string& address) {
        GMainContext* context = g_main_context_new();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            context_ = context;
        }
        g_main_context_push_thread_default(context);
        loop_ = g_main_loop_new(context, FALSE);
        const auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterfaceXml, nullptr);
        static const GDBusInterfaceVTable vtable{onCall, nullptr, nullptr, {}};
        if (bus && node) {
            g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", node->interfaces[0], &vtable, this,
                                              nullptr, nullptr);
            GVariant* owned = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.Notifications", 0u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, kStartTimeoutMs, nullptr, nullptr);
            if (owned) g_variant_unref(owned);
            std::lock_guard<std::mutex> lock(mutex_);
            ready_ = owned != nullptr;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            started_ = true;
        }
        startedOrFailed_.notify_all();
        if (ready()) g_main_loop_run(loop_);
        if (bus) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        if (node) g_dbus_node_info_unref(node);
        {
            // Calls still held go unanswered with the service.
            std::lock_guard<std::mutex> lock(mutex_);
            for (GSource* source : held_) g_source_unref(source);
            held_.clear();
            context_ = nullptr;
        }
        g_main_context_pop_thread_default(context);
        g_main_loop_unref(loop_);
        g_main_context_unref(context);
    }

    std::thread thread_;
    GMainLoop* loop_ = nullptr;
    std::mutex mutex_;
    std::condition_variable startedOrFailed_;
    bool started_ = false;
    bool ready_ = false;
    std::vector<Shown> shown_;
    std::vector<std::uint32_t> closed_;
    GMainContext* context_ = nullptr;  // the service's loop's, while it runs
    bool released_;                    // calls are answered as they come
    std::vector<GSource*> held_;       // answers of held calls, not yet attached
    int answered_ = 0;
};

class FreedesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (access(kDaemon, X_OK) != 0) GTEST_SKIP() << "no dbus-daemon here (scripts/install-deps.sh installs it)";
        bus_.emplace();
        ASSERT_FALSE(bus_->address().empty()) << "the private dbus-daemon did not start";
    }
    std::optional<PrivateBus> bus_;
};

// The bus answers on the notifier's own thread; its answers reach the main run loop, which the
// test runs until `done` holds (or a bound of the wall clock passed: a real process answers).
bool pumpUntil(const std::function<bool()>& done, int boundMs = 60000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        plat::RunLoop::main().runDue();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    plat::RunLoop::main().runDue();
    return true;
}

plat::DesktopNotification lives(const std::string& body = "Full of Life. Play again!") {
    return plat::DesktopNotification{"Zelvane", body, "OK", plat::DesktopNotification::kDefaultSound};
}

// What show answers, once it came.
std::optional<std::uint32_t> shownBy(dbus::FreedesktopNotifier& notifier, const plat::DesktopNotification& shown) {
    bool answered = false;
    std::optional<std::uint32_t> id;
    notifier.show(shown, [&](std::optional<std::uint32_t> given) {
        answered = true;
        id = given;
    });
    EXPECT_FALSE(answered) << "never inside show()";
    EXPECT_TRUE(pumpUntil([&] { return answered; }));
    return id;
}

bool closedBy(dbus::FreedesktopNotifier& notifier, std::uint32_t id) {
    std::optional<bool> closed;
    notifier.close(id, [&](bool done) { closed = done; });
    EXPECT_TRUE(pumpUntil([&] { return closed.has_value(); }));
    return closed.value_or(false);
}

// Whether the notifier has heard whether the service is on the bus.
void hearOfService(dbus::FreedesktopNotifier& notifier) {
    notifier.available();
    EXPECT_TRUE(pumpUntil([&] { return notifier.heardOfService(); }));
}

// The program's set-up: the notifier on the bus installed (and heard from), the lives notification
// with nothing scheduled. Undone when it goes.
class InstalledNotifier {
public:
    explicit InstalledNotifier(const std::string& busAddress)
        : notifier_(std::make_shared<dbus::FreedesktopNotifier>(busAddress)) {
        plat::setDesktopNotifier(notifier_);
        hearOfService(*notifier_);
        lives().reset();
    }
    ~InstalledNotifier() {
        plat::setDesktopNotifier(nullptr);
        lives().reset();
    }
    static zel::KPLocalNotificationsManager& lives() { return zel::KPLocalNotificationsManager::sharedManager(); }

private:
    std::shared_ptr<dbus::FreedesktopNotifier> notifier_;
};

TEST_F(FreedesktopNotifierTest, NotifyCarriesTheTextsActionAndSoundAndCloseTheIdTheServiceGave) {
    NotificationService service(bus_->address());
    ASSERT_TRUE(service.ready());
    dbus::FreedesktopNotifier notifier(bus_->address());
    hearOfService(notifier);
    EXPECT_TRUE(notifier.available());
    const auto id = shownBy(notifier, lives());
    ASSERT_EQ(id, std::optional<std::uint32_t>(1));
    const auto shown = service.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].appName, "Zelvane");
    EXPECT_EQ(shown[0].summary, "Zelvane");
    EXPECT_EQ(shown[0].body, "Full of Life. Play again!");
    EXPECT_EQ(shown[0].actions, (std::vector<std::string>{"default", "OK"}));
    EXPECT_EQ(shown[0].soundName, dbus::FreedesktopNotifier::kDefaultSoundName);
    EXPECT_FALSE(shown[0].suppressSound);
    EXPECT_TRUE(closedBy(notifier, *id));
    EXPECT_EQ(service.closed(), std::vector<std::uint32_t>{1});

    // Without an action or a sound: none asked for, and silence.
    ASSERT_TRUE(shownBy(notifier, plat::DesktopNotification{"Zelvane", "quiet", "", ""}));
    EXPECT_TRUE(service.shown().at(1).actions.empty());
    EXPECT_TRUE(service.shown().at(1).suppressSound);
}

TEST_F(FreedesktopNotifierTest, WithoutTheServiceOrWithoutABusNothingIsShown) {
    {
        dbus::FreedesktopNotifier notifier(bus_->address());
        hearOfService(notifier);
        EXPECT_FALSE(notifier.available()) << "a bus without the service";
        EXPECT_FALSE(shownBy(notifier, lives("nobody listens")));
    }
    {
        // The service goes away mid-run, and comes back.
        dbus::FreedesktopNotifier notifier(bus_->address());
        auto service = std::make_optional<NotificationService>(bus_->address());
        ASSERT_TRUE(service->ready());
        hearOfService(notifier);
        EXPECT_TRUE(notifier.available());
        service.reset();
        EXPECT_TRUE(pumpUntil([&] { return !notifier.available(); }));
        EXPECT_FALSE(shownBy(notifier, lives("gone")));
        EXPECT_FALSE(closedBy(notifier, 1)) << "a close that reaches nobody failed";
        service.emplace(bus_->address());
        EXPECT_TRUE(shownBy(notifier, lives("back")));
    }
    plat::ScratchFolder empty;
    dbus::FreedesktopNotifier noBus("unix:path=" + plat::joinPath(empty.path(), "no-bus"));
    hearOfService(noBus);
    EXPECT_FALSE(noBus.available());
    EXPECT_FALSE(shownBy(noBus, lives("no bus")));
}

// Every start and return asks for the notification settings several times; without a session bus
// each try would start D-Bus's autolaunch helper again.
TEST(FreedesktopNotifierWithoutBus, AnUnreachableBusIsTriedOnceAndSaidOnce) {
    plat::ScratchFolder empty;
    dbus::FreedesktopNotifier noBus("unix:path=" + plat::joinPath(empty.path(), "no-bus"));
    plat::LogCapture log;
    hearOfService(noBus);
    EXPECT_FALSE(noBus.available());
    EXPECT_FALSE(noBus.available());
    EXPECT_FALSE(shownBy(noBus, lives("no bus")));
    EXPECT_FALSE(closedBy(noBus, 1));
    std::size_t tries = 0;
    for (const auto& line : log.lines()) tries += line.text.find("no session bus") != std::string::npos ? 1 : 0;
    EXPECT_EQ(tries, 1u);
}

TEST_F(FreedesktopNotifierTest, TheLivesNotificationReachesTheServiceWhenDueAndIsClosedWhenCancelled) {
    plat::TestSandbox sandbox;
    NotificationService service(bus_->address());
    ASSERT_TRUE(service.ready());
    InstalledNotifier installed(bus_->address());
    auto& lives = InstalledNotifier::lives();
    lives.scheduleFullLifeRegenNotification(sandbox.clock().now() + 1800.0);
    lives.scheduleFullLifeRegenNotification(sandbox.clock().now() + 1800.0);  // twice: one
    sandbox.clock().advance(1801.0);
    sandbox.advance(0.1);
    ASSERT_TRUE(pumpUntil([&] { return service.answered() == 1; }));
    ASSERT_EQ(service.shown().size(), 1u);
    EXPECT_EQ(service.shown()[0].body, "Full of Life. Play again!");
    EXPECT_EQ(service.shown()[0].actions, (std::vector<std::string>{"default", "OK"}));

    lives.deleteFullLifeRegenNotifications();
    EXPECT_TRUE(pumpUntil([&] { return service.closed() == std::vector<std::uint32_t>{1}; }));
    EXPECT_FALSE(lives.scheduledFullLifeDate());
}

// A start that owes the desktop a thousand closes, with a prompt service: the answers come back
// over a few passes of the main run loop, and each pass writes the schedule at most once (it was
// a write and two syncs per answer, seconds without a frame).
TEST_F(FreedesktopNotifierTest, AThousandOwedClosesAnsweredPromptlyWriteTheScheduleOncePerPass) {
    constexpr std::uint32_t kOwed = 1000;
    plat::TestSandbox sandbox;
    NotificationService service(bus_->address());
    ASSERT_TRUE(service.ready());
    InstalledNotifier installed(bus_->address());
    plat::ScratchFolder folder;
    std::string owed = "[";
    for (std::uint32_t id = 1; id <= kOwed; ++id) {
        owed += (id > 1 ? ",{\"closeOwed\":" : "{\"closeOwed\":") + std::to_string(id) + "}";
    }
    const std::string path = plat::joinPath(folder.path(), zel::LocalNotificationScheduler::kFileName);
    ASSERT_TRUE(plat::writeFileAtomically(path, owed + "]"));
    int syncs = 0;
    plat::setWriteFaultInjector([&syncs, &path](plat::WriteStep step, const std::string& written) {
        syncs += step == plat::WriteStep::Sync && written == path ? 1 : 0;
        return false;
    });
    plat::setDataDirectoryOverride(folder.path());

    auto& scheduler = zel::LocalNotificationScheduler::shared();
    ASSERT_EQ(scheduler.closesOwed().size(), kOwed) << "read at the start, and asked of the desktop";
    // pumpUntil runs one pass of the run loop between two looks, and one after the last.
    int passes = 0;
    int syncsSeen = 0;
    int mostSyncsInAPass = 0;
    const auto syncsOfThePass = [&] {
        mostSyncsInAPass = std::max(mostSyncsInAPass, syncs - syncsSeen);
        syncsSeen = syncs;
    };
    const bool allClosed = pumpUntil([&] {
        syncsOfThePass();
        ++passes;
        return service.answered() == static_cast<int>(kOwed) && scheduler.closesOwed().empty() &&
               plat::RunLoop::main().pendingCount() == 0;
    });
    syncsOfThePass();
    plat::setWriteFaultInjector(nullptr);
    EXPECT_TRUE(allClosed);
    EXPECT_EQ(service.closed().size(), kOwed);
    EXPECT_EQ(mostSyncsInAPass, 1);
    EXPECT_LE(syncs, passes);
    EXPECT_EQ(plat::readFile(path), "[]") << "the last answers are written too";
    plat::setDataDirectoryOverride(sandbox.dataDirectory());
}

// A service that answers only much later holds up nothing: the game asks and goes on (nothing it
// asked was answered when the calls returned), and the notification the service showed late is
// closed once its id comes. The service answers when the test lets it, not after a span of the
// wall clock that a busy machine could use up before the test looks.
TEST_F(FreedesktopNotifierTest, AHungServiceHoldsUpNothingAndItsLateNotificationIsClosed) {
    plat::TestSandbox sandbox;
    NotificationService service(bus_->address(), NotificationService::Answers::WhenReleased);
    ASSERT_TRUE(service.ready());
    InstalledNotifier installed(bus_->address());
    auto& lives = InstalledNotifier::lives();
    lives.scheduleFullLifeRegenNotification(sandbox.clock().now() + 60.0);
    sandbox.clock().advance(61.0);
    sandbox.advance(0.1);
    ASSERT_TRUE(pumpUntil([&] { return service.shown().size() == 1; })) << "the service got the notification";

    // The game comes back to the foreground: it cancels, and is not held up doing so.
    lives.deleteFullLifeRegenNotifications();
    EXPECT_FALSE(lives.scheduledFullLifeDate());
    EXPECT_EQ(service.answered(), 0) << "the return did not wait for the service";
    for (int frame = 0; frame < 10; ++frame) sandbox.advance(1.0 / 60.0);
    EXPECT_EQ(service.answered(), 0) << "frames went on while the service is hung";

    // The late id comes, and the notification is closed.
    service.releaseAnswers();
    EXPECT_TRUE(pumpUntil([&] { return service.closed() == std::vector<std::uint32_t>{1}; }));
}

}  // namespace
