#include "product/plugins/plugindirs.h"

#include <crux/product/info.h>
#include <crux/runtime/dirs.h>
#include <crux/runtime/settings.h>

#include "runtime/dirs_p.h"

#include <QCoreApplication>

namespace crux {
namespace {

// The suite's updater calls the architecture "win-i386" on every platform.
QString userAddonDir(const char* store)
{
    return dirs::userDataRoot() + QLatin1String("/zil/addons/") + QLatin1String(store)
           + QLatin1String("/win-i386");
}

QString listDir(const QString& version, const QString& application)
{
    return userAddonDir("list") + u'/' + version + u'/' + application;
}

QString registeredVersion(QSettings::Scope scope)
{
    return settings::queryString(scope, QStringLiteral(R"(SOFTWARE\Tallowin\Rudezo\6.0\Common)"),
                                 QStringLiteral("Version"), {});
}

} // namespace

QString pluginDir(PluginDirKind kind)
{
    switch (kind) {
    case PluginDirKind::List:
        return listDir(info::version(), QCoreApplication::applicationName());
    case PluginDirKind::Pool:
        return userAddonDir("pool");
    case PluginDirKind::BesideExecutable:
        return dirs::exeDir() + QLatin1String("/addons");
    }
    return {};
}

QString pluginInstallDir()
{
    return dirs::rudezoInstallRoot() + QLatin1String("/daruvi6/addons");
}

QString componentListDir(const QString& component)
{
    QString version = registeredVersion(QSettings::UserScope);
    if (version.isEmpty())
        version = registeredVersion(QSettings::SystemScope);
    return listDir(version, component);
}

} // namespace crux
