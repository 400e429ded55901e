#pragma once

#include <cstdint>

namespace crux::locale {

/// One built-in locale. The texts lie in the row itself: a table without pointers needs neither
/// construction nor relocation when the library is loaded.
struct LocaleRecord {
    std::uint32_t lcid;
    char name[12];          ///< language, script and region joined by "_"
    std::uint32_t codePage; ///< the Windows ANSI code page, or 0
    char script[5];         ///< an ISO 15924 code; empty only for "C"
    char scripts[21];       ///< every script in use, each followed by ";"
    char windowsName[56];   ///< "Language_Country.codePage", in a few rows
    char decimalPoint[2];   ///< this and the next two are empty in most rows
    char thousandsSeparator[2];
    char grouping[3];        ///< the sizes of the digit groups, as libc writes them
    char16_t nativeName[48]; ///< the name in its own language; empty only for "C"
};

constexpr int kLocaleCount = 355;

/// Reach its rows through the lookups of "locale/lookup.h".
extern const LocaleRecord localeTable[kLocaleCount];

} // namespace crux::locale
