#pragma once

// Every power of two that a double's exponent can stand for, in decimal. The compiler computes the
// table, so it costs nothing at load.

#include <array>
#include <cstdint>

namespace crux::numfmt {

/// 18 significant digits: (digitsHigh * 10^9 + digitsLow) * 10^(exponent10 - 17).
struct Pow2DecimalRecord {
    std::int32_t exponent10;
    std::uint32_t digitsHigh;
    std::uint32_t digitsLow;
};

constexpr int kRecordOfOne = 1074;
constexpr int kZeroRecord = 2098;

using Pow2DecimalTable = std::array<Pow2DecimalRecord, kZeroRecord + 1>;

/// Record i stands for 2^(i - kRecordOfOne), and the last one for zero.
extern const Pow2DecimalTable pow2DecimalTable;

} // namespace crux::numfmt
