/*
 * Times the library's conversions between locale names and LCIDs against ICU, and its reading of
 * numbers against strtod_l. Each benchmark function builds its inputs first, then hands them to
 * cycleThrough with the one call to measure. The two sides of a pair draw on the same source,
 * lcids() or numbers(), so that they convert the same inputs.
 */
#include "comparison.h"

#include <crux/locale/lcid.h>
#include <crux/locale/state.h>

#include <QRandomGenerator>

#include <unicode/uloc.h>

#include <clocale>
#include <cstdlib>
#include <vector>

namespace crux::bench {
namespace {

// Every built-in locale but "C".
std::vector<unsigned int> lcids()
{
    std::vector<unsigned int> all;
    // With an empty default, an empty name means that the LCID is unknown. The counter is wider
    // than 16 bits, so it can step past 0xffff and end the loop.
    for (unsigned int lcid = 1; lcid <= 0xffff; ++lcid) {
        if (!locale::toLocaleName(lcid, {}).isEmpty())
            all.push_back(lcid);
    }
    return all;
}

void ourToLCID(benchmark::State& state)
{
    std::vector<QString> names;
    for (const unsigned int lcid : lcids())
        names.push_back(locale::toLocaleName(lcid, {}));
    cycleThrough(state, names, [](const QString& name) { return locale::toLCID(name, 0); });
}

void peerToLCID(benchmark::State& state)
{
    // uloc_getLCID takes a char string; converting the names here keeps that cost out of the
    // measured call.
    std::vector<QByteArray> names;
    for (const unsigned int lcid : lcids())
        names.push_back(locale::toLocaleName(lcid, {}).toLatin1());
    cycleThrough(state, names, [](const QByteArray& name) { return uloc_getLCID(name); });
}

void ourToName(benchmark::State& state)
{
    const QString def;
    cycleThrough(state, lcids(),
                 [&](unsigned int lcid) { return locale::toLocaleName(lcid, def); });
}

void peerToName(benchmark::State& state)
{
    cycleThrough(state, lcids(), [](unsigned int lcid) {
        char name[ULOC_FULLNAME_CAPACITY];
        // ICU functions return at once if the status passed in already holds a failure, so each
        // call starts from a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        return uloc_getLocaleForLCID(lcid, name, sizeof name, &status);
    });
}

// What a spreadsheet holds: whole numbers, amounts, measurements and computed results.
std::vector<QByteArray> numbers()
{
    // The fixed seed gives both sides the same 1,024 texts: 256 rounds of four.
    QRandomGenerator random(1);
    std::vector<QByteArray> all;
    for (int round = 0; round < 256; ++round) {
        all.push_back(QByteArray::number(random.bounded(100'000)));
        all.push_back(QByteArray::number(random.bounded(20'000.0) - 10'000, 'f', 2));
        all.push_back(QByteArray::number(random.bounded(1e-3), 'e', 5));
        all.push_back(QByteArray::number(random.bounded(1e3), 'g', 15));
    }
    return all;
}

void ourToDouble(benchmark::State& state)
{
    static locale::KLocale& english = *locale::createLocale("en_US");
    cycleThrough(state, numbers(), [](const QByteArray& text) {
        char* end = nullptr;
        return english.toDouble(text.constData(), &end);
    });
}

void peerToDouble(benchmark::State& state)
{
    // The "C" locale fixes the decimal point as '.', whatever locale the process runs in.
    static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", nullptr);
    cycleThrough(state, numbers(), [](const QByteArray& text) {
        char* end = nullptr;
        return ::strtod_l(text.constData(), &end, c);
    });
}

const Comparison toLCID("locale name to LCID", ourToLCID, "uloc_getLCID", peerToLCID, 0.3);
const Comparison toName("LCID to locale name", ourToName, "uloc_getLocaleForLCID", peerToName,
                        0.35);
const Comparison toDouble("text to double", ourToDouble, "strtod_l", peerToDouble, 0.7);

} // namespace
} // namespace crux::bench
