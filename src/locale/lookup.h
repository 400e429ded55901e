#pragma once

// The way to the rows of the locale table. A row lives as long as the process. Thread-safe.

#include "locale/localetable.h"

#include <QString>

namespace crux::locale {

/// The row with `lcid`, or null. Of two rows that share an LCID, the later one.
const LocaleRecord* findLocaleByLCID(unsigned int lcid);

/// The row called `name`, or null. Only the case of ASCII letters is ignored: neither "en-US" nor
/// "en_US.UTF-8" finds a row.
const LocaleRecord* findLocaleByName(const QString& name);

/// The name of a row that a lookup gave. Copies share it, and so allocate nothing.
const QString& nameOf(const LocaleRecord& row);

} // namespace crux::locale
