#pragma once

/// \file
/// The process's locale objects, and the name that it uses for each category:
///
///     using crux::locale::KLocaleCategory;
///     crux::locale::init();
///     crux::locale::getLocale(KLocaleCategory::Time);           // "en_GB", from LC_TIME
///     crux::locale::current()->getLCID(KLocaleCategory::All);   // the system locale's
///
/// The objects belong to the library, and live until `clear()`.
///
/// Any thread may be the first to use the locale services, while others use them too: the first
/// that needs the objects builds them, once, and the others wait for it. Once they are built any
/// thread may ask. A host's own call of `init()` must run alone, as must `clear`, `setCurrent`,
/// `createLocale` and `setLocale`.

#include <crux/export.h>
#include <crux/locale/localeobject.h>

#include <QString>

namespace crux::locale {

/// Makes the objects for the system locale and for "C", and takes the categories' names from the
/// environment. Always true; later calls do nothing until `clear()`.
///
/// It also sets the libc locale of the whole process from the environment, LC_NUMERIC included,
/// and loads the sort dictionary for a Chinese locale.
CRUX_EXPORT bool init();

/// Deletes every object that the library made, so that the next use starts anew. The categories'
/// names stay. Does nothing before `init()`.
CRUX_EXPORT void clear();

/// The current object, after running `init()` when there is none. Null only when null was made
/// current since `init()`.
CRUX_EXPORT KLocale* current();

/// The name of `current()`; empty when there is none, or its locale is not a built-in one.
CRUX_EXPORT QString currentLocale();

/// Makes `locale`, which stays the caller's and may be null, the current object. Always true.
CRUX_EXPORT bool setCurrent(KLocale* locale);

/// The object for "C", which suits files and protocols; null before `init()`. Never builds the
/// objects, but a call while another thread builds them waits for that build, as `getLocale` does.
///@{
CRUX_EXPORT KLocale* C();
CRUX_EXPORT KLocale* IO();
///@}

/// A new object for `name`, known or not. Never null.
CRUX_EXPORT KLocale* createLocale(const QString& name);

/// The process's name for `category`; empty for an unknown category, and until one is set.
CRUX_EXPORT QString getLocale(KLocaleCategory category);

/// Changes what `getLocale` answers, and nothing else; a name that differs only in case is left as
/// it was. False for an unknown category or a name that is not valid.
CRUX_EXPORT bool setLocale(KLocaleCategory category, const QString& name);

} // namespace crux::locale
