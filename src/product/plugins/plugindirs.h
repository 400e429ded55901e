#pragma once

#include <QString>

// Where the plug-in files are. These only build paths, and keep nothing.
namespace crux {

enum class PluginDirKind {
    List,             ///< holds the running application's list
    Pool,             ///< holds a directory "<name>_<version>" for each installed copy
    BesideExecutable, ///< holds the plug-ins that were shipped with the executable
};

QString pluginDir(PluginDirKind kind);

/// The add-on directory below the installation root that the settings name.
QString pluginInstallDir();

/// The directory of the list of `component`, in the version of the suite that the settings name.
QString componentListDir(const QString& component);

} // namespace crux
