#pragma once
// For tests: runs the calendar (Calendar.h) in a given time zone while the scope lives, then
// restores the process's zone. The zone is the process's TZ: under CTest every test case is a
// process of its own, so parallel tests never share it.
#include <optional>
#include <string>

namespace plat {

class TimeZoneScope {
public:
    // An IANA zone name ("Europe/Berlin") or a POSIX TZ text.
    explicit TimeZoneScope(const std::string& zone);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> previous_;
};

// The date (seconds since the Unix epoch) of a UTC wall time, for tests that name moments.
double utcDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace plat
