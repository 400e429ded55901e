#pragma once

/// \file
/// Which plug-ins the running application may use, and where an unchanged copy of each lives.
///
///     QString dir;
///     if (crux::hasPlugin("spelling", dir))
///         QLibrary(dir + "/libspelling.so").load();
///
/// A plug-in is *configured* when the application's signed list, "plugin.plg", has an entry for it
/// that suits this application, version and distribution and has not expired; only the first such
/// entry counts. A version is *installed* when the user's pool has a directory for it whose
/// attribute file, "__attr.plg", confirms it, and whose files are no newer than that file records.
/// docs/PUBLISHING.md describes both files. A library built without CRUX_PLUGIN_PUBLIC_KEY trusts
/// no list.
///
/// The application is `QCoreApplication::applicationName()`, so set that before the first call.
/// Names are compared exactly. A file that is missing, damaged or forged gives false or the
/// fallback, silently. All functions are thread-safe, and none writes a file.

#include <crux/export.h>

#include <QString>

namespace crux {

/// Sets `path` to the directory of the configured version of `name` or, when that is not
/// installed, of the first installed fallback version. False leaves `path` as it was.
///
/// The first lookup loads the application's list; later ones never do, even if that failed.
CRUX_EXPORT bool hasPlugin(const QString& name, QString& path);

/// Whether the list configures `name`, installed or not. Once true, it stays true.
///
/// This never loads the list, so it is false until a lookup or `updatePluginPlg` has done so.
CRUX_EXPORT bool isPluginConfiged(const QString& name);

/// What `hasPlugin` finds, else "addons/<name>" beside the executable, existing or not.
CRUX_EXPORT QString getPluginPath(const QString& name);

/// What `hasPlugin` finds, else "daruvi6/addons/<name>" in the installation root, existing or not.
CRUX_EXPORT QString getPluginPath2(const QString& name);

/// The highest installed version of `name` that the lists of the components "mell", "zil", "dro"
/// and "ub" offer, the earlier component winning a tie; else the fallback of `getPluginPath2`.
///
/// An entry's hosts and fallback versions play no part. Every call reads the four lists.
CRUX_EXPORT QString getPluginPath3(const QString& name);

/// The path of the application's list, kept once its signature has verified; empty until then.
CRUX_EXPORT QString pluginPlgFilePath();

/// Loads the application's list, for when it has arrived since the lookups began, and says whether
/// that worked. Once any call has seen a valid signature, this loads nothing and is false.
CRUX_EXPORT bool updatePluginPlg();

/// Always false.
CRUX_EXPORT bool isPluginValid(const QString& name);

/// Whether the directory "addons/<name>" exists beside the executable. No list is asked.
CRUX_EXPORT bool isPluginLocalExist(const QString& name);

} // namespace crux
