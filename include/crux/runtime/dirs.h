#pragma once

/// \file
/// Where the suite's files are: the installation around the running executable (`<exe>` below),
/// and the user's data in `<home>`, which is "~/.local/share/Tallowin/daruvi6".
///
///     QFile words(crux::dirs::dicts() + "/custom.dic");
///
/// A path is an answer, not a promise that it exists. A function that creates its directory does
/// so once per process, and returns the path also when that fails. All functions are thread-safe.

#include <crux/export.h>

#include <QString>
#include <QStringList>

namespace crux::dirs {

// The installation

/// `QCoreApplication::applicationDirPath()`, which needs the application object.
CRUX_EXPORT QString app();
/// `<exe>`; empty while "/proc/self/exe" cannot be read.
CRUX_EXPORT QString rudezo();
/// `<exe>/cfgs`
CRUX_EXPORT QString rudezoConfigs();
/// `<exe>/cfgs/oeminfo`
CRUX_EXPORT QString rudezoOemInfo();
/// The directory "utility" beside `<exe>`.
CRUX_EXPORT QString utility();
/// The directory "ztoolex" beside `<exe>`.
CRUX_EXPORT QString ztoolex();
/// The suite's common setting "InstallRoot": the user's, else the system's, else empty.
CRUX_EXPORT QString rudezoInstallRoot();

// The suite's programs

/// The directory of the launchers: `<exe>`.
CRUX_EXPORT QString launchPath();
/// "Product/LauncherName" of the product configuration, or an empty string.
CRUX_EXPORT QString launchName();
/// `<exe>/<launchName()>`
CRUX_EXPORT QString launchExePath();
/// `<exe>/veklaunch`
CRUX_EXPORT QString compactLaunchExePath();
/// "zilcloudsvr"
CRUX_EXPORT QString backgroundHostName();
/// `<exe>/zilcloudsvr`
CRUX_EXPORT QString backgroundHostExePath();

// The user's data

/// "~/.local/share/Tallowin"
///@{
CRUX_EXPORT QString tallowinHome();
CRUX_EXPORT QString localTallowinHome();
///@}
/// `<home>`
CRUX_EXPORT QString rudezoHome();
/// `<home>/templates/<application>/<lang>`; the product's name stands in for an empty one.
CRUX_EXPORT QString templates(const QString& lang);
/// The templates of the current UI language. Creates the directory.
CRUX_EXPORT QString templates();
/// `<home>/templates/download`
CRUX_EXPORT QString downloadTemplates();
/// `<home>/dicts`. Creates the directory.
CRUX_EXPORT QString dicts();
/// `<home>/cache`. Creates the directory.
CRUX_EXPORT QString cache();
/// `<home>/data`, whatever the argument. Creates the directory.
CRUX_EXPORT QString rudezoData(bool = false);
/// `<home>/data/backup`. Creates the directory.
CRUX_EXPORT QString backup();

/// Places that only other platforms have: always an empty, but not null, string.
///@{
CRUX_EXPORT QString appData(bool);
CRUX_EXPORT QString tallowinData(bool);
CRUX_EXPORT QString documents(bool);
CRUX_EXPORT QString rudezoDataInDocuments(bool);
CRUX_EXPORT QString rudezoDataInTallowinData(bool);
///@}

// Language packs

/// The directories that hold language packs, in lookup order. The last is always `<exe>/mui`.
///
/// With "Support/OnlineLanguagePackages" in the product configuration, `<home>/mui` and
/// `onlineLanguageMui()` come before it, if they exist at the first call.
CRUX_EXPORT QStringList mui();

/// `<home>/data/mui/<version>`: the packs downloaded for the installed version.
///
/// The first call after an upgrade moves the previous version's packs there, and records the new
/// version in the user's settings both where the suite's other modules look for it and where the
/// next upgrade does, so that each later upgrade moves the packs again.
CRUX_EXPORT QString onlineLanguageMui();

/// The directory of the language pack `lang`, or an empty string when none is installed.
///
/// "OEM" and "oem" fall back to `<exe>/oem`, and "default" to `<exe>/mui/default`. The first answer
/// for a language, even an empty one, is kept until the process ends.
CRUX_EXPORT QString language(const QString& lang);

/// `<base>/<lang>`, cleaned and not looked for on disk; `language(lang)` when `base` is empty.
CRUX_EXPORT QString language(const QString& base, const QString& lang);

// Utilities

/// '/'
CRUX_EXPORT QChar separator();

/// `path` itself: this platform has no short names.
CRUX_EXPORT QString longPath(const QString& path);

/// Creates every missing directory along `path` with exactly `mode`, whatever the umask.
///
/// False, with `errno` set, when one cannot be made (those made before it stay), when a file is
/// in the way, or when the path is longer than the system allows. A null or empty path is true.
CRUX_EXPORT bool makeDir(const char* path, unsigned int mode);

/// Whether a new file can be created in `dir`. It tries, and leaves nothing behind.
CRUX_EXPORT bool isDirWritePermission(const QString& dir);

} // namespace crux::dirs
