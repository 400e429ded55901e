#pragma once

#include <crux/locale/localeobject.h>

#include <QString>

namespace crux::locale {

/// The one object for exactly `name`, which is made on first use and lives until `clear()`.
///@{
KLocale* cachedLocale(QLatin1String name);
KLocale* cachedLocale(QStringView name);
///@}

} // namespace crux::locale
