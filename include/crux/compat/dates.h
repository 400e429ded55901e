#pragma once

/// \file
/// Serial dates, as spreadsheets keep them: a double whose integer part counts days and whose
/// fraction is the time of day.
///
///     double date = 0;
///     _XDateFromTm(2000, 2, 29, 18, 0, 0, &date); // 36585.75
///     KBrokenDownTime time{};
///     _XTmFromDate(&time, date + 1);              // 1 March 2000, 18:00:00
///
/// In the 1900 system serial 1 is 1 January 1900 and serial 0 its "January 0". By the spreadsheets'
/// convention that year has a 29 February, serial 60, so the weekdays before it are one too early.
/// In the 1904 system, which `b1904` selects, serial 0 is 1 January 1904. The last valid serial of
/// both is the start of 31 December 9999. A negative serial counts its time away from zero: -1.25
/// is day -1 at 06:00.
///
/// Pointers must not be null unless a function says so, and a function that fails writes nothing.
/// All functions are thread-safe.

#include <crux/compat/types.h>
#include <crux/export.h>

#include <ctime>

/// Laid out like the start of `struct tm`, but the month, the year and the day of the year are
/// counted as people count them.
struct KBrokenDownTime {
    int second;
    int minute;
    int hour;
    int day;       ///< 1 to 31; 0 for serial 0 of the 1900 system
    int month;     ///< 1 to 12
    int year;      ///< in full
    int weekday;   ///< 0 is Sunday
    int dayOfYear; ///< 1 to 366; 0 for serial 0 of the 1900 system
    int reserved;  ///< neither read nor written
};

extern "C" {

/// Breaks `date` down. `E_INVALIDARG` when it is negative, past the last valid serial or no number.
///
/// `bNoExcel1900` drops 29 February 1900, which makes serial 1 the last day of 1899. The time is
/// rounded to `nSecDigits` decimals of a second, of which a late hour keeps at most three; with a
/// negative count it is truncated.
///
/// `totalSeconds` receives the seconds since serial 0; with 0 digits, plus the half second that
/// does the rounding. With 1 or more digits `secondFraction` receives the fraction of the second
/// plus 0.0005, so that truncating it to milliseconds is safe. Both may be null.
CRUX_EXPORT HRESULT _XTmFromDate2(BOOL b1904, BOOL bNoExcel1900, int nSecDigits,
                                  KBrokenDownTime* time, double* totalSeconds,
                                  double* secondFraction, double date);

/// `_XTmFromDate2` in the 1900 system, to the nearest second.
CRUX_EXPORT HRESULT _XTmFromDate(KBrokenDownTime* time, double date);

/// The serial date of a time in the years 0 to 9999; false when a field is out of range. The year
/// 1900 has a 29 February in both systems, and a day 0 in every month.
///@{
CRUX_EXPORT BOOL _XDateFromTm2(int year, int month, int day, int hour, int minute, int second,
                               BOOL b1904, double* date);
CRUX_EXPORT BOOL _XDateFromTm(int year, int month, int day, int hour, int minute, int second,
                              double* date);
///@}

/// The file time of a real time in the years 0 to 9999; false when there is no such time. Before
/// 1601 the count is negative.
CRUX_EXPORT BOOL _XFileTimeFromTm(int year, int month, int day, int hour, int minute, int second,
                                  FILETIME* fileTime);

/// The serial date of `fileTime` in the 1900 system, truncated to a second. Always true.
CRUX_EXPORT BOOL _XDateFromFileTime(const FILETIME* fileTime, double* date);

/// The file time of `date` in the 1900 system, to the nearest second. False when `_XTmFromDate`
/// rejects it, and for the days 0 and 60, which never were.
CRUX_EXPORT BOOL _XFileTimeFromDate(FILETIME* fileTime, double date);

/// The serial date of `time` in the local time zone, with the answer of `_XDateFromTm2`.
///
/// Compare the result with 1: it is `E_FAIL`, which is not zero, when `time` has no local time.
///@{
CRUX_EXPORT BOOL _XDateFromTime2(std::time_t time, BOOL b1904, double* date);
CRUX_EXPORT BOOL _XDateFromTime(std::time_t time, double* date);
///@}

/// The local time in the 1900 system, or 0 when it cannot be told.
CRUX_EXPORT double _XGetCurrentTime();

/// Converts to and from a number in which time runs upward before serial 0 too, so that it can be
/// added to and compared: the date -1.25 is the number -0.75.
///@{
CRUX_EXPORT double _XDoubleFromDate(double date);
CRUX_EXPORT double _XDateFromDouble(double days);
///@}

/// Whether `date` is past the last valid serial of its system.
CRUX_EXPORT BOOL _XDataIsDoubleOverflow_Up(BOOL b1904, double date);

} // extern "C"
