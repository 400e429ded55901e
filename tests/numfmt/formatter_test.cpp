/*
 * Pins what formatDoubleU16 writes for a double: digits, rounding, layout, sign, exponent and the
 * cut at the end of the buffer. A Case holds the arguments and the expected text; expectTexts()
 * tries it at every capacity that matters, while formatted() makes one call with a large buffer.
 * The texts are mostly written out by hand. For the rounding after the fifteenth digit,
 * doublesWithGuard() derives values from the power table, and the last test compares random
 * doubles with printf.
 */
#include "numfmt/formatter.h"

#include "numfmt/powertable.h"
#include "support/libclocales.h"
#include "support/testing.h"

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

namespace crux::numfmt {
namespace {

using Limits = std::numeric_limits<double>;

struct Case {
    double value;
    int kind;
    int precision;
    QString text;
    // The members from here on have defaults, so a row names them only when needed, in this order:
    // {1.5, FixedLayout, 1, "+1.5", 0, true} sets forcePlus.
    int flags = 0;
    bool forcePlus = false;
    bool trimZeros = false;
};

int write(const Case& each, WCHAR* buffer, int capacity)
{
    return formatDoubleU16(each.precision, buffer, capacity, each.forcePlus, each.kind,
                           each.trimZeros, each.flags, false, each.value);
}

QString formatted(const Case& each)
{
    // Room for 399 units and the terminating zero, a limit that the tests with a huge precision
    // run into.
    WCHAR buffer[400];
    return QString::fromUtf16(buffer, write(each, buffer, std::size(buffer)));
}

// Also that every smaller buffer gets the start of the text, and nothing beyond its end.
void expectTexts(std::initializer_list<Case> cases)
{
    for (const Case& each : cases) {
        // Starts with one unit to spare and ends where only the terminating zero fits. "123.46" is
        // tried from 8 down to 1, and 4 gives "123".
        for (int capacity = each.text.size() + 2; capacity > 0; --capacity) {
            SCOPED_TRACE(testing::Message() << each.text << " in " << capacity << " units");
            const QString start = each.text.left(capacity - 1);
            // The 20 units past the capacity must keep their filling, which shows a write beyond
            // the end.
            std::u16string buffer(capacity + 20, u'~');
            const int result = write(each, buffer.data(), capacity);
            ASSERT_EQ(QString::fromUtf16(buffer.c_str()), start);
            // The result is the length of the text as cut. Infinities and NaNs give -1 although
            // their text is written, except that a capacity of 1 gives 0.
            ASSERT_EQ(result, std::isfinite(each.value) || capacity == 1 ? start.size() : -1);
            ASSERT_EQ(buffer.find_first_not_of(u'~', capacity), buffer.npos);
        }
    }
}

TEST(Formatter, FixedLayoutRoundsHalfUpInDecimal)
{
    // The double nearest to 2.675 lies just below it, and printf gives 2.67. Here the rounding
    // starts from the decimal digits 2.67500000000000 and gives 2.68. A negative number that
    // rounds to zero keeps its sign, but -0.0 has none.
    expectTexts({
        {123.456, FixedLayout, 2, "123.46"},
        {2.675, FixedLayout, 2, "2.68"},
        {1.25, FixedLayout, 1, "1.3"},
        {0.5, FixedLayout, 0, "1"},
        {0.4, FixedLayout, 0, "0"},
        {-2.5, FixedLayout, -1, "-3"},
        {0.006, FixedLayout, 2, "0.01"},
        {0.0004, FixedLayout, 2, "0.00"},
        {-0.0004, FixedLayout, 2, "-0.00"},
        {0.00123, FixedLayout, 4, "0.0012"},
        {9.9999, FixedLayout, 2, "10.00"},
        {99.5, FixedLayout, 0, "100"},
        {-0.0, FixedLayout, 2, "0.00"},
        {12345.678, FixedLayout, 3, "12345.678"},
    });
}

TEST(Formatter, ZerosStandForDigitsBeyondTheFifteenth)
{
    // 123456789012345678 becomes the 15 digits 123456789012346 and three zeros. 1 - DBL_EPSILON
    // has 15 nines and then a 7, so the carry runs through to 1.
    expectTexts({
        {1e16, FixedLayout, 2, "10000000000000000.00"},
        {-123456789012345678.0, FixedLayout, 0, "-123456789012346000"},
        {1.0 / 3, FixedLayout, 20, "0.33333333333333300000"},
        {0.1 + 0.2, FixedLayout, 17, "0.30000000000000000"},
        {1 - DBL_EPSILON, FixedLayout, 16, "1.0000000000000000"},
        {DBL_MAX, ExponentLayout, 16, "1.7976931348623200e+308"},
    });
}

// printf rounds each of these up.
TEST(Formatter, TheFifteenthDigitIsItsOwn)
{
    expectTexts({
        {2.433290595024335, GeneralLayout, 15, "2.43329059502433"},
        {715332.1245206655, GeneralLayout, 15, "715332.124520665"},
        {1e-313, GeneralLayout, 15, "1.00000000001328e-313"},
    });
}

double fromBits(std::uint64_t bits)
{
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

constexpr std::uint64_t kBillion = 1'000'000'000;

// The inverse of `factor` modulo `modulus`, which have no common divisor.
std::uint64_t inverse(std::uint64_t factor, std::uint64_t modulus)
{
    // Euclid's algorithm, in which `previous` and `current` times `factor` stay congruent to `a`
    // and `b`. For factor 3 and modulus 10, (a, b) goes from (10, 3) over (3, 1) to (1, 0) and
    // `previous` ends as -3, which the return turns into 7: 3 * 7 = 21.
    std::int64_t previous = 0, current = 1;
    for (std::int64_t a = modulus, b = factor % modulus; b != 0;) {
        const std::int64_t quotient = a / b;
        a = std::exchange(b, a - quotient * b);
        previous = std::exchange(current, previous - quotient * current);
    }
    // The cast keeps the remainder signed; an unsigned one would turn a negative `previous` into a
    // huge number with another remainder.
    return (previous % std::int64_t(modulus) + modulus) % modulus;
}

// Normal doubles whose 15 leading digits, as the power table gives them, are followed by exactly
// `guard` billionths of the last one (more than a billion when a carry is still to come), at most
// one per exponent. Their mantissa is high * 10^9 + low: the guard fixes the high part modulo 10^9
// once the low part is chosen.
std::vector<double> doublesWithGuard(std::uint64_t guard)
{
    constexpr std::uint64_t kOne = std::uint64_t{1} << 52;
    std::vector<double> found;
    // The exponents 1 to 2046 are those of normal doubles, and the table starts with the first of
    // them.
    for (std::uint64_t exponent = 1; exponent < 2047 && found.size() < 40; ++exponent) {
        const Pow2DecimalRecord& power = pow2DecimalTable[exponent - 1];
        // digitsLow may share factors with 10^9 and then has no inverse. Dividing both by the
        // common divisor leaves a solvable congruence, provided the divisor also divides `wanted`.
        const std::uint64_t divisor = std::gcd(std::uint64_t{power.digitsLow}, kBillion);
        const std::uint64_t modulus = kBillion / divisor;
        const std::uint64_t factor = inverse(power.digitsLow / divisor, modulus);
        for (std::uint64_t step = 1; step < 3000; ++step) {
            // The multiplier has no factor 2 or 5, so different steps give different low parts,
            // spread over the range: 618033989, then 236067978.
            const std::uint64_t low = step * 618'033'989 % kBillion;
            const std::uint64_t below = low * power.digitsLow / kBillion;
            // The guard is `below` plus a remainder modulo 10^9, so the difference must be from 0
            // to 999999999.
            if (below > guard || guard - below >= kBillion)
                continue;
            // What high * digitsLow must leave modulo 10^9. A billion is added before subtracting
            // because the numbers are unsigned.
            const std::uint64_t wanted =
                (guard - below + kBillion - low * power.digitsHigh % kBillion) % kBillion;
            if (wanted % divisor != 0)
                continue;
            const std::uint64_t residue = wanted / divisor * factor % modulus;
            // The smallest high part that reaches 2^52, rounded up. For low = 618033989 it is
            // 4503600; one less would give 4503599618033989, below 4503599627370496.
            const std::uint64_t least = (kOne - low + kBillion - 1) / kBillion;
            // Goes up from `least` to the next number with the wanted residue, which may overshoot
            // the mantissa's range and is checked below.
            const std::uint64_t high = least + (residue + modulus - least % modulus) % modulus;
            const std::uint64_t mantissa = high * kBillion + low;
            const std::uint64_t middle = low * power.digitsHigh + high * power.digitsLow;
            const std::uint64_t leading = high * power.digitsHigh + middle / kBillion;
            // The mantissa must stay below 2^53 and the leading part must have 15 digits. The
            // upper bound leaves room for a carry and a rounding without a sixteenth.
            if (mantissa >= 2 * kOne || leading < 100'000'000'000'000
                || leading >= 900'000'000'000'000)
                continue;
            EXPECT_EQ(middle % kBillion + below, guard);
            // The leading bit of a normal double is not stored, so it is taken off.
            found.push_back(fromBits(exponent << 52 | (mantissa - kOne)));
            break;
        }
    }
    return found;
}

// 15 digits and the power of ten of the first.
std::pair<std::uint64_t, int> digitsIn(const QByteArray& text)
{
    const QList<QByteArray> parts = text.split('e');
    // Removes the point after the first digit. The exponents are compared as numbers, since printf
    // writes "e+00" where the formatter writes "e+0".
    return {QByteArray(parts[0]).remove(1, 1).left(15).toULongLong(), parts[1].toInt()};
}

// A half rounds down when it follows the 15 digits, and up when it follows a carry into them.
TEST(Formatter, TheGuardDecidesAtEachHalf)
{
    expectTexts({{fromBits(0x4022ebd884173fd5), GeneralLayout, 15, "9.46063626083189"}});

    const struct {
        std::uint64_t guard;
        bool roundsUp;
    } cases[] = {
        {499'999'999, false},   {500'000'000, false},  {500'000'001, true},
        {1'499'999'999, false}, {1'500'000'000, true}, {1'500'000'001, true},
    };
    for (const auto& [guard, roundsUp] : cases) {
        const std::vector<double> values = doublesWithGuard(guard);
        // Keeps the loop below from passing with few values or none.
        ASSERT_GE(values.size(), 20u) << guard;
        for (const double value : values) {
            // The table's rounding moves the exact value far less than a unit from the half, so
            // cutting it after 15 digits gives the digits before any rounding.
            char exact[40];
            std::snprintf(exact, sizeof exact, "%.24e", value);
            auto expected = digitsIn(exact);
            // With a guard above a billion the cut digits already hold the carry, so `roundsUp`
            // adds only the rounding that follows it.
            expected.first += roundsUp ? 1 : 0;
            EXPECT_EQ(digitsIn(formatted({value, ExponentLayout, 14, {}}).toLatin1()), expected)
                << guard << " after " << exact;
        }
    }
}

TEST(Formatter, GeneralLayoutChoosesByTheExponent)
{
    // 999999.5 has the exponent 5, below the precision 6, so it stays in fixed layout though
    // rounding gives it a seventh digit. With FixedSmallNumbers, 1.2e-18 takes 19 decimals;
    // 1.23e-18 would take 20 and gets an exponent.
    expectTexts({
        {0.0, GeneralLayout, 6, "0"},
        {123456, GeneralLayout, 6, "123456"},
        {1234567, GeneralLayout, -1, "1.23457e+6"},
        {999999.5, GeneralLayout, 6, "1000000"},
        {1200.5, GeneralLayout, 15, "1200.5"},
        {1e15, GeneralLayout, 6, "1e+15"},
        {5, GeneralLayout, 0, "5e+0"},
        {0.0001, GeneralLayout, 6, "0.0001"},
        {1e-5, GeneralLayout, 6, "1e-5"},
        {1.2e-10, GeneralLayout, 6, "0.00000000012", FixedSmallNumbers},
        {1.2e-18, GeneralLayout, 6, "0.0000000000000000012", FixedSmallNumbers},
        {1.23e-18, GeneralLayout, 6, "1.23e-18", FixedSmallNumbers},
    });
}

TEST(Formatter, OptionsShapeTheSignTheZerosAndTheExponent)
{
    // A zero is written with the exponent -1. The carry in 9.96 raises the exponent to 1. Trimming
    // removes the point along with the zeros: "100.00" becomes "100".
    expectTexts({
        {12, ExponentLayout, 6, "1.200000e+1"},
        {0, ExponentLayout, 6, "0.000000e-1"},
        {9.96, ExponentLayout, 1, "1.0e+1"},
        {1, ExponentLayout, 2, "1.00E+0", CapitalExponent},
        {1, ExponentLayout, 2, "1.00e+00", TwoDigitExponent},
        {1e100, ExponentLayout, 0, "1e+100", TwoDigitExponent},
        {1, ExponentLayout, 2, "1.00e+000", ThreeDigitExponent},
        {1, ExponentLayout, 2, "1.00e0", NoExponentPlus},
        {0.1, ExponentLayout, 2, "1.00e-1", NoExponentPlus},
        {1.5, FixedLayout, 1, "+1.5", 0, true},
        {-1.5, FixedLayout, 1, "-1.5", 0, true},
        {100.001, FixedLayout, 2, "100", 0, false, true},
        {0.0001, FixedLayout, 2, "0", 0, false, true},
        {1500, ExponentLayout, 6, "1.5e+3", 0, false, true},
    });
}

TEST(Formatter, WritesTheSmallestNumbersAndThoseThatAreNone)
{
    // 1.5e-308 is below the smallest normal double. The fixed layout writes such a number as a
    // bare "0", without sign or decimals, while the other layouts keep its digits.
    expectTexts({
        {1e-300, FixedLayout, 2, "0.00"},
        {-1.5e-308, FixedLayout, 2, "0"},
        {1.5e-308, ExponentLayout, 6, "1.500000e-308"},
        {Limits::denorm_min(), GeneralLayout, 6, "4.94066e-324"},
        {2 * Limits::denorm_min(), GeneralLayout, 6, "9.88131e-324"},
        {3 * Limits::denorm_min(), GeneralLayout, 6, "1.4822e-323"},
        {Limits::infinity(), FixedLayout, 2, "+1.#INF", 0, true},
        {-Limits::infinity(), GeneralLayout, 2, "-1.#INF"},
        {Limits::quiet_NaN(), FixedLayout, 2, "1.#QNAN"},
        {Limits::signaling_NaN(), FixedLayout, 2, "1.#SNAN"},
    });
}

TEST(Formatter, SurvivesAnyPrecisionAndCapacity)
{
    // 1 + 300 + 1 + 97 units fill the 399 that formatted() has room for. In the next case the
    // zeros use up that room before the exponent.
    EXPECT_EQ(formatted({1e300, FixedLayout, INT_MAX, {}}),
              "1" + QString(300, '0') + "." + QString(97, '0'));
    EXPECT_EQ(formatted({1.5, ExponentLayout, INT_MAX, {}}), "1.5" + QString(396, '0'));
    EXPECT_EQ(formatted({0.00025, GeneralLayout, INT_MAX, {}}), "0.00025");

    const Case one{1, FixedLayout, 0, {}};
    // A single unit is enough, since a capacity of zero or less must write nothing, not even the
    // terminating zero.
    WCHAR untouched = u'~';
    for (const int capacity : {0, -1, INT_MIN})
        EXPECT_EQ(write(one, &untouched, capacity), -1);
    EXPECT_EQ(untouched, u'~');
    EXPECT_EQ(write(one, nullptr, 10), -1);
}

TEST(Formatter, TheCLibrarysLocaleChangesNothing)
{
    test::installLibcLocales();
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8"));
    // Without this check the test would prove nothing if the locale still used a point.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    expectTexts({
        {1234.5678, FixedLayout, 2, "1234.57"},
        {-1.5e-7, GeneralLayout, 6, "-1.5e-7"},
        {0.25, ExponentLayout, 3, "2.500e-1"},
    });
}

TEST(Formatter, AgreesWithPrintfToOneUnitOfTheLastDigit)
{
    // The generator has its default seed, so each run checks the same numbers and a failure comes
    // back.
    std::mt19937_64 random;
    int checked = 0;
    int different = 0;
    while (checked < 200'000) {
        // Random bits spread the values over all exponents; zeros, subnormals, infinities and NaNs
        // are passed over.
        const double value = fromBits(random());
        if (!std::isnormal(value))
            continue;
        ++checked;

        char expected[32];
        std::snprintf(expected, sizeof expected, "%.14e", value);
        // At least two exponent digits, as printf writes them, so that equal numbers give equal
        // texts.
        const QByteArray ours =
            formatted({value, ExponentLayout, 14, {}, TwoDigitExponent}).toLatin1();
        if (ours == expected)
            continue;
        ++different;
        // The value of the fifteenth digit: for an exponent of 5 it is 10^-9. At the low end it
        // falls to 10^-322, below the normal doubles, hence long double. The factor 1.01 allows
        // for errors in this arithmetic.
        const long double unit = std::pow(10.0L, ours.split('e').last().toInt() - 14);
        const long double error = std::strtold(ours, nullptr) - std::strtold(expected, nullptr);
        ASSERT_LT(std::abs(error), 1.01L * unit) << ours.data() << " for " << expected;
    }
    // Fewer than 1000 of the 200000 texts may differ.
    EXPECT_LT(different, checked / 200);
}

} // namespace
} // namespace crux::numfmt
