#pragma once

// Every INI file that the library reads or writes goes through formats of our own registered with
// QSettings. Qt still names the files, locks them and replaces them through a QSaveFile; our read
// function parses the very bytes that Qt opened (see iniformat.h), and our write function writes
// what Qt's own INI format would, so peers that use plain QSettings read the same settings.
//
//     QSettings settings(path, ini::format(ini::Flavour::Ini));
//
// The write function never loses another process's save: under Qt's lock it compares the file
// with what this process last read or wrote, and where it changed it applies only this process's
// own changes to what is there now. It fails, and Qt leaves the file as it was, when the file
// cannot take every byte.

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>
#include <utility>

namespace crux::ini {

enum class Flavour {
    Native, ///< Qt's native format: "<organisation>/<application>.conf"
    Ini,    ///< Qt's INI format: ".ini"
    Utf8,   ///< Qt's INI format with the codec "UTF-8"; for files named by path
};

/// Our format for `flavour`, registered on first use. Thread-safe.
QSettings::Format format(Flavour flavour);

/// Ours in place of Qt's native and INI formats; any other format as it is.
QSettings::Format replacing(QSettings::Format format);

/// Whether `format` is one of ours.
bool isOurs(QSettings::Format format);

/// A change of one setting, by its whole key: a value, or nothing for the removal of the key and
/// every key below it.
using Change = std::pair<QString, std::optional<QVariant>>;

/// Whether the file of settings can take `size` bytes; `path` names it.
using Fits = bool (*)(const QString& path, qint64 size);

/// Notes `changes` of `settings`, which are of our format, unless they make the file grow and
/// `fits` refuses the size in bytes that it will have once they are saved with every change noted
/// before and not yet saved. False when refused, or when the settings have no file. Thread-safe.
///
/// The size is that of the bytes that the save will write, as far as this process knows the file:
/// each change adds its line less the line that it replaces, and the header of a new section.
bool noteChanges(const QSettings& settings, const QVector<Change>& changes, Fits fits);

/// `noteChanges` of the one change that sets `key` to `value`.
bool noteChange(const QSettings& settings, const QString& key, const QVariant& value, Fits fits);

} // namespace crux::ini
