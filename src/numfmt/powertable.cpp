#include "numfmt/powertable.h"

namespace crux::numfmt {
namespace {

using Wide = __uint128_t;

constexpr std::uint32_t kBillion = 1'000'000'000;
constexpr Wide kQuintillion = Wide{kBillion} * kBillion;

// A number to 37 digits. The 19 spare ones absorb what a thousand truncating steps lose.
class LongDecimal
{
public:
    constexpr void twice() { multiply(2); }

    constexpr void halve()
    {
        multiply(5);
        --m_exponent;
    }

    // The 18th digit is raised only by a 19th of 6 or more.
    constexpr Pow2DecimalRecord record() const
    {
        const Wide digits = (m_digits + 4 * kQuintillion) / (10 * kQuintillion);
        return {m_exponent, static_cast<std::uint32_t>(digits / kBillion),
                static_cast<std::uint32_t>(digits % kBillion)};
    }

private:
    static constexpr Wide kOne = kQuintillion * kQuintillion;

    constexpr void multiply(unsigned int factor)
    {
        m_digits *= factor;
        if (m_digits >= 10 * kOne) {
            m_digits /= 10;
            ++m_exponent;
        }
    }

    Wide m_digits = kOne;
    std::int32_t m_exponent = 0;
};

constexpr Pow2DecimalTable computeTable()
{
    Pow2DecimalTable table{};
    LongDecimal rising;
    for (int index = kRecordOfOne; index < kZeroRecord; ++index, rising.twice())
        table[index] = rising.record();
    LongDecimal falling;
    for (int index = kRecordOfOne; index >= 0; --index, falling.halve())
        table[index] = falling.record();
    table[kZeroRecord] = {-16, 0, 0};

    // These three are slightly off the true powers. They decide the last digit of some numbers,
    // which must keep the text that they have always had.
    table[kRecordOfOne - 51].digitsLow = 850'062'591;
    table[kRecordOfOne + 51].digitsLow = 368'524'810;
    table[kRecordOfOne + 79].digitsLow = 807'314'590;
    return table;
}

} // namespace

constexpr Pow2DecimalTable pow2DecimalTable = computeTable();

} // namespace crux::numfmt
