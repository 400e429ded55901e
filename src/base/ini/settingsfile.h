#pragma once

// Settings in files: where Qt keeps them, opening them in our own INI formats (inisettings.h),
// and changing them within the room that there is.
//
// Qt's QFile would wait for ever on a FIFO at a settings path, and a save would put a regular
// file in the place of a device. So a path that holds anything but a regular file is never handed
// to Qt: such settings have an empty name, under which Qt reads nothing and saves nowhere, though
// the objects of one process that have it share their unsaved changes. What is put at the path
// after that look is not seen.
//
// Every change of ours is refused beforehand unless the file, with it and with every change not
// yet saved, would fit under the process's limit of file sizes and on the disk; the size is that
// of the very bytes that the save will write. Should the file still not take them, the save fails
// and leaves the file as it was.

#include "base/ini/inisettings.h"

#include <QSettings>
#include <QStringList>

#include <optional>

namespace crux {

/// The files that Qt reads for the settings of `application` by `organization` in `scope`, in its
/// order: in the user scope the user's file of the application and of the organisation; then,
/// in either scope, that of the application in each other folder of configuration that the system
/// lists, and that of the organisation in each. Without an application, only the organisation's.
/// The first is the file that such settings write. Folders set with `QSettings::setPath` are not
/// seen.
QStringList settingsPaths(QSettings::Scope scope, const QString& organization,
                          const QString& application, QLatin1String extension);

/// Whether Qt may open the settings of `application` by `organization` in `format`: whether each of
/// their `settingsPaths` holds a regular file or nothing. True for a format other than Qt's native
/// and INI ones, which a reader of the caller's own reads.
bool mayOpenSettings(QSettings::Scope scope, const QString& organization,
                     const QString& application, QSettings::Format format);

/// The settings of `application` by `organization`, where Qt finds them, in our format in place of
/// Qt's native or INI one; under an empty name when one of their paths holds anything but a
/// regular file.
QSettings openSettings(QSettings::Scope scope, const QString& organization,
                       const QString& application,
                       QSettings::Format format = QSettings::defaultFormat());

/// The name to hand `QSettings` for the INI file at `path`: `path`, or an empty name when something
/// other than a regular file stands there.
QString settingsFileName(const QString& path);

/// `path` inside `group`, joined by a '/'. Either may be empty.
QString joinPath(const QString& group, const QString& path);

/// Where the components of a key stand: its first and last '/', and how many it has.
struct KeyShape {
    qsizetype sectionEnd = 0; ///< the first '/', or 0 when there is none
    qsizetype nameStart = 0;  ///< after the last '/', or 0 when there is none
    int separators = 0;
};

/// The shape of `key`, or nothing when it is empty or has an empty component before, between
/// or after its '/'.
std::optional<KeyShape> shapeOf(QStringView key);

/// Whether `key` is empty, or has an empty component before, between or after its '/'.
bool hasEmptyComponent(QStringView key);

/// `QSettings::setValue`, if the changed file can be saved.
bool writeSetting(QSettings& settings, const QString& key, const QVariant& value);

/// `writeSetting` of a key as Qt stores it: of settings outside any group, without an empty
/// component. Spares the look at the key that a change of a caller's key needs.
bool writeWholeSetting(QSettings& settings, const QString& key, const QVariant& value);

/// `QSettings::setValue` of every one of `changes`, if the changed file can be saved; else none.
bool writeSettings(QSettings& settings, const QSettings::SettingsMap& changes);

/// `QSettings::setValue` and `QSettings::remove` of `changes` in their order, if the changed file
/// can be saved; else none. A removal never makes a file grow.
bool writeChanges(QSettings& settings, const QVector<ini::Change>& changes);

/// Writes the changes now, and says whether they are in the file. False without a file name.
[[nodiscard]] bool saveSettings(QSettings& settings);

} // namespace crux
