#pragma once

// The read and write functions that Qt calls for our formats (see inisettings.h).

#include "base/ini/iniformat.h"

#include <QIODevice>
#include <QSettings>

namespace crux::ini {

/// Parses the file that Qt opened, and takes its fingerprint.
bool readFile(QIODevice& device, QSettings::SettingsMap& map, Encoding encoding);

/// Writes `map`, Qt's settings of the file, under Qt's lock: as they are when the file on disk is
/// what Qt last saw; else this process's own changes laid on what is on disk now.
bool writeFile(QIODevice& device, const QSettings::SettingsMap& map, Encoding encoding);

} // namespace crux::ini
