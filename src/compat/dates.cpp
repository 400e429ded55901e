/*
 * Converts serial dates to and from calendar fields and FILETIME ticks, and turns time_t into
 * serials, mostly by way of the day numbers of the calendar helpers. A serial is a count of days
 * from an epoch with the time of day as its fraction. Serials of the 1900 epoch count a 29
 * February 1900 that the Gregorian calendar lacks, so days before March 1900 need a correction by
 * one in both directions. The shorter entry points call the general ones with the 1900 epoch.
 * Nothing is kept between calls.
 */
#include <crux/compat/dates.h>

#include "compat/calendar.h"
#include "numfmt/formatter.h"

#include <QString>

#include <cmath>
#include <cstdint>

using namespace crux::calendar;

namespace {

// Day numbers.
constexpr int kFileTimeEpoch = 584754;
// 1 March 1900 is day 694020 and so gets serial 61, one after the phantom day.
constexpr int kEpoch1900 = 693959; // as seen from March 1900 and later
// 1 January 1904 itself, which therefore has serial 0.
constexpr int kEpoch1904 = 695421;
// 31 December 9999.
constexpr int kLastDay = 3652424;

constexpr int kPhantomLeapDay = 60; // the serial of 29 February 1900
constexpr int kSecondsPerDay = 86400;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

int epoch(BOOL b1904)
{
    return b1904 ? kEpoch1904 : kEpoch1900;
}

// Below zero the time still counts away from zero: day -1 at 06:00 is -1.25, not -0.75.
double serialDate(int day, unsigned int secondOfDay)
{
    const double time = secondOfDay / double{kSecondsPerDay};
    return Q_LIKELY(day >= 0) ? day + time : day - time;
}

// Expects a serial from 0 to 366. Up to 60 the month and day are replaced: 0 becomes 0 January, 32
// becomes 1 February, 60 becomes 29 February. From 61 on they are right already, and only the day
// of the year moves up by one.
void applyPhantomLeapDay(KBrokenDownTime& time, int serial)
{
    time.year = 1900;
    time.dayOfYear = serial;
    if (serial <= kPhantomLeapDay) {
        time.month = serial <= 31 ? 1 : 2;
        time.day = serial <= 31 ? serial : serial - 31;
    }
}

// Rounds in decimal, as the seconds would be shown. Digits beyond the buffer are cut off.
double roundedSeconds(double seconds, int decimals)
{
    using namespace crux::numfmt;
    constexpr int kCapacity = 10;
    WCHAR text[kCapacity];
    const int length =
        formatDoubleU16(decimals, text, kCapacity, false, FixedLayout, false, 0, false, seconds);
    return QStringView(text, length).toDouble();
}

} // namespace

HRESULT _XTmFromDate2(BOOL b1904, BOOL bNoExcel1900, int nSecDigits, KBrokenDownTime* time,
                      double* totalSeconds, double* secondFraction, double date)
{
    // Written as a negation so that NaN is refused too.
    if (!(date >= 0) || _XDataIsDoubleOverflow_Up(b1904, date))
        return E_INVALIDARG;

    // Half a second turns the truncation further down into rounding, and may carry into the next
    // day.
    if (nSecDigits == 0)
        date += 0.5 / kSecondsPerDay;
    int serial = static_cast<int>(date);
    double seconds = (date - serial) * kSecondsPerDay;
    if (nSecDigits > 0) {
        seconds = roundedSeconds(seconds, nSecDigits);
        // 86399.9996 rounded to three digits is a full day, which must carry or the hour would be
        // 24.
        if (seconds == kSecondsPerDay) {
            seconds = 0;
            ++serial;
        }
    }

    const unsigned int dayNumber = serial + epoch(b1904);
    setCalendarDate(*time, dayNumber);
    if (Q_UNLIKELY(serial <= 366) && !b1904 && !bNoExcel1900)
        applyPhantomLeapDay(*time, serial);
    // 0 is Sunday. The phantom day leaves this alone, so serial 1 is a Sunday and serial 61 a
    // Thursday.
    time->weekday = static_cast<int>((dayNumber - 1) % 7);

    const auto wholeSeconds = static_cast<unsigned int>(seconds);
    const unsigned int minutes = wholeSeconds / 60;
    time->hour = static_cast<int>(minutes / 60);
    time->minute = static_cast<int>(minutes % 60);
    time->second = static_cast<int>(wholeSeconds % 60);

    if (totalSeconds)
        *totalSeconds = serial * double{kSecondsPerDay} + seconds;
    if (secondFraction && nSecDigits > 0)
        *secondFraction = seconds - wholeSeconds + 0.0005;
    return S_OK;
}

HRESULT _XTmFromDate(KBrokenDownTime* time, double date)
{
    return _XTmFromDate2(false, false, 0, time, nullptr, nullptr, date);
}

BOOL _XDateFromTm2(int year, int month, int day, int hour, int minute, int second, BOOL b1904,
                   double* date)
{
    const Fields fields(year, month, day, hour, minute, second);
    if (!fields.areInRange())
        return false;
    // Two unreal days pass for 1900: a day 0, as in serial 0, and 29 February, which becomes
    // serial 60.
    if (!fields.isRealDay() && !(year == 1900 && (day == 0 || fields.isLeapDay())))
        return false;
    // The phantom leap day pushes all earlier days back.
    const int serial = fields.dayNumber() - (fields.marchYear() < 1900) - epoch(b1904);
    *date = serialDate(serial, fields.secondOfDay());
    return true;
}

BOOL _XDateFromTm(int year, int month, int day, int hour, int minute, int second, double* date)
{
    return _XDateFromTm2(year, month, day, hour, minute, second, false, date);
}

BOOL _XFileTimeFromTm(int year, int month, int day, int hour, int minute, int second,
                      FILETIME* fileTime)
{
    const Fields fields(year, month, day, hour, minute, second);
    // Unlike the serials, ticks have no place for day 0 or the phantom leap day.
    if (!fields.areInRange() || !fields.isRealDay())
        return false;
    const std::int64_t days = fields.dayNumber() - kFileTimeEpoch;
    // FILETIME counts 100 ns ticks from 1601. The product needs the 64 bits that `days` brings.
    const std::uint64_t ticks = (days * kSecondsPerDay + fields.secondOfDay()) * kTicksPerSecond;
    *fileTime = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    return true;
}

BOOL _XDateFromFileTime(const FILETIME* fileTime, double* date)
{
    const std::uint64_t ticks =
        std::uint64_t{fileTime->dwHighDateTime} << 32 | fileTime->dwLowDateTime;
    const auto seconds = static_cast<std::int64_t>(ticks / kTicksPerSecond);
    // 28 February 1900 comes out as 60 here and is lowered to 59, leaving 60 to the phantom day.
    const int day = static_cast<int>(seconds / kSecondsPerDay) + kFileTimeEpoch - kEpoch1900;
    *date = serialDate(day > kPhantomLeapDay ? day : day - 1, seconds % kSecondsPerDay);
    return true;
}

BOOL _XFileTimeFromDate(FILETIME* fileTime, double date)
{
    // The detour through calendar fields rounds to whole seconds and makes serials 0 and 60 fail.
    KBrokenDownTime time{};
    return SUCCEEDED(_XTmFromDate(&time, date))
           && _XFileTimeFromTm(time.year, time.month, time.day, time.hour, time.minute, time.second,
                               fileTime);
}

BOOL _XDateFromTime2(std::time_t time, BOOL b1904, double* date)
{
    std::tm local{};
    if (!::localtime_r(&time, &local))
        return E_FAIL;
    // The year is tested before 1900 is added, so that the sum cannot overflow.
    return local.tm_year <= 9999 - 1900
           && _XDateFromTm2(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                            local.tm_min, local.tm_sec, b1904, date);
}

BOOL _XDateFromTime(std::time_t time, double* date)
{
    return _XDateFromTime2(time, false, date);
}

double _XGetCurrentTime()
{
    double date = 0;
    _XDateFromTime(std::time(nullptr), &date);
    return date;
}

double _XDoubleFromDate(double date)
{
    return date < 0 ? 2 * std::ceil(date) - date : date;
}

// The inverse of `_XDoubleFromDate`: -0.75 becomes -2 + 0.75 = -1.25.
double _XDateFromDouble(double days)
{
    return days < 0 ? 2 * std::floor(days) - days : days;
}

BOOL _XDataIsDoubleOverflow_Up(BOOL b1904, double date)
{
    // The limit is the midnight that begins the last day, serial 2958465 or, from 1904, 2957003.
    return date > kLastDay - epoch(b1904);
}
