#pragma once
// Diagnostics to the console (stderr), or to a sink that tests install to capture lines.
// Release builds (NDEBUG) print no Debug lines on the console.
// Messages use "{}" placeholders filled in order: logInfo("saved {} levels", n).
// Never log secrets (tokens, keychain values).
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, const std::string&)>;
// Installs a sink (nullptr: the console); returns the previous one.
LogSink setLogSink(LogSink sink);

void log(LogLevel level, const std::string& message);

namespace detail {
inline void formatInto(std::ostringstream& out, std::string_view fmt) { out << fmt; }
template <class First, class... Rest>
void formatInto(std::ostringstream& out, std::string_view fmt, const First& first, const Rest&... rest) {
    auto slot = fmt.find("{}");
    if (slot == std::string_view::npos) {
        out << fmt;
        return;
    }
    out << fmt.substr(0, slot) << first;
    formatInto(out, fmt.substr(slot + 2), rest...);
}
} // namespace detail

// "{}" placeholders replaced by the arguments (streamed with <<), in order.
template <class... Args>
std::string format(std::string_view fmt, const Args&... args) {
    std::ostringstream out;
    detail::formatInto(out, fmt, args...);
    return out.str();
}

template <class... Args>
void log(LogLevel level, std::string_view fmt, const Args&... args) {
    log(level, format(fmt, args...));
}
template <class... Args>
void logDebug(std::string_view fmt, const Args&... args) { log(LogLevel::Debug, format(fmt, args...)); }
template <class... Args>
void logInfo(std::string_view fmt, const Args&... args) { log(LogLevel::Info, format(fmt, args...)); }
template <class... Args>
void logWarning(std::string_view fmt, const Args&... args) { log(LogLevel::Warning, format(fmt, args...)); }
template <class... Args>
void logError(std::string_view fmt, const Args&... args) { log(LogLevel::Error, format(fmt, args...)); }

// While one lives, the lines its thread logs are dropped. A second read of what the run has read
// and said already (a look at a stored file) would only say it again.
class QuietLogScope {
public:
    QuietLogScope();
    ~QuietLogScope();
    QuietLogScope(const QuietLogScope&) = delete;
    QuietLogScope& operator=(const QuietLogScope&) = delete;
};

// Captures every log line while it lives (tests); restores the previous sink afterwards.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> lines() const;
    // True when some captured line contains `text`.
    bool contains(const std::string& text) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    LogSink previous_;
};

} // namespace plat
