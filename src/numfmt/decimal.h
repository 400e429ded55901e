#pragma once

// The decimal digits of a double, found with integer arithmetic alone. They are rounded to 15
// first and to the wanted number afterwards, so 2.675 becomes 2.68 as its reader expects, although
// the double lies just below. About one value in a thousand differs from printf's in the 15th
// digit.

#include <cstdint>

namespace crux::numfmt {

class Decimal
{
public:
    static constexpr int kMaxDigits = 15;

    /// The magnitude of `value`, which must be finite.
    explicit Decimal(double value);

    /// The significant digits and one more, as a number of 16 digits; or 0.
    std::uint64_t digits() const { return m_digits; }

    /// The power of ten of the first digit; -1 for zero.
    int exponent() const { return m_exponent; }

    /// The number of digits without trailing zeros; 1 for zero.
    int significantDigits() const;

    /// Rounds half up after `count` digits, and leaves the digits beyond them meaningless. A carry
    /// out of the first digit raises the exponent.
    void roundTo(std::int64_t count);

private:
    void carry();

    std::uint64_t m_digits = 0;
    int m_exponent = 0;
};

} // namespace crux::numfmt
