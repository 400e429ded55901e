#pragma once

#include <QSettings>

// The names under which the suite keeps its settings, whatever identity the process has.
namespace crux::suite {

constexpr QLatin1String kOrganization("Tallowin", 8);
constexpr QLatin1String kProduct("Rudezo", 6);
constexpr QLatin1String kVersion("6.0", 3);

/// Opens the suite's own settings.
inline QSettings settings(QSettings::Scope scope = QSettings::UserScope)
{
    return QSettings(QSettings::NativeFormat, scope, kOrganization, kProduct);
}

} // namespace crux::suite
