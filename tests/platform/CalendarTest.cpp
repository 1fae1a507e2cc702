/*
 * Checks the platform calendar helpers: whole time components between two instants, the start of
 * the next local day, and the date fields of an instant. The helper utc() builds the instants as
 * doubles. Cases that depend on the zone set it through a TimeZoneScope that lasts for that case
 * only, so each expectation is tied to the named zone.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Calendar.h"
#include "platform/TimeZoneScope.h"

namespace {

using plat::TimeZoneScope;

// Defaults the time of day to zero, so a case can name a bare date as its midnight in UTC.
double utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return plat::utcDate(year, month, day, hour, minute, second);
}

// Each row is an offset from a base instant. The parts share one sign and each truncates toward
// zero: -3725 is 3600 + 120 + 5, so it gives -1 h, -2 min and -5 s.
TEST(Calendar, ComponentsAreWholeUnitsTruncatedTowardZeroWithOneSign) {
    struct Row {
        double seconds;
        std::int64_t h, m, s;
    } rows[] = {
        {1170.0, 0, 19, 30},      // 19:30 left on a life
        {11100.0, 3, 5, 0},       // 03:05:00 to the next quest
        {59.9, 0, 0, 59},         // never rounds up
        {-0.5, 0, 0, 0},          // half a second late is not yet a whole second
        {-1.0, 0, 0, -1},         // one whole second late: all parts negative
        {-3725.0, -1, -2, -5},
        {7200.0, 2, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.seconds);
        // The base of 1000 is the same in every row, so only the difference between the two
        // instants is tested.
        const auto c = plat::timeComponentsBetween(1000.0, 1000.0 + r.seconds);
        EXPECT_EQ(c.hours, r.h);
        EXPECT_EQ(c.minutes, r.m);
        EXPECT_EQ(c.seconds, r.s);
        // The total must equal the offset truncated toward zero: 59.9 gives 59 and -0.5 gives 0.
        EXPECT_EQ(c.totalSeconds(), static_cast<std::int64_t>(r.seconds));
    }
    // 7199 s is 1 h 59 min 59 s, so it holds 1 whole hour and 119 whole minutes. Swapping the two
    // instants only flips the sign.
    EXPECT_EQ(plat::hoursBetween(0, 7199), 1);
    EXPECT_EQ(plat::minutesBetween(0, 7199), 119);
    EXPECT_EQ(plat::secondsBetween(0, 7199.9), 7199);
    EXPECT_EQ(plat::minutesBetween(7199, 0), -119);
}

// The zone field names a zone of the time-zone database, and the what field labels the trace. The
// date and the expected value are UTC instants made by utc().
struct NextDayCase {
    const char* zone;
    const char* what;
    double date;
    double expected;
};

// In the Berlin summer, at UTC+2, the instant 22:30 UTC on 13 May is already 00:30 on 14 May
// locally. The next local midnight is therefore 00:00 on 15 May, which is 22:00 UTC on the 14th.
TEST(Calendar, StartOfNextDayIsLocalMidnightAcrossMonthYearAndDaylightSaving) {
    const NextDayCase cases[] = {
        {"UTC", "mid-day", utc(2014, 5, 13, 16, 53), utc(2014, 5, 14)},
        {"UTC", "exactly midnight moves a whole day", utc(2014, 5, 13), utc(2014, 5, 14)},
        {"UTC", "last second of the day", utc(2014, 5, 13, 23, 59, 59) + 0.9, utc(2014, 5, 14)},
        {"UTC", "month end", utc(2014, 4, 30, 12), utc(2014, 5, 1)},
        {"UTC", "leap day", utc(2016, 2, 28, 12), utc(2016, 2, 29)},
        {"UTC", "year end", utc(2014, 12, 31, 23, 59), utc(2015, 1, 1)},
        // Berlin: UTC+1 in winter, UTC+2 in summer; clocks go forward 2014-03-30 02:00.
        {"Europe/Berlin", "local evening is UTC afternoon", utc(2014, 5, 13, 22, 30), utc(2014, 5, 14, 22)},
        {"Europe/Berlin", "day of the spring change (23 hours)", utc(2014, 3, 29, 23, 30), utc(2014, 3, 30, 22)},
        {"Europe/Berlin", "day before the spring change", utc(2014, 3, 29, 12), utc(2014, 3, 29, 23)},
        {"Europe/Berlin", "day of the autumn change (25 hours)", utc(2014, 10, 25, 23, 0), utc(2014, 10, 26, 23)},
        {"Europe/Berlin", "local year end", utc(2014, 12, 31, 22, 59), utc(2014, 12, 31, 23)},
        // Sao Paulo 2014: clocks jumped from 00:00 to 01:00 on 19 October; that day starts at 01:00.
        {"America/Sao_Paulo", "midnight that does not exist", utc(2014, 10, 18, 12), utc(2014, 10, 19, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + ": " + c.what);
        // The zone is set before startOfNextDay and localDateFields are called, and it holds until
        // the end of this iteration.
        TimeZoneScope zone(c.zone);
        const double next = plat::startOfNextDay(c.date);
        EXPECT_EQ(next, c.expected);
        // The result must lie strictly after the date, so an instant at exactly midnight moves on
        // by a whole day instead of returning itself.
        EXPECT_GT(next, c.date);
        const auto fields = plat::localDateFields(next);
        // Only the minutes and seconds must be zero, not the hour. The Sao Paulo day in the last
        // case starts at 01:00 local time, which is 03:00 UTC at UTC-2.
        EXPECT_EQ(fields.minute, 0);
        EXPECT_EQ(fields.second, 0);
    }
}

TEST(Calendar, LocalDateFieldsFollowTheZone) {
    TimeZoneScope zone("Europe/Berlin");
    // Berlin is at UTC+1 in winter, so 23:30 UTC on 31 December is 00:30 on 1 January. The year,
    // the month and the day all roll over together.
    const auto f = plat::localDateFields(utc(2014, 12, 31, 23, 30));
    EXPECT_EQ(f.year, 2015);
    EXPECT_EQ(f.month, 1);
    EXPECT_EQ(f.day, 1);
    EXPECT_EQ(f.hour, 0);
    EXPECT_EQ(f.minute, 30);
    EXPECT_EQ(f.weekday, 4);  // Thursday
}

} // namespace
