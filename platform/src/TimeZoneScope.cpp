/*
 * Sets TZ for the scope's lifetime and restores the old value, or removes it, on destruction;
 * utcDate builds a UTC timestamp from calendar fields.
 */
#include "platform/TimeZoneScope.h"

#include <cstdlib>
#include <ctime>

namespace plat {

TimeZoneScope::TimeZoneScope(const std::string& zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
}

TimeZoneScope::~TimeZoneScope() {
    if (previous_) {
        ::setenv("TZ", previous_->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

double utcDate(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // timegm ignores TZ: utcDate(1970, 1, 2, 0, 0, 0) gives 86400.
    return static_cast<double>(timegm(&t));
}

} // namespace plat
