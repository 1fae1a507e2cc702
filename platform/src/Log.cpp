/*
 * Routes messages either to one installable sink or, when none is set, to stderr with a level
 * prefix; console Debug lines are dropped in NDEBUG builds. QuietLogScope counts open scopes per
 * thread, and while any is open every message from that thread is dropped. LogCapture installs a
 * recording sink and restores the previous one when destroyed, so captures nest when destroyed in
 * reverse order.
 */
#include "platform/Log.h"

#include <cstdio>

namespace plat {

namespace {

// Debug lines are for developers: release builds keep them off the console (sinks still get them).
#ifdef NDEBUG
constexpr bool kConsoleShowsDebug = false;
#else
constexpr bool kConsoleShowsDebug = true;
#endif

struct LogState {
    std::mutex mutex;
    LogSink sink;
};
// Quiet scopes open on this thread.
thread_local int quietDepth = 0;

LogState& state() {
    // Never destroyed: other never-destroyed services log until the very end of the process.
    static auto* s = new LogState();
    return *s;
}
} // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "DEBUG";
    case LogLevel::Info: return "INFO";
    case LogLevel::Warning: return "WARNING";
    case LogLevel::Error: return "ERROR";
    }
    // Reached only for a value outside the named levels, such as one cast from an integer.
    return "?";
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard lock(state().mutex);
    // The previous sink is returned so the caller can put it back, as LogCapture's destructor
    // does.
    auto previous = std::move(state().sink);
    state().sink = std::move(sink);
    return previous;
}

QuietLogScope::QuietLogScope() { ++quietDepth; }

QuietLogScope::~QuietLogScope() { --quietDepth; }

void log(LogLevel level, const std::string& message) {
    // Quiet drops every level, errors included, before any sink sees it.
    if (quietDepth > 0) return;
    LogSink sink;
    {
        std::lock_guard lock(state().mutex);
        // Copied under the lock and called after it is released, so a sink that itself calls
        // setLogSink does not deadlock.
        sink = state().sink;
    }
    if (sink) {
        sink(level, message);
        return;
    }
    if (level == LogLevel::Debug && !kConsoleShowsDebug) return;
    std::fprintf(stderr, "[zelvane] %s: %s\n", logLevelName(level), message.c_str());
}

LogCapture::LogCapture() {
    // The lines are guarded by mutex_ because messages may be logged from any thread.
    previous_ = setLogSink([this](LogLevel level, const std::string& text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, text});
    });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

std::vector<LogCapture::Line> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace plat
