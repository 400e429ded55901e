#pragma once

#include "base/ini/settingsfile.h"

#include <QSettings>

// The names under which the suite keeps its settings, whatever identity the process has.
namespace crux::suite {

constexpr QLatin1String kOrganization("Tallowin", 8);
constexpr QLatin1String kProduct("Rudezo", 6);
constexpr QLatin1String kVersion("6.0", 3);

/// Opens the suite's own settings, or settings under an empty name when one of their paths holds
/// anything but a regular file (see `openSettings`).
inline IniSettings settings(QSettings::Scope scope = QSettings::UserScope)
{
    return openSettings(scope, kOrganization, kProduct, QSettings::NativeFormat);
}

/// The file of the suite's own settings in `scope`, whether or not Qt may read them. Nothing is
/// opened: a settings object of Qt's would read the file at once, and wait for good on a FIFO.
inline QString settingsPath(QSettings::Scope scope)
{
    return settingsPaths(scope, kOrganization, kProduct, QLatin1String(".conf")).value(0);
}

} // namespace crux::suite
