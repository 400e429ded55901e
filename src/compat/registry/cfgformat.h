#pragma once

// The XML format of the settings registry, which Qt knows under the extension "cfg". The settings
// "_Top" and "Tools/_Path" become, in UTF-8:
//
//     <?xml version="1.0" encoding="UTF-8"?>
//     <registry _Top="1">
//         <key id="Tools" _Path="/tmp"/>
//     </registry>

#include <QSettings>

#include <optional>

namespace crux::cfgformat {

/// Registers the format on the first call. `InvalidFormat` when Qt has room for no more.
///
/// No settings object of this format ever writes over a damaged file, or leaves a torn one.
QSettings::Format id();

/// The settings in the file `xml`, or nothing when it is damaged. An empty file has none.
std::optional<QSettings::SettingsMap> read(const QByteArray& xml);

/// The file for `settings`, whose names and texts the format must be able to hold.
QByteArray write(const QSettings::SettingsMap& settings);

/// Replaces the file at `path` whole with `settings`, as a settings object of this format would,
/// and says whether it did. Thread-safe.
bool replace(const QString& path, const QSettings::SettingsMap& settings);

/// Has every later save of a settings object of this format to the file at `path` fail and leave
/// the file as it is, or missing, for the rest of the process. Thread-safe.
void abandon(const QString& path);

/// Whether `text` can be the text of a value, or the name of a key.
bool canHoldText(QStringView text);

/// Whether `name` can be the last component of a setting's key.
bool canHoldValueName(const QString& name);

} // namespace crux::cfgformat
