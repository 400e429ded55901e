#include <crux/product/plugins.h>

#include "base/once.h"
#include "product/plugins/plugindirs.h"
#include "product/plugins/pluginregistry.h"

#include <QFileInfo>

#include <algorithm>
#include <array>

namespace crux {
namespace {

using VersionNumbers = std::array<int, 4>;

// In the order in which they win a tie.
constexpr std::array kComponents{"mell", "zil", "dro", "ub"};

// Every exported function asks for it, so that the first call of any settles the application and
// the version that entries are matched against.
KPluginRegistry& registry()
{
    static Once<KPluginRegistry> kept;
    return kept.get();
}

QString shippedDir(const QString& name)
{
    return pluginDir(PluginDirKind::BesideExecutable) + u'/' + name;
}

QString installationDir(const QString& name)
{
    return pluginInstallDir() + u'/' + name;
}

// What is missing or no number counts as 0.
VersionNumbers numbersOf(const QString& version)
{
    const QStringList parts = version.split(u'.');
    const auto number = [&](int index) { return parts.value(index).toInt(); };
    return {number(0), number(1), number(2), number(3)};
}

} // namespace

bool hasPlugin(const QString& name, QString& path)
{
    return registry().hasPlugin(name, path);
}

bool isPluginConfiged(const QString& name)
{
    return registry().isConfigured(name);
}

QString getPluginPath(const QString& name)
{
    QString path;
    return hasPlugin(name, path) ? path : shippedDir(name);
}

QString getPluginPath2(const QString& name)
{
    QString path;
    return hasPlugin(name, path) ? path : installationDir(name);
}

QString getPluginPath3(const QString& name)
{
    // The first component leads from the start, at 0.0.0.0, even if it has no copy.
    QString bestDir;
    VersionNumbers best{};
    for (const char* const component : kComponents) {
        const auto copy = registry().findInComponentList(name, QLatin1String(component));
        if (!copy)
            continue;
        const VersionNumbers version = numbersOf(copy->version);
        if (version > best || component == kComponents.front())
            bestDir = copy->dir;
        best = std::max(best, version);
    }
    return bestDir.isEmpty() ? installationDir(name) : bestDir;
}

QString pluginPlgFilePath()
{
    return registry().verifiedListPath();
}

bool updatePluginPlg()
{
    return registry().update();
}

bool isPluginValid(const QString&)
{
    registry();
    return false;
}

bool isPluginLocalExist(const QString& name)
{
    registry();
    return QFileInfo(shippedDir(name)).isDir();
}

} // namespace crux
