#pragma once

#include <QString>

namespace crux {

/// What the entries of the plug-in files are matched against.
struct KPluginEnv {
    /// The running process, as it is now.
    static KPluginEnv current();

    /// Whether a part of the ";"-separated `hosts` names this application at this version.
    ///
    /// A part is an application's name, or "common" for the four main ones. It may go on with
    /// ":version" or ":min-max", where the bounds are inclusive and either may be left out.
    bool matchHost(const QString& hosts) const;

    /// Whether our distribution number is not in `exclude`, and is in `include` unless that is
    /// empty. Both are ";"-separated.
    bool matchDistribNumber(const QString& include, const QString& exclude) const;

    QString distribNumber;
    QString version;
    QString application;
};

} // namespace crux
