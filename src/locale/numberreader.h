#pragma once

#include <QString>

#include <clocale>

namespace crux::locale {

/// How a locale object writes numbers.
struct NumberSyntax {
    const QString& decimalPoint;
    const QString& thousandsSeparator;
    locale_t cLocale; ///< libc's "C", which is built in and so cannot be missing
};

/// `KLocale::toDouble`: what libc reads once the decimal point is turned into a full stop.
///@{
double readNumber(const char* text, char** end, const NumberSyntax& syntax);
double readNumber(const ushort* text, ushort** end, const NumberSyntax& syntax);
///@}

} // namespace crux::locale
