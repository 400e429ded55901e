#pragma once

/// \file
/// The user's settings, named after the process's identity. Each application has a group of its
/// own, and all share the top level:
///
///     crux::settings::setValue("zoom", QString("120"), false); // stored as writer/zoom
///     crux::settings::queryString("zoom", "100", false);       // writer/zoom, else zoom
///
/// The process keeps the identity that it had at its first cached read or write. Storage that
/// cannot be read gives the default, and a write that fails is not reported. All functions are
/// thread-safe.
///
/// Every value that Qt Core and Qt Gui store is read back as Qt reads it. A streamed value that
/// would harm the process that reads it (a time whose zone names a device, an image that decodes to
/// far more than it stores, a custom curve's function) reads as absent, and the library's saves
/// write it back byte for byte. A host's own `QSettings` on a file that the library has read in the
/// same process shares the library's reading of it, whatever its format, for Qt keeps one parsed
/// copy of a file for all `QSettings` on its path: it reads every other value as the library does,
/// and such a value as an invalid `QVariant` that `contains` reports. A save through the host's
/// object, by Qt's own writer, writes "@Invalid()" in that value's place; the other lines are as
/// Qt writes them.

#include <crux/export.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace crux::settings {

/// The text of `key` in the application's group, else at the top level, else `def`.
///
/// With `fresh` the storage is opened anew, which shows what other processes have written.
CRUX_EXPORT QString queryString(const QString& key, const QString& def, bool fresh);

/// The list of `key`, looked up like `queryString` without `fresh`; empty when it is absent.
CRUX_EXPORT QStringList queryStringList(const QString& key);

/// Writes `key` at the top level when `shared` is set or the application has no name, else in the
/// application's group. The value reaches the file from the event loop, or at exit; a forked child
/// saves its own changes, never its parent's.
///
/// Two writes are not kept: one made after the process's `QGuiApplication` is destroyed, when the
/// settings hold a value that only it can copy, such as a cursor, which Qt's save would copy; and
/// one made so late in the exit, from a static object's destructor, that Qt can no longer name a
/// file whose name is not ASCII.
///@{
CRUX_EXPORT void setValue(const QString& key, const QString& value, bool shared);
CRUX_EXPORT void setValue(const QString& key, const QStringList& value, bool shared);
///@}

/// The value of `key` under a registry-style `path`, or `def` when its text is absent or empty.
///
/// Each path is a file of its own in the suite's settings folder for `scope`, named
/// "HKEY_CURRENT_USER\" or "HKEY_LOCAL_MACHINE\" followed by `path` as given. Late in the exit,
/// once Qt has begun to destroy its globals, the answer is `def`.
///@{
CRUX_EXPORT QVariant queryValue(QSettings::Scope scope, const QString& path, const QString& key,
                                const QVariant& def);
CRUX_EXPORT QString queryString(QSettings::Scope scope, const QString& path, const QString& key,
                                const QString& def);
///@}

/// Writes `key` under a registry-style `path`, before it returns. Late in the exit, once Qt has
/// begun to destroy its globals, nothing is written.
CRUX_EXPORT void setValue(QSettings::Scope scope, const QString& path, const QString& key,
                          const QVariant& value);

/// The value of `key` below "6.0/common" in the suite's own settings, or `def` when its text is
/// absent or empty.
CRUX_EXPORT QVariant queryCommonRegValue(QSettings::Scope scope, const QString& key,
                                         const QVariant& def);

} // namespace crux::settings
