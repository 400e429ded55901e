#include <crux/locale/names.h>

#include "base/once.h"

#include <QLocale>

namespace crux::locale {

QString system()
{
    static OnceNonEmpty<QString> kept;
    return kept.get([] { return QLocale::system().name(); });
}

QString systemDefault()
{
    return system();
}

QString userDefault()
{
    return system();
}

QString defaultLocale()
{
    return QStringLiteral("en_US");
}

bool isValidLocale(const QString& name)
{
    // Qt takes every name that it cannot resolve for "C".
    const QLatin1String c("C");
    return name == c || QLocale(name).name() != c;
}

char nameSeparator()
{
    return '_';
}

} // namespace crux::locale
