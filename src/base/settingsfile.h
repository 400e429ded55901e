#pragma once

// Changing a settings file without losing what it holds.
//
// On a disk that is nearly full, Qt 5 replaces an INI file by as much of the new one as fits, and
// reports success. It writes from destructors and from the event loop, where nobody can stop it. So
// every change of ours is refused beforehand unless there is room.

#include <QSettings>

namespace crux {

/// Whether a somewhat larger copy of the settings' file would fit beside it.
bool hasRoomToSave(const QSettings& settings);

/// `QSettings::setValue`, if there is room to save it.
bool writeSetting(QSettings& settings, const QString& key, const QVariant& value);

/// Writes the changes now, and says whether they are in the file.
[[nodiscard]] bool saveSettings(QSettings& settings);

} // namespace crux
