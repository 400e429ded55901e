/*
 * Times both directions of the library's date conversion: serial date to fields against gmtime_r,
 * and fields to serial date against QDate and QTime. The workloads cycle through the same 4096
 * random moments, each prepared in the three forms that the conversions start from.
 */
#include "comparison.h"

#include <crux/compat/dates.h>

#include <QDate>
#include <QTime>

#include <random>
#include <vector>

namespace crux::bench {
namespace {

constexpr std::size_t kMomentCount = 4096;

struct Moment {
    std::time_t time;
    double date;
    KBrokenDownTime fields;
};

// From 1930 to 2070.
std::vector<Moment> moments()
{
    // The default seed gives both sides of a comparison the same moments.
    std::mt19937 random;
    std::uniform_int_distribution<std::time_t> seconds(-1'260'000'000, 3'150'000'000);
    std::vector<Moment> all(kMomentCount);
    for (Moment& moment : all) {
        moment.time = seconds(random);
        _XDateFromTime(moment.time, &moment.date);
        _XTmFromDate(&moment.fields, moment.date);
    }
    return all;
}

void ourBreakDown(benchmark::State& state)
{
    KBrokenDownTime fields{};
    // The temporary vector is built before the timed loop and lives until cycleThrough returns.
    cycleThrough(state, moments(),
                 [&](const Moment& moment) { return _XTmFromDate(&fields, moment.date); });
}

void peerBreakDown(benchmark::State& state)
{
    std::tm fields{};
    cycleThrough(state, moments(),
                 [&](const Moment& moment) { return ::gmtime_r(&moment.time, &fields); });
}

void ourSerial(benchmark::State& state)
{
    cycleThrough(state, moments(), [](const Moment& moment) {
        const KBrokenDownTime& f = moment.fields;
        double date = 0;
        _XDateFromTm(f.year, f.month, f.day, f.hour, f.minute, f.second, &date);
        return date;
    });
}

void peerSerial(benchmark::State& state)
{
    // Day 0 of the serial date. Noon on 1 January 1900 is 2 days and 43,200,000 of 86,400,000
    // milliseconds later, which gives 2.5.
    const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    cycleThrough(state, moments(), [epoch](const Moment& moment) {
        const KBrokenDownTime& f = moment.fields;
        return static_cast<double>(QDate(f.year, f.month, f.day).toJulianDay() - epoch)
               + QTime(f.hour, f.minute, f.second).msecsSinceStartOfDay() / 86'400'000.0;
    });
}

const Comparison breakDown("serial date to fields", ourBreakDown, "gmtime_r", peerBreakDown, 0.35);
const Comparison serial("fields to serial date", ourSerial, "QDate and QTime", peerSerial, 0.5);

} // namespace
} // namespace crux::bench
