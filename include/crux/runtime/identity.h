#pragma once

/// \file
/// Who this process is. A host says so first, and the other services name their settings and
/// files after it:
///
///     crux::init("Tallowin", "Rudezo", "6.0", "writer");
///     ...
///     crux::clear();

#include <crux/export.h>

#include <QString>
#include <QVariant>

namespace crux {

/// Stores the process's identity, unless the runtime is initialised already. Always true.
///
/// `appName` may be empty. Must not overlap with another thread's use of the library.
CRUX_EXPORT bool init(const QString& organization, const QString& productName,
                      const QString& productVersion, const QString& appName);

/// Saves and releases the value caches, deletes the locale objects, forgets the localisation values
/// and lets `init` store a new identity. The caches fill again on their next use, and all else
/// stays as it is. Does nothing unless the runtime is initialised; a host need not call it to exit.
///
/// Must not overlap with another thread's use of the library.
CRUX_EXPORT void clear();

/// Whether `init` has been called since the library was loaded or cleared. Thread-safe.
CRUX_EXPORT bool isInited();

/// The strings given to `init`, or empty ones before it. They outlast `clear`. Thread-safe.
///@{
CRUX_EXPORT QString organization();
CRUX_EXPORT QString productName();
CRUX_EXPORT QString productVersion();
CRUX_EXPORT QString appName();
///@}

/// The value of `key` in the environment that the modules of this process share, or an invalid
/// one. Keys are case-sensitive. Thread-safe.
CRUX_EXPORT QVariant getAppEnv(const QString& key);

/// Stores a copy of `value`, which is left unchanged, under `key`. Always true. Thread-safe.
CRUX_EXPORT bool setAppEnv(const QString& key, QVariant& value);

/// The host's own note that it runs the new interface: false until it is set. Thread-safe.
///@{
CRUX_EXPORT void setIsVantaMode(bool on);
CRUX_EXPORT bool getIsVantaMode();
///@}

} // namespace crux
