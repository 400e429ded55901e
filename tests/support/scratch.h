#pragma once

// The library keeps most answers for the life of the process and finds its files from the running
// executable. So whatever exercises it runs as a new process, in a tree made for the occasion:
//
//     installation/bin/   a link to the running program
//     home/               HOME
//     xdg/                XDG_CONFIG_DIRS
//     tmp/                TMPDIR
//
// The process has the locale C.UTF-8, the time zone UTC and Qt's offscreen platform.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace crux::test {

/// Whether this process was started by `runInScratchInstallation`, or by one that was.
bool isInScratchInstallation();

/// Runs this program again, in a new scratch tree that is removed afterwards, and returns its exit
/// code; 1 when a signal ended it, which a line on standard error names. It shares our standard
/// streams and working directory.
int runInScratchInstallation(const QStringList& arguments);

/// For programs that need one scratch tree for their whole run: returns only inside it.
void enterScratchInstallation(int argc, char** argv);

/// Absolute paths in this process's scratch tree, its "installation/bin" and its "home".
///@{
QString scratchPath(const QString& relative = {});
QString exePath(const QString& relative = {});
QString homePath(const QString& relative = {});
///@}

/// Makes `program` appear in `exePath()`, so that it finds the scratch installation around it.
QString installProgram(const QString& program);

/// Writes a file with its missing parents, and returns its path. Aborts when it cannot.
QString writeFile(const QString& path, const QByteArray& content);

/// The file's bytes; null when it cannot be read.
QByteArray readFile(const QString& path);

} // namespace crux::test
