#pragma once

#include "product/plugins/plugininfo.h"

#include <QSet>

#include <mutex>
#include <optional>

namespace crux {

/// What the process knows of its plug-ins; <crux/product/plugins.h> tells the rules. Thread-safe.
class KPluginRegistry
{
public:
    struct InstalledCopy {
        QString dir;
        QString version;
    };

    bool hasPlugin(const QString& name, QString& path);
    bool isConfigured(const QString& name);
    QString verifiedListPath();
    bool update();

    /// The version of `name` that the list of `component` offers, if it is installed.
    std::optional<InstalledCopy> findInComponentList(const QString& name,
                                                     const QString& component) const;

private:
    QStringList offeredVersions(const QString& name);

    // These need m_mutex held.
    std::optional<QByteArray> readVerifiedList();
    bool loadPluginList();
    const KPluginInfo* findEntry(const QString& name) const;

    const KPluginEnv m_env = KPluginEnv::current();

    std::mutex m_mutex;
    bool m_loadedByLookup = false;
    std::optional<QList<KPluginInfo>> m_list; // nothing unless the last load worked
    QSet<QString> m_configured;
    QString m_verifiedPlgPath;
};

} // namespace crux
