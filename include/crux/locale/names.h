#pragma once

/// \file
/// Locale names, which join language, script and region with "_":
///
///     crux::locale::system();               // "de_DE"
///     crux::locale::isValidLocale("xx_YY"); // false
///
/// All functions are thread-safe.

#include <crux/export.h>

#include <QString>

namespace crux::locale {

/// The name of Qt's system locale, which may be "C". The first answer is kept until the process
/// ends.
///@{
CRUX_EXPORT QString system();
CRUX_EXPORT QString systemDefault();
CRUX_EXPORT QString userDefault();
///@}

/// "en_US", which stands in for a system locale that cannot serve.
CRUX_EXPORT QString defaultLocale();

/// Whether `name` is "C" or names a language that Qt knows.
CRUX_EXPORT bool isValidLocale(const QString& name);

/// '_', which joins language, script and region in this namespace.
CRUX_EXPORT char nameSeparator();

} // namespace crux::locale
