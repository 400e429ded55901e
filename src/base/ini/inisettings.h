#pragma once

// Every INI file that the library reads or writes goes through formats of our own registered with
// QSettings. Qt still names the files, locks them and replaces them through a QSaveFile; our read
// function parses the very bytes that Qt opened (see iniformat.h), and our write function writes
// what Qt's own INI format would, so peers that use plain QSettings read the same settings. The
// library opens such files only through `IniSettings` (settingsfile.h), which keeps the budgets:
//
//     IniSettings settings(path, ini::Flavour::Ini);
//     writeSetting(settings, "View/zoom", 120);
//
// What Qt holds for a file is the truth for this process. Beside it the library keeps, for each
// file (filerecord.h), only what it alone can know: the changes that this process made, as made,
// until a save of them is known to have landed, and a fingerprint of the bytes that Qt last saw.
// The write function never loses another process's save: under Qt's lock it looks at the file,
// and where another process saved it unseen, it lays only this process's own changes on what is
// there now. It fails, and Qt leaves the file as it was, when the file cannot take every byte.

#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>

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

/// Whether `format`, one of ours, writes its text in UTF-8.
bool writesUtf8(QSettings::Format format);

/// A change of one setting, by its whole key: a value, or nothing for the removal of the key and
/// every key below it.
struct Change {
    QString key;
    std::optional<QVariant> value;
};

} // namespace crux::ini
