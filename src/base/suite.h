#pragma once

#include "base/regularfile.h"

#include <QSettings>
#include <QStandardPaths>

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

/// The file of the suite's own settings, whether or not Qt may read them. Nothing is opened: a
/// settings object of Qt's would read the file at once, and wait for good on a FIFO there.
inline QString settingsPath(QSettings::Scope scope)
{
    // Where Qt looks: the user's folder first, then the system's.
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    return folders.value(scope == QSettings::UserScope ? 0 : 1) + u'/' + kOrganization + u'/'
           + kProduct + QLatin1String(".conf");
}

} // namespace crux::suite
