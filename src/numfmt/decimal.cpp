#include "numfmt/decimal.h"

#include "numfmt/powertable.h"

#include <array>
#include <cstring>

namespace crux::numfmt {
namespace {

constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 17> powers{1};
    for (std::size_t index = 1; index < powers.size(); ++index)
        powers[index] = powers[index - 1] * 10;
    return powers;
}();

constexpr std::uint64_t kBillion = kPowersOfTen[9];

// A mantissa times its power of two.
struct Product {
    std::uint64_t leading;
    std::uint64_t guard; // billionths of the last leading digit; may exceed a billion
    int exponent;        // of the first digit, if there are 16 leading ones
};

Product multiply(std::uint64_t mantissa, const Pow2DecimalRecord& power)
{
    const std::uint64_t high = mantissa / kBillion;
    const std::uint64_t low = mantissa % kBillion;
    const std::uint64_t middle = low * power.digitsHigh + high * power.digitsLow;
    return {high * power.digitsHigh + middle / kBillion,
            middle % kBillion + low * power.digitsLow / kBillion, power.exponent10 + 16};
}

// Most subnormals give fewer than 15 leading digits, the two smallest none. The guard fills them
// up.
Product widened(Product product)
{
    int shift = 0;
    for (std::uint64_t scaled = product.leading; scaled < kPowersOfTen[14] && shift < 15; ++shift)
        scaled *= 10;

    product.leading *= kPowersOfTen[shift];
    product.exponent -= shift;
    if (shift < 9) {
        product.leading += product.guard / kPowersOfTen[9 - shift];
        product.guard = product.guard * kPowersOfTen[shift] % kBillion;
    } else {
        product.leading += product.guard * kPowersOfTen[shift - 9];
        product.guard = 0;
    }
    return product;
}

Product productOf(double value)
{
    constexpr int kFractionBits = 52;
    constexpr std::uint64_t kImplicitOne = std::uint64_t{1} << kFractionBits;
    constexpr std::uint64_t kExponentMask = 0x7ff;

    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t fraction = bits % kImplicitOne;
    if (const std::uint64_t biasedExponent = bits >> kFractionBits & kExponentMask)
        return multiply(kImplicitOne + fraction, pow2DecimalTable[biasedExponent - 1]);
    return multiply(fraction, pow2DecimalTable[fraction != 0 ? 0 : kZeroRecord]);
}

// The guard may hold a carry of one digit as well as the digits below it. A half without a carry
// rounds down, a half above a carry (exactly 1.5 billion) rounds up.
std::uint64_t roundedFrom15Digits(const Product& product)
{
    constexpr std::uint64_t kHalf = kBillion / 2;
    const std::uint64_t raised = product.guard > kHalf ? (product.guard - kHalf) / kBillion + 1 : 0;
    return (product.leading + raised) * 10;
}

std::uint64_t roundedFrom16Digits(const Product& product)
{
    const std::uint64_t leading = product.leading + (product.guard > kBillion ? 1 : 0);
    // An exact half rounds down.
    return (leading + (product.guard > 0 ? 5 : 4)) / 10 * 10;
}

} // namespace

Decimal::Decimal(double value)
{
    Product product = productOf(value);
    const bool has16Digits = product.leading >= kPowersOfTen[15];
    if (product.leading < kPowersOfTen[14] && product.leading + product.guard != 0)
        product = widened(product);
    m_digits = has16Digits ? roundedFrom16Digits(product) : roundedFrom15Digits(product);
    m_exponent = has16Digits ? product.exponent : product.exponent - 1;
    carry();
}

int Decimal::significantDigits() const
{
    int count = kMaxDigits + 1;
    for (std::uint64_t rest = m_digits; count > 1 && rest % 10 == 0; rest /= 10)
        --count;
    return count;
}

void Decimal::roundTo(std::int64_t count)
{
    if (count >= 0 && count < kMaxDigits) {
        m_digits += 5 * kPowersOfTen[kMaxDigits - count];
        carry();
    }
}

void Decimal::carry()
{
    if (m_digits >= kPowersOfTen[16]) {
        m_digits /= 10;
        ++m_exponent;
    }
}

} // namespace crux::numfmt
