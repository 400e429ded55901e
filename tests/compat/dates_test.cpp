#include <crux/compat/dates.h>

#include "support/libclocales.h"
#include "support/testing.h"

#include <array>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

namespace crux {
namespace {

constexpr double kSecond = 1.0 / 86400;
constexpr double kUnixEpoch = 25569;

using Fields = std::array<int, 6>; // year, month, day, hour, minute, second

Fields fieldsOf(const KBrokenDownTime& time)
{
    return {time.year, time.month, time.day, time.hour, time.minute, time.second};
}

std::optional<double> serialOf(const Fields& f, bool b1904 = false)
{
    double date = 0;
    const BOOL done = _XDateFromTm2(f[0], f[1], f[2], f[3], f[4], f[5], b1904, &date);
    return done ? std::optional(date) : std::nullopt;
}

std::int64_t ticksOf(const FILETIME& time)
{
    return static_cast<std::int64_t>(std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime);
}

std::int64_t ticksOf(std::time_t time)
{
    return (time + 11644473600) * 10'000'000;
}

TEST(Dates, EveryDayAgreesWithTheSystemsCalendar)
{
    constexpr int kFirstOfYear0 = -693959;
    for (int day = kFirstOfYear0; day <= 2958465; ++day) {
        const int second = (2958465 - day) % 86400;
        const std::time_t time = std::time_t{day - 25569} * 86400 + second;
        std::tm utc{};
        ::gmtime_r(&time, &utc);
        const Fields f{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour,        utc.tm_min,     utc.tm_sec};

        const int serial = day > 60 ? day : day - 1;
        const double date = serial + (serial < 0 ? -second : second) / 86400.0;
        ASSERT_EQ(serialOf(f), date);

        FILETIME fileTime{};
        ASSERT_TRUE(_XFileTimeFromTm(f[0], f[1], f[2], f[3], f[4], f[5], &fileTime));
        ASSERT_EQ(ticksOf(fileTime), ticksOf(time));
        if (double back = 0; f[0] >= 1601) {
            ASSERT_TRUE(_XDateFromFileTime(&fileTime, &back));
            ASSERT_EQ(back, date);
        }

        if (day < 0)
            continue;
        KBrokenDownTime ours{};
        ASSERT_EQ(_XTmFromDate2(false, true, 0, &ours, nullptr, nullptr, day + second * kSecond),
                  S_OK);
        ASSERT_EQ(fieldsOf(ours), f);
        ASSERT_EQ(ours.weekday, utc.tm_wday);
        ASSERT_EQ(ours.dayOfYear, utc.tm_yday + 1);
    }
}

TEST(Dates, TheYear1900HasADayZeroAndALeapDay)
{
    const struct {
        double date;
        Fields fields;
        int weekday;
        int dayOfYear;
    } cases[] = {
        {0, {1900, 1, 0}, 6, 0},       {1, {1900, 1, 1}, 0, 1},    {31, {1900, 1, 31}, 2, 31},
        {32, {1900, 2, 1}, 3, 32},     {60, {1900, 2, 29}, 3, 60}, {61, {1900, 3, 1}, 4, 61},
        {366, {1900, 12, 31}, 1, 366}, {367, {1901, 1, 1}, 2, 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.date);
        KBrokenDownTime time{};
        time.reserved = 7;
        EXPECT_EQ(_XTmFromDate(&time, each.date), S_OK);
        EXPECT_EQ(fieldsOf(time), each.fields);
        EXPECT_EQ(time.weekday, each.weekday);
        EXPECT_EQ(time.dayOfYear, each.dayOfYear);
        EXPECT_EQ(time.reserved, 7);
        EXPECT_EQ(serialOf(each.fields), each.date);

        FILETIME fileTime{};
        EXPECT_EQ(_XFileTimeFromDate(&fileTime, each.date), each.date != 0 && each.date != 60);
    }
}

TEST(Dates, EachSystemEndsAtTheStartOfTheLastDayOf9999)
{
    for (const auto& [b1904, last] : {std::pair{false, 2958465.0}, {true, 2957003.0}}) {
        KBrokenDownTime time{};
        EXPECT_EQ(_XTmFromDate2(b1904, false, 0, &time, nullptr, nullptr, last), S_OK);
        for (const double bad : {last + 0.5, -0.001, std::nan(""), HUGE_VAL})
            EXPECT_EQ(_XTmFromDate2(b1904, false, 0, &time, nullptr, nullptr, bad), E_INVALIDARG);
        EXPECT_EQ(fieldsOf(time), (Fields{9999, 12, 31}));
        EXPECT_EQ(serialOf({9999, 12, 31}, b1904), last);
        EXPECT_FALSE(_XDataIsDoubleOverflow_Up(b1904, last));
        EXPECT_TRUE(_XDataIsDoubleOverflow_Up(b1904, last + 0.5));
    }

    KBrokenDownTime first{};
    _XTmFromDate2(true, false, 0, &first, nullptr, nullptr, 0);
    EXPECT_EQ(fieldsOf(first), (Fields{1904, 1, 1}));
    EXPECT_EQ(first.weekday, 5);
}

// The seconds go through a text and back, which the C library would read with a comma.
TEST(Dates, SecondsAreRoundedToTheDigitsAskedForWhateverTheCLocale)
{
    test::installLibcLocales();
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8"));
    constexpr double kUntouched = -1;
    const struct {
        int digits;
        double seconds;
        Fields fields;
        double total;
        double fraction;
    } cases[] = {
        {0, 86399.6, {1900, 2, 29}, 86400.1, kUntouched},
        {0, 86399.4, {1900, 2, 28, 23, 59, 59}, 86399.9, kUntouched},
        {-1, 86399.6, {1900, 2, 28, 23, 59, 59}, 86399.6, kUntouched},
        {2, 86399.996, {1900, 2, 29}, 86400, 0.0005},
        {2, 3725.126, {1900, 2, 28, 1, 2, 5}, 3725.13, 0.1305},
        {5, 50000.12389, {1900, 2, 28, 13, 53, 20}, 50000.123, 0.1235},
        {std::numeric_limits<int>::max(), 1.25, {1900, 2, 28, 0, 0, 1}, 1.25, 0.2505},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.seconds);
        KBrokenDownTime time{};
        double total = 0;
        double fraction = kUntouched;
        _XTmFromDate2(false, false, each.digits, &time, &total, &fraction,
                      59 + each.seconds * kSecond);
        EXPECT_EQ(fieldsOf(time), each.fields);
        EXPECT_NEAR(total, 59 * 86400 + each.total, 1e-6);
        EXPECT_NEAR(fraction, each.fraction, 1e-6);
    }
}

TEST(Dates, FieldsOutOfRangeAreRefused)
{
    const Fields cases[] = {
        {-1, 1, 1},
        {10000, 1, 1},
        {2000, 0, 1},
        {2000, 13, 1},
        {1901, 1, 0},
        {2000, 1, -1},
        {2000, 4, 31},
        {1900, 2, 30},
        {2100, 2, 29},
        {2000, 1, 1, 24},
        {2000, 1, 1, -1},
        {2000, 1, 1, 0, 60},
        {2000, 1, 1, 0, 0, 60},
    };
    for (const Fields& f : cases) {
        SCOPED_TRACE(testing::PrintToString(f));
        double date = 7;
        FILETIME fileTime{7, 0};
        EXPECT_FALSE(_XDateFromTm(f[0], f[1], f[2], f[3], f[4], f[5], &date));
        EXPECT_FALSE(_XFileTimeFromTm(f[0], f[1], f[2], f[3], f[4], f[5], &fileTime));
        EXPECT_EQ(date, 7);
        EXPECT_EQ(ticksOf(fileTime), 7);
    }
}

TEST(Dates, FileTimesHoldWholeSeconds)
{
    FILETIME fileTime{};
    EXPECT_FALSE(_XFileTimeFromDate(&fileTime, -1));
    ASSERT_TRUE(_XFileTimeFromDate(&fileTime, kUnixEpoch + 0.6 * kSecond));
    EXPECT_EQ(ticksOf(fileTime), ticksOf(std::time_t{1}));

    double date = 0;
    fileTime = {9'999'999, 0};
    _XDateFromFileTime(&fileTime, &date);
    EXPECT_EQ(date, -109206);
    fileTime = {0, 0x80000000};
    _XDateFromFileTime(&fileTime, &date);
    EXPECT_EQ(std::floor(date), 10675199 - 109205);
}

TEST(Dates, SystemTimesAreTakenAsLocalTime)
{
    qputenv("TZ", "EAST-6");
    ::tzset();
    double date = 0;
    EXPECT_EQ(_XDateFromTime(0, &date), 1);
    EXPECT_EQ(date, kUnixEpoch + 0.25);
    EXPECT_EQ(_XDateFromTime2(0, true, &date), 1);
    EXPECT_EQ(_XDateFromTime(std::time_t{1} << 40, &date), 0);
    EXPECT_EQ(_XDateFromTime(std::numeric_limits<std::time_t>::max(), &date), E_FAIL);
    EXPECT_EQ(date, kUnixEpoch + 0.25 - 1462);

    double before = 0;
    double after = 0;
    _XDateFromTime(std::time(nullptr), &before);
    const double now = _XGetCurrentTime();
    _XDateFromTime(std::time(nullptr), &after);
    EXPECT_TRUE(before <= now && now <= after);
}

TEST(Dates, ContinuousDaysRunUpwardBeforeTheEpoch)
{
    for (const auto& [date, days] : {std::pair{-1.25, -0.75}, {-2.0, -2.0}, {3.25, 3.25}}) {
        EXPECT_EQ(_XDoubleFromDate(date), days);
        EXPECT_EQ(_XDateFromDouble(days), date);
    }
}

} // namespace
} // namespace crux
