#include <crux/locale/conversions.h>

#include <crux/locale/names.h>
#include <crux/locale/state.h>

#include "locale/localeunix.h"
#include "locale/lookup.h"
#include "locale/state_p.h"

#include <QLocale>

#include <cerrno>

namespace crux::locale {
namespace {

template <typename Unit, typename Name>
double convert(const Unit* text, Unit** end, Name localeName)
{
    // Looking for a libc locale sets errno, which the caller would take for the conversion's.
    const int callersErrno = errno;
    KLocale* locale = localeName.isNull() ? current() : cachedLocale(localeName);
    errno = callersErrno;

    // Without a locale object the answer is that of a text with no number: 0, with `end` at the
    // start.
    if (locale)
        return locale->toDouble(text, end);
    if (end)
        *end = const_cast<Unit*>(text);
    return 0;
}

} // namespace

QChar decimalPoint(const QString& name)
{
    // An empty name stands for the Numeric category's locale; a name that Qt cannot resolve gives
    // a null character.
    const QString wanted = name.isEmpty() ? getLocale(KLocaleCategory::Numeric) : name;
    return isValidLocale(wanted) ? QLocale(wanted).decimalPoint() : QChar();
}

double toDouble(const char* text, char** end, const char* localeName)
{
    return convert(text, end, QLatin1String(localeName));
}

double toDouble(const ushort* text, ushort** end, const ushort* localeName)
{
    return convert(text, end, QStringView(localeName));
}

bool isSupported(const QString& name)
{
    // Qt, the table and libc must all agree. The object is a temporary outside the cache, and it
    // is built only for names that pass the two cheaper tests.
    return isValidLocale(name) && findLocaleByName(name) && KLocaleUnix(name).isValid();
}

} // namespace crux::locale
