#pragma once
// Calendar arithmetic on dates (seconds since the Unix epoch) in the local time zone (TZ).
// The differences work like calendar components of hours, minutes and seconds: whole units,
// truncated toward zero, so a date 0.5 s in the past is 0 seconds away, not -1.
#include <cstdint>

namespace plat {

// The split of an interval into whole hours, minutes and seconds; all three carry the same
// sign (all <= 0 once the later date has passed).
struct TimeComponents {
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t totalSeconds() const { return hours * 3600 + minutes * 60 + seconds; }
};

// Whether a date is one this arithmetic works on: finite and from the epoch to the end of the
// year 9999 (a stored date outside that is damage; the differences above would not fit).
bool isCalendarDate(double date);

// Hours, minutes and seconds from `from` to `to`.
TimeComponents timeComponentsBetween(double from, double to);
// Whole hours, minutes, seconds from `from` to `to` (each alone, not a split).
std::int64_t hoursBetween(double from, double to);
std::int64_t minutesBetween(double from, double to);
std::int64_t secondsBetween(double from, double to);

// The first moment of the local calendar day after the one holding `date` (local midnight,
// or the first existing moment of that day when a daylight-saving change skips midnight).
double startOfNextDay(double date);

// The local calendar fields of a date (month 1..12, day 1..31, weekday 0 = Sunday).
struct LocalDateFields {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;
};
LocalDateFields localDateFields(double date);

} // namespace plat
