#pragma once

/// \file
/// Which build of the suite is installed, and on what system it runs.
///
///     qInfo() << crux::info::version() << crux::info::osArch(); // "12.1.0.23456" "x86_64"
///
/// All functions are thread-safe, and none writes a file.

#include <crux/export.h>

#include <QString>
#include <QVariant>

namespace crux::info {

/// The four version numbers of "cfgs/setup.cfg", joined by dots and kept. A missing number leaves
/// its place empty, so without the file the version is "...".
CRUX_EXPORT QString version();

/// The value of `key` in "cfgs/setup.cfg", or an invalid one.
CRUX_EXPORT QVariant setupConfig(QString key);

/// The user's setting "6.0/Common/ExtraDistSrc", or an empty string.
CRUX_EXPORT QString extraDistSrc();

/// The machine's architecture as "uname -m" prints it, or an empty string.
///
/// It is asked of the system itself, `uname(2)`, and runs no program: one named "uname" that comes
/// earlier on PATH could answer anything.
CRUX_EXPORT QString osArch();

/// The name of the system's locale, such as "zh_CN".
CRUX_EXPORT QString osLocale();

/// Always "linux".
CRUX_EXPORT QString platform();

/// Always a null string.
CRUX_EXPORT QString osVersion();

/// "update/InstallPerUser" of the updater's "install.ini", read afresh; false when absent.
CRUX_EXPORT bool isInstallPerUser();

/// "update/lowerversion" of the updater's "install.ini", kept; "0.0.0.0" when absent.
CRUX_EXPORT QString lowerVersion();

/// A decimal number taken from the clock, the same on every call of this process.
CRUX_EXPORT QString sessionId();

} // namespace crux::info
