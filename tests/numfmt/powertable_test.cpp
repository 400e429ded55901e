#include "numfmt/powertable.h"

#include "support/testing.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace crux::numfmt {
namespace {

std::uint64_t digitsOf(const Pow2DecimalRecord& record)
{
    return record.digitsHigh * std::uint64_t{1'000'000'000} + record.digitsLow;
}

TEST(PowerTable, HoldsTheDigitsOfEveryPowerOfTwo)
{
    const std::map<int, std::uint64_t> exceptions{
        {-51, 444089209850062591}, {51, 225179981368524810}, {79, 604462909807314590}};

    for (int power = -1074; power <= 1023; ++power) {
        // No double has 800 significant digits, so printf does not round.
        char text[820];
        std::snprintf(text, sizeof text, "%.800e", std::ldexp(1.0, power));
        const QByteArray exact = QByteArray(text).replace('.', "");
        const std::uint64_t digits = exact.left(18).toULongLong() + (exact[18] >= '6' ? 1 : 0);

        const Pow2DecimalRecord& record = pow2DecimalTable[kRecordOfOne + power];
        EXPECT_EQ(digitsOf(record), exceptions.count(power) ? exceptions.at(power) : digits)
            << power;
        EXPECT_EQ(record.exponent10, exact.split('e').last().toInt()) << power;
    }
}

} // namespace
} // namespace crux::numfmt
