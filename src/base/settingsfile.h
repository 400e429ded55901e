#pragma once

// Changing a settings file without losing what it holds.
//
// On a disk that is nearly full, Qt 5 replaces an INI file by as much of the new one as fits, and
// reports success. It writes from destructors and from the event loop, where nobody can stop it. So
// every change of ours is refused beforehand unless the new file would fit. Qt also replaces
// whatever is at the file's path, a device as well, so a change is refused unless the path holds a
// regular file or nothing.

#include <QSettings>

namespace crux {

/// Whether the settings' file may be replaced by one that is up to `growth` bytes larger.
///
/// The settings must have a file name, its path must hold a regular file or nothing, and the new
/// file must fit beside the old one, within the process's limit of file sizes and the room on the
/// disk. While there is plenty of room beyond it, what the file system said is trusted for a
/// second, and each change adds its growth to the size it knew. When room is close, each call asks
/// again and reserves the new file's size, which also meets a quota. Thread-safe.
bool canSaveChange(const QSettings& settings, qint64 growth);

/// The most that setting `key` to `value` can add to an INI file.
qint64 growthBound(const QString& key, const QVariant& value);

/// `QSettings::setValue`, if the changed file can be saved.
bool writeSetting(QSettings& settings, const QString& key, const QVariant& value);

/// `QSettings::setValue` of every one of `changes`, if the changed file can be saved; else none.
bool writeSettings(QSettings& settings, const QSettings::SettingsMap& changes);

/// Writes the changes now, and says whether they are in the file. False without a file name.
[[nodiscard]] bool saveSettings(QSettings& settings);

} // namespace crux
