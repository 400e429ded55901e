#pragma once

#include "base/regularfile.h"

#include <QSettings>

// The names under which the suite keeps its settings, whatever identity the process has.
namespace crux::suite {

constexpr QLatin1String kOrganization("Tallowin", 8);
constexpr QLatin1String kProduct("Rudezo", 6);
constexpr QLatin1String kVersion("6.0", 3);

/// Opens the suite's own settings, or settings under an empty name when Qt may not read them
/// (see `openSettings`).
inline QSettings settings(QSettings::Scope scope = QSettings::UserScope)
{
    return openSettings(scope, kOrganization, kProduct, QSettings::NativeFormat);
}

/// The file of the suite's own settings, whether or not Qt may read them.
inline QString settingsPath(QSettings::Scope scope)
{
    return QSettings(QSettings::NativeFormat, scope, kOrganization, kProduct).fileName();
}

} // namespace crux::suite
