#pragma once

/// \file
/// The languages of the user interface, and the files and texts that go with them.
///
/// A language is a language pack: a directory such as "mui/pt_BR" that holds a "lang.conf". Each
/// has a fallback chain, made of its "FallBack" key and of its own name cut at the last '_'. The
/// pseudo-languages "OEM" and "default" name the OEM's pack and the pack of last resort.
///
///     using namespace crux::i18n;
///     languages(StoredNames, true);         // pt_BR, pt_PT, pt, default
///     getFilePath("config/fonts.cfg", "");  // the copy of the first of those that has one
///
/// Files that are missing or damaged are passed over in silence. All functions are thread-safe.

#include <crux/export.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace crux::i18n {

// Languages

/// How language names are spelled.
enum LangFormat : int {
    StoredNames = 1,     ///< zh_CN
    HyphenatedNames = 2, ///< zh-CN
};

/// The languages of LANGUAGE, else of LANG, else of the system's locale. Kept.
CRUX_EXPORT QStringList systemUiLanguages();

/// The packs that can serve as a display language, in the order of `dirs::mui()`. Kept.
CRUX_EXPORT QStringList installedLanguages();

/// The fallback chains of `languages`, one after the other and without repeats. A name made by
/// cutting stays in, even when no such pack exists.
///
/// A chain follows each pack's "FallBack" to a new name, or else cuts the name at its last '_'. A
/// name that could not be a pack folder's, being empty or longer than `NAME_MAX` bytes, is no
/// language: it ends the chain, or is not followed. A chain holds at most 32 names, so that no
/// pack's description costs more than a few small lookups.
CRUX_EXPORT QStringList getFallbackLangList(const QStringList& languages);

/// The installed languages among those of the setting "languages", or without it the system's,
/// with their chains. If there are none: en_US, else any installed language, else an empty list.
///
/// Read afresh on every call. A product with "Support/DisableJapanese" answers a choice that
/// includes ja_JP with en_US alone.
CRUX_EXPORT QStringList userSettingLanguages();

/// The first of `userSettingLanguages()`, or a null string.
CRUX_EXPORT QString userSettingLanguage();

/// The process's languages: `userSettingLanguages()` at the first call, then "default", which the
/// hyphenated form leaves out. They never change, so the flag has no effect.
///
/// The list is kept in the stored form, and each call gets the form that it asks for: a first
/// call for hyphenated names does not make every later lookup use "de-DE" and lose "default".
CRUX_EXPORT QStringList languages(LangFormat format, bool flag);

/// `languages` without the pseudo-languages.
CRUX_EXPORT QStringList userLanguages(bool flag);

/// The current UI language: the first of `userLanguages`, or a null string, in the form asked for.
CRUX_EXPORT QString language(LangFormat format, bool flag);

/// The LCID of `language`, or 0 when the locale table has no such row. The flag has no effect.
CRUX_EXPORT unsigned int displayLCID(bool flag);

/// "OEM" if that pack exists, the chosen languages with their chains (Japanese is never held
/// back here), then "default". Kept, until a call with `cached` false reads the choice again.
CRUX_EXPORT QStringList uiLanguages(bool cached);

/// The first real language of `uiLanguages`, or a null string. Kept in the same way.
CRUX_EXPORT QString uiLanguage(bool cached);

/// "en_US"
CRUX_EXPORT QString defautLanguage();
/// "OEM"
CRUX_EXPORT QString oemLangName();
/// "default"
CRUX_EXPORT QString defaultLangName();

/// "Version/Version" of the installation's "setup.cfg", or 0 when it is not a number.
CRUX_EXPORT unsigned int languagePacksBuildNumber();

// Localized files
//
// `path` is relative to a language pack. With an empty `lang` the packs of `languages` are
// searched; otherwise the OEM's pack, the chain of `lang` and the default pack. A `base` that is
// not empty replaces the installed packs by its own subdirectories. A `path` that begins with ':'
// is answered with "res" + path, unchecked; see `initMuiResource`.

/// The first copy of `path` that exists, or a null string.
///@{
CRUX_EXPORT QString getFilePath(const QString& path, const QString& lang);
CRUX_EXPORT QString getLongFilePath(const QString& path, const QString& lang);
CRUX_EXPORT QString getMuiFile(const QString& base, const QString& path, const QString& lang);
///@}

/// Every copy of `path` that exists, in lookup order.
///@{
CRUX_EXPORT QStringList getFilePaths(const QString& path, const QString& lang);
CRUX_EXPORT QStringList getFilePaths(const QString& base, const QString& path, const QString& lang);
CRUX_EXPORT QStringList getMuiFiles(const QString& base, const QString& path, const QString& lang);
///@}

/// The copies of `path` in all of `installedLanguages()`.
CRUX_EXPORT QStringList getAllMuiFilePaths(const QString& path);

/// Copies `getFilePath(path, "")` to `destination`, whose directory must exist. False when there
/// is no copy, or reading or writing fails.
///
/// An existing destination is written in place, as any program that overwrites a file would: it
/// keeps its owner and mode, a hard link to it sees the new bytes, and its folder need not be
/// writable. The room for the copy is made sure of first, so a copy that the disk or the process's
/// file-size limit has no room for leaves the destination as it was; only a disk that fails in the
/// middle of the write can leave it part copied.
CRUX_EXPORT bool copyFileTo(const QString& path, const QString& destination);

/// Makes "res:/x" find ":/mui/<language>/x" for each of `languages`, and then ":/x". Always true.
CRUX_EXPORT bool initMuiResource();

// Texts

/// The text of `id` in the first "config/idstr.cfg" of `languages` that has it, or a null string.
/// The files are opened once per process.
CRUX_EXPORT QString trId(const char* id);

enum DateTimeFormat : int {
    ShortDateAndTime = 0, ///< 3/7/2021 09:05
    LongDate = 1,         ///< Sunday, March 7, 2021
    ShortDate = 2,        ///< 3/7/2021
    ShortTime = 3,        ///< 09:05
    LongTime = 4,         ///< 09:05:30
    MonthAndYear = 5,     ///< March 2021
};

/// A moment as text, with the system locale's names; empty for an unknown `format`. Seconds since
/// 1970 are shown in local time.
///@{
CRUX_EXPORT QString getDateTimeString(const QDateTime& dateTime, DateTimeFormat format);
CRUX_EXPORT QString getDateTimeString(unsigned int seconds, DateTimeFormat format);
///@}

} // namespace crux::i18n
