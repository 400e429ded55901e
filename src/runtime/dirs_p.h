#pragma once

#include <QString>

namespace crux::dirs {

/// The directory of the running executable; empty while "/proc/self/exe" cannot be read.
QString exeDir();

/// "~/.local/share/Tallowin"
QString userDataRoot();

/// The directory "daruvi6" in `userDataRoot()`.
QString rudezoHomeDir();

/// The absolute path of `name` in `exeDir()`.
QString besideExecutable(const QString& name);

/// `path`, after an attempt to create it with its missing parents.
QString created(const QString& path);

/// Whether `base`, one of `mui()`, holds the downloaded language packs, which are links.
bool holdsDownloadedPacks(const QString& base);

/// The path of the file that makes `directory` a language pack.
QString packDescription(const QString& directory);

} // namespace crux::dirs
