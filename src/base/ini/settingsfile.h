#pragma once

// Settings in files: where Qt keeps them, opening them in our own INI formats (inisettings.h),
// and changing them within the room that there is.
//
// Qt's QFile would wait for ever on a FIFO at a settings path, and a save would put a regular
// file in the place of a device. So a path that holds anything but a regular file is never handed
// to Qt: such settings have an empty name, under which Qt reads nothing and saves nowhere, though
// the objects of one process that have it share their unsaved changes. What is put at the path
// after that look is not seen. `IniSettings` is the one way that the library opens such a file:
//
//     IniSettings settings(path, ini::Flavour::Ini);
//     if (!writeSetting(settings, "View/zoom", 120))
//         ...; // no room for it: refused, and nothing was changed
//
// Every change of ours is refused beforehand unless the file, as it is on disk, with it and with
// every change of this process not yet saved, would fit under the process's limit of file sizes
// and on the disk; the size is that of the very bytes that the save will write. Should the file
// still not take them, the save fails and leaves the file as it was.

#include "base/ini/inisettings.h"

#include <QSettings>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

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

/// Where Qt finds the settings of an application by its organisation.
struct SettingsPlace {
    QSettings::Scope scope = QSettings::UserScope;
    QString organization;
    QString application;
    QSettings::Format format = QSettings::defaultFormat();
};

namespace detail {

// Stops counting its settings as a holder of their file once they are destroyed, and so saved.
class FileHold
{
protected:
    FileHold() = default;
    ~FileHold();
    Q_DISABLE_COPY_MOVE(FileHold)

    void hold(const QString& path);
    const QString& heldPath() const { return m_path; }

private:
    QString m_path;
};

} // namespace detail

/// Settings in a file of ours, opened the guarded way: never on anything but a regular file, and
/// with every change that goes through `writeSetting` and its kin held to the room that the file
/// has. While one lives, its file's record of changes and its measure are kept; they are freed
/// once the last one is gone and its changes are saved.
class IniSettings : private detail::FileHold, public QSettings
{
public:
    /// The INI file at `path` in our `flavour`; under an empty name when something other than a
    /// regular file stands there.
    IniSettings(const QString& path, ini::Flavour flavour);

    /// At `place`, which the caller has looked at with `mayOpenSettings`.
    explicit IniSettings(const SettingsPlace& place);

    /// Under an empty name, in our format in place of `format`.
    explicit IniSettings(QSettings::Format format);

    /// Saves what is unsaved, as `QSettings` does.
    ~IniSettings() override;

    /// The file that these settings hold, of our format: `fileName()` as it was when they were
    /// opened. Empty when they are in another's format or hold no file.
    const QString& heldFile() const { return heldPath(); }
};

/// Whether `mayOpenSettings` for `place`.
bool mayOpenSettings(const SettingsPlace& place);

/// `Settings`, an `IniSettings` or a class derived from it, at `place`, or under an empty name
/// when one of the place's paths holds anything but a regular file. `arguments` follow the place
/// or the format in the call of its constructor.
template <typename Settings, typename... Arguments>
std::unique_ptr<Settings> openSettingsAt(const SettingsPlace& place, Arguments&&... arguments)
{
    if (mayOpenSettings(place))
        return std::make_unique<Settings>(place, std::forward<Arguments>(arguments)...);
    return std::make_unique<Settings>(place.format, std::forward<Arguments>(arguments)...);
}

/// The settings of `application` by `organization`, where Qt finds them, in our format in place of
/// Qt's native or INI one; under an empty name when one of their paths holds anything but a
/// regular file.
IniSettings openSettings(QSettings::Scope scope, const QString& organization,
                         const QString& application,
                         QSettings::Format format = QSettings::defaultFormat());

/// The name to hand `QSettings` for the INI file at `path`: `path`, or an empty name when something
/// other than a regular file stands there.
QString settingsFileName(const QString& path);

/// The value of `key` that `IniSettings(path, flavour)` would read; an invalid one when there is
/// none. A file that has not changed since it was last read is not read again, and none is parsed
/// again while it is among the few read last.
QVariant readSetting(const QString& path, ini::Flavour flavour, const QString& key);

/// `path` inside `group`, joined by a '/'. Either may be empty.
QString joinPath(const QString& group, const QString& path);

/// The key under which Qt stores `key` below `group`, one of Qt's groups: `key` without its empty
/// components, inside `group`. Just `group` when `key` has no other component.
QString wholeKey(const QString& group, const QString& key);

/// Whether `whole`, the `wholeKey` of a key below `group`, names a setting: a key without a
/// character of its own names the group, or nothing, and Qt sets and reads nothing for it.
inline bool namesASetting(const QString& group, const QString& whole)
{
    return whole.size() > group.size();
}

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

/// `QSettings::setValue`, if the changed file can be saved. False for a key that names no setting.
bool writeSetting(QSettings& settings, const QString& key, const QVariant& value);

/// `writeSetting` of a key as Qt stores it: of settings outside any group, without an empty
/// component. Spares the look at the key that a change of a caller's key needs, and of
/// `IniSettings` the question for their file's name.
///@{
bool writeWholeSetting(QSettings& settings, const QString& key, const QVariant& value);
bool writeWholeSetting(IniSettings& settings, const QString& key, const QVariant& value);
///@}

/// `QSettings::setValue` of every one of `changes`, if the changed file can be saved; else none.
bool writeSettings(QSettings& settings, const QSettings::SettingsMap& changes);

/// `QSettings::setValue` and `QSettings::remove` of `changes` in their order, if the changed file
/// can be saved; else none. Measured together, so that a copy followed by the removal of what
/// was copied fits where the two would fit one after the other.
bool writeChanges(QSettings& settings, const QVector<ini::Change>& changes);

/// Writes the changes now, and says whether they are in the file. False without a file name.
/// A lock file that a killed writer left empty is taken away first, so that the save need not
/// wait for it.
[[nodiscard]] bool saveSettings(QSettings& settings);

} // namespace crux
