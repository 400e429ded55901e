#include "product/plugins/pluginregistry.h"

#include "product/plugins/filetimes.h"
#include "product/plugins/plugindirs.h"
#include "product/plugins/pluginfiles.h"

#include <QDir>

#include <utility>

namespace crux {
namespace {

QString poolDir(const QString& name, const QString& version)
{
    return pluginDir(PluginDirKind::Pool) + u'/' + name + u'_' + version;
}

bool isInstalled(const QString& name, const QString& version)
{
    const QString dir = poolDir(name, version);
    const std::optional<KPluginInfo> copy = readPluginAttr(dir);
    if (!copy || copy->name != name || copy->version != version || !copy->abandon.isEmpty()
        || !copy->isUsable(KPluginEnv::current())) {
        return false;
    }
    const QString fileList =
        copy->check_filelist.isEmpty() ? copy->files.join(u';') : copy->check_filelist;
    return !fileList.isEmpty() && checkPluginFiles(dir, copy->time, fileList);
}

// The component lists serve every application, so their hosts are not asked.
enum class Hosts { Matched, Ignored };

// The one entry of `list` that counts for `name`: the first that suits `env`.
const KPluginInfo* firstSuitableEntry(const QList<KPluginInfo>& list, const QString& name,
                                      const KPluginEnv& env, Hosts hosts)
{
    for (const KPluginInfo& entry : list) {
        if (entry.name == name && entry.isUsable(env)
            && (hosts == Hosts::Ignored || env.matchHost(entry.host))) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

bool KPluginRegistry::hasPlugin(const QString& name, QString& path)
{
    for (const QString& version : offeredVersions(name)) {
        if (isInstalled(name, version)) {
            path = poolDir(name, version);
            return true;
        }
    }
    return false;
}

bool KPluginRegistry::isConfigured(const QString& name)
{
    const std::lock_guard lock(m_mutex);
    if (!m_list)
        return false;
    if (!m_configured.contains(name) && findEntry(name))
        m_configured.insert(name);
    return m_configured.contains(name);
}

QString KPluginRegistry::verifiedListPath()
{
    const std::lock_guard lock(m_mutex);
    if (m_verifiedPlgPath.isEmpty())
        readVerifiedList();
    return m_verifiedPlgPath;
}

bool KPluginRegistry::update()
{
    const std::lock_guard lock(m_mutex);
    return m_verifiedPlgPath.isEmpty() && loadPluginList();
}

std::optional<KPluginRegistry::InstalledCopy>
KPluginRegistry::findInComponentList(const QString& name, const QString& component) const
{
    const auto body = verifySignedFile(componentListDir(component) + u'/' + kListFileName);
    const auto list = body ? parsePluginList(*body, m_env) : std::nullopt;
    if (!list)
        return std::nullopt;

    const KPluginInfo* const entry = firstSuitableEntry(*list, name, m_env, Hosts::Ignored);
    if (!entry)
        return std::nullopt;

    const QString dir = poolDir(name, entry->version);
    // A directory that can be listed holds at least itself.
    if (QDir(dir).count() == 0 || !isInstalled(name, entry->version))
        return std::nullopt;
    return InstalledCopy{dir, entry->version};
}

QStringList KPluginRegistry::offeredVersions(const QString& name)
{
    const std::lock_guard lock(m_mutex);
    if (!std::exchange(m_loadedByLookup, true))
        loadPluginList();
    const KPluginInfo* const entry = m_list ? findEntry(name) : nullptr;
    if (!entry)
        return {};
    return QStringList(entry->version) + entry->fallback_version.split(u';', Qt::SkipEmptyParts);
}

// A path that has verified is kept, but is never a reason to trust what is there now.
std::optional<QByteArray> KPluginRegistry::readVerifiedList()
{
    const QString path = m_verifiedPlgPath.isEmpty()
                             ? pluginDir(PluginDirKind::List) + u'/' + kListFileName
                             : m_verifiedPlgPath;
    std::optional<QByteArray> body = verifySignedFile(path);
    if (body)
        m_verifiedPlgPath = path;
    return body;
}

bool KPluginRegistry::loadPluginList()
{
    const std::optional<QByteArray> body = readVerifiedList();
    m_list = body ? parsePluginList(*body, m_env) : std::nullopt;
    return m_list.has_value();
}

const KPluginInfo* KPluginRegistry::findEntry(const QString& name) const
{
    return firstSuitableEntry(*m_list, name, m_env, Hosts::Matched);
}

} // namespace crux
