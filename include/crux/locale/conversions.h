#pragma once

/// \file
/// Numbers under a locale that is given by its name:
///
///     crux::locale::decimalPoint("fr_FR");                // ','
///     crux::locale::toDouble("-0,5e2", nullptr, "de_DE"); // -50
///
/// The thread rule of <crux/locale/state.h> holds, and the first `toDouble` with a name must run
/// alone too.

#include <crux/export.h>

#include <QString>

namespace crux::locale {

/// The decimal point that Qt knows for `name`, or for the process's numeric category when `name` is
/// empty. The null character when that name is not valid.
CRUX_EXPORT QChar decimalPoint(const QString& name);

/// `KLocale::toDouble` of an object for `localeName`, which is kept until `clear()`. A locale that
/// is unknown, or has no separators built in, reads a full stop as the decimal point.
///
/// A null name stands for `current()`. Without a current object nothing is read: the result is 0,
/// and `end` is the start of `text`. An 8-bit name is Latin-1.
///@{
CRUX_EXPORT double toDouble(const char* text, char** end, const char* localeName);
CRUX_EXPORT double toDouble(const ushort* text, ushort** end, const ushort* localeName);
///@}

/// Whether `name` is valid, is one of the built-in locales, and gives a valid object.
CRUX_EXPORT bool isSupported(const QString& name);

} // namespace crux::locale
