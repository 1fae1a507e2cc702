#include "platform/Calendar.h"

#include <cmath>
#include <ctime>

namespace plat {

namespace {

std::tm localFields(std::time_t t) {
    std::tm fields{};
    localtime_r(&t, &fields);
    return fields;
}

// Orders local calendar days: year * 400 + day of the year.
long dayKey(const std::tm& fields) { return static_cast<long>(fields.tm_year) * 400 + fields.tm_yday; }

std::int64_t truncatedSeconds(double from, double to) {
    return static_cast<std::int64_t>(std::trunc(to - from));
}

// 10000-01-01T00:00:00Z.
constexpr double kEndOfYear9999 = 253402300800.0;

} // namespace

bool isCalendarDate(double date) { return std::isfinite(date) && date >= 0.0 && date < kEndOfYear9999; }

TimeComponents timeComponentsBetween(double from, double to) {
    const std::int64_t total = truncatedSeconds(from, to);
    TimeComponents c;
    c.hours = total / 3600;  // C++ division truncates toward zero: every part keeps the sign
    c.minutes = (total % 3600) / 60;
    c.seconds = total % 60;
    return c;
}

std::int64_t hoursBetween(double from, double to) { return truncatedSeconds(from, to) / 3600; }
std::int64_t minutesBetween(double from, double to) { return truncatedSeconds(from, to) / 60; }
std::int64_t secondsBetween(double from, double to) { return truncatedSeconds(from, to); }

double startOfNextDay(double date) {
    ::tzset();  // follow changes of TZ made while running
    const auto start = static_cast<std::time_t>(std::floor(date));
    const long today = dayKey(localFields(start));

    // Local days are at most 25 hours long (26 in a few historical zones), so the next day has
    // begun 27 hours later. Find its first second by bisection: works whether midnight exists,
    // is skipped or repeated by a daylight-saving change.
    std::time_t before = start;  // still today
    std::time_t after = start + 27 * 3600;
    while (dayKey(localFields(after)) <= today) after += 3600;  // defensive, never expected
    while (after - before > 1) {
        const std::time_t middle = before + (after - before) / 2;
        if (dayKey(localFields(middle)) > today) {
            after = middle;
        } else {
            before = middle;
        }
    }
    return static_cast<double>(after);
}

LocalDateFields localDateFields(double date) {
    ::tzset();
    const std::tm t = localFields(static_cast<std::time_t>(std::floor(date)));
    return LocalDateFields{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday};
}

} // namespace plat
