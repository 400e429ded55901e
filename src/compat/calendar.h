#pragma once

// The Gregorian calendar, with days numbered from 1 January of the year 0. The arithmetic works in
// years that begin in March, whose leap day comes last.

#include <crux/compat/dates.h>

#include <QtGlobal>

#include <array>
#include <cstdint>

namespace crux::calendar {

constexpr unsigned int kFirstOfMarch = 60;
constexpr unsigned int kDaysIn400Years = 146097;
constexpr unsigned int kDaysIn4Years = 1461;

// By month, from 1.
inline constexpr std::uint16_t kCommonLength[] = {0,  31, 28, 31, 30, 31, 30,
                                                  31, 31, 30, 31, 30, 31};
inline constexpr std::uint16_t kDaysSinceMarch[] = {0,   306, 337, 0,   31,  61, 92,
                                                    122, 153, 184, 214, 245, 275};

struct DayOfYear {
    std::uint8_t month;
    std::uint8_t day;
    std::uint16_t number; // in a common year
};

inline constexpr auto kDaysFromMarch = [] {
    std::array<DayOfYear, 366> days{};
    std::uint16_t number = 0;
    for (std::uint8_t month = 1; month <= 12; ++month) {
        for (std::uint8_t day = 1; day <= kCommonLength[month]; ++day)
            days[kDaysSinceMarch[month] + day - 1] = {month, day, ++number};
    }
    days.back() = {2, 29, 60};
    return days;
}();

// Without a branch, which the processor would mispredict. A century that 16 divides, 400 does too.
constexpr bool isLeapYear(unsigned int year)
{
    return (year & (year % 100 == 0 ? 15 : 3)) == 0;
}

/// A time as callers give it. Negative fields come out as too large.
struct Fields {
    Fields(int year, int month, int day, int hour, int minute, int second)
        : year(year), month(month), day(day), hour(hour), minute(minute), second(second)
    {}

    /// The length of the month is left to `isRealDay`.
    bool areInRange() const
    {
        return Q_LIKELY(year <= 9999) && Q_LIKELY(month - 1 < 12) && Q_LIKELY(hour < 24)
               && Q_LIKELY(minute < 60) && Q_LIKELY(second < 60);
    }

    bool isLeapDay() const { return month == 2 && day == 29; }

    bool isRealDay() const
    {
        return Q_LIKELY(day - 1 < kCommonLength[month]) || (isLeapDay() && isLeapYear(year));
    }

    int marchYear() const { return static_cast<int>(year) - (month <= 2); }

    int dayNumber() const
    {
        const unsigned int years = marchYear() + 400; // never negative
        const unsigned int centuries = years / 100;
        const unsigned int days = kDaysIn4Years * years / 4 - centuries + centuries / 4;
        return static_cast<int>(days + kDaysSinceMarch[month] + day - 1 + kFirstOfMarch
                                - kDaysIn400Years);
    }

    unsigned int secondOfDay() const { return 3600 * hour + 60 * minute + second; }

    unsigned int year, month, day, hour, minute, second;
};

/// Fills in the date of `time`, but not its weekday.
inline void setCalendarDate(KBrokenDownTime& time, unsigned int dayNumber)
{
    // In quarter days all centuries have one length, and so have the years within a century.
    const unsigned int quarters = 4 * (dayNumber - kFirstOfMarch) + 3;
    const unsigned int inCentury = quarters % kDaysIn400Years | 3;
    const unsigned int year = quarters / kDaysIn400Years * 100 + inCentury / kDaysIn4Years;
    const DayOfYear date = kDaysFromMarch[inCentury % kDaysIn4Years / 4];

    const bool isNextYear = date.month <= 2;
    time.year = static_cast<int>(year + isNextYear);
    time.month = date.month;
    time.day = date.day;
    time.dayOfYear = date.number + (isLeapYear(year) & !isNextYear);
}

} // namespace crux::calendar
