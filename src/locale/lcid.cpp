/*
 * Translates between LCIDs and locale names through the locale table, and finds the LCIDs of the
 * current, system, default and keyboard locales. Those four give 0 when the table has no row for
 * the locale.
 */
#include <crux/locale/lcid.h>

#include <crux/locale/names.h>
#include <crux/locale/state.h>

#include "locale/lookup.h"

#include <QLocale>

namespace crux::locale {

unsigned int currentLCID()
{
    const KLocale* locale = current();
    // This comes from the current locale object, so setLocale(), which changes only the stored
    // category names, does not affect it.
    return locale ? locale->getLCID(KLocaleCategory::All) : 0;
}

unsigned int systemLCID()
{
    return toLCID(system(), 0);
}

unsigned int systemDefaultLCID()
{
    return systemLCID();
}

unsigned int userDefaultLCID()
{
    return systemLCID();
}

unsigned int defaultLCID()
{
    return toLCID(defaultLocale(), 0);
}

unsigned int keyboardLCID()
{
    // Qt is asked on each call, whereas system() keeps its first non-empty answer.
    return toLCID(QLocale::system().name(), 0);
}

quintptr getKeyboard(unsigned int)
{
    return 0;
}

unsigned int toLCID(const QString& name, unsigned int def)
{
    const LocaleRecord* row = findLocaleByName(name);
    return row ? row->lcid : def;
}

QString toLocaleName(unsigned int lcid, const QString& def)
{
    const LocaleRecord* row = findLocaleByLCID(lcid);
    return row ? nameOf(*row) : def;
}

QString toNativeName(unsigned int lcid, const QString& def)
{
    const LocaleRecord* row = findLocaleByLCID(lcid);
    if (!row)
        return def;
    // A known locale without a native name gives an empty string, not `def`.
    return *row->nativeName ? QString::fromUtf16(row->nativeName) : QString();
}

bool setLocale(KLocaleCategory category, unsigned int lcid)
{
    // An unknown LCID becomes a null name, which Qt resolves to "C"; isValidLocale() rejects it,
    // and the category keeps its name.
    return setLocale(category, toLocaleName(lcid, QString()));
}

} // namespace crux::locale
