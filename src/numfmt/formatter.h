#pragma once

// Writes a double as UTF-16 text with at most 15 significant digits; zeros stand for any further
// ones. It allocates nothing, ignores the C locale and may be called from any thread.
//
//     WCHAR text[32];
//     formatDoubleU16(2, text, 32, false, FixedLayout, false, 0, false, 2.675); // "2.68"

#include <crux/compat/types.h>

namespace crux::numfmt {

enum DoubleLayout {
    ExponentLayout = 0, ///< 1.50e+3, with `precision` decimals. Zero has the exponent -1.
    FixedLayout = 1,    ///< 1500.00, with `precision` decimals
    GeneralLayout = 2,  ///< either, with `precision` significant digits and no trailing zeros
};

enum DoubleFlag {
    CapitalExponent = 1,    ///< 1E+3
    TwoDigitExponent = 4,   ///< 1e+03
    ThreeDigitExponent = 6, ///< 1e+003
    NoExponentPlus = 8,     ///< 1e3
    FixedSmallNumbers = 16, ///< the general layout is fixed up to 19 decimals, not down to 0.0001
};

/// Writes `value` in the `DoubleLayout` `kind` with the `DoubleFlag`s `flags`, cut to fit
/// `bufChars` units with its NUL, and returns the length written.
///
/// A negative `precision` means 6 in the general layout and 0 in the others. `trimZeros` drops
/// trailing zero decimals, and `localeDecimal` asks for the decimal point of the format locale.
///
/// Every number is written with its own digits, the smallest subnormals too: 4.94066e-324 and
/// 9.88131e-324 in the general layout, never a zero with an exponent that no double has.
///
/// Returns -1 without writing when `buffer` is null or `bufChars` is below 1. Infinities and NaNs
/// are written as "1.#INF", "1.#QNAN" and "1.#SNAN", and give -1 too.
int formatDoubleU16(int precision, WCHAR* buffer, int bufChars, bool forcePlus, int kind,
                    bool trimZeros, int flags, bool localeDecimal, double value);

} // namespace crux::numfmt
