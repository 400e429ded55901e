// The settings registry's lifetime and keys. Its values are in qtregistryvalues.cpp.

#include "compat/registry/qtregistry.h"

#include "base/comobject.h"
#include "base/ini/settingsfile.h"
#include "base/suite.h"

#include <algorithm>

namespace crux {
namespace {

QStringList componentsOf(const WCHAR* path)
{
    return QStringView(path).toString().replace(u'\\', u'/').split(u'/');
}

QString groupBelow(const QString& group, const QStringList& components)
{
    return joinPath(group, components.join(u'/')).split(u'/', Qt::SkipEmptyParts).join(u'/');
}

// The organisation, the application and the groups; it may end after any of them.
QStringList systemLocation(HKEY root, const QString& subkey)
{
    const QString classes = QStringLiteral("Classes");
    if (subkey.isEmpty()) {
        return root == HKEY_CLASSES_ROOT ? QStringList{classes, QString(), suite::kOrganization}
                                         : QStringList{QStringLiteral("tallowin")};
    }
    QStringList parts = subkey.split(subkey.contains(u'\\') ? u'\\' : u'/');
    if (root == HKEY_CLASSES_ROOT)
        parts.insert(1, classes);
    return parts;
}

} // namespace

HRESULT KQtRegistry::OpenSys(HKEY root, const WCHAR* subkey)
{
    const bool isMachineWide = root == HKEY_CLASSES_ROOT || root == HKEY_LOCAL_MACHINE;
    const QStringList location = systemLocation(root, QStringView(subkey).toString());
    const QSettings::Scope scope = isMachineWide ? QSettings::SystemScope : QSettings::UserScope;
    m_store.open(openSettingsAt<IniSettings>(
        {scope, location.value(0), location.value(1), QSettings::defaultFormat()}));
    m_rootKey.group = groupBelow(QString(), location.mid(2));
    return S_OK;
}

HRESULT KQtRegistry::OpenIni(const WCHAR* path)
{
    m_store.open(std::make_unique<IniSettings>(QStringView(path).toString(), ini::Flavour::Ini));
    return S_OK;
}

HRESULT KQtRegistry::OpenFile(const WCHAR* path, bool readOnly)
{
    return m_store.openCfgFile(QStringView(path).toString(), readOnly);
}

HRESULT KQtRegistry::OpenStream(IStream* stream, bool readOnly)
{
    return m_store.openCfgStream(stream, readOnly);
}

KQtRegistry::~KQtRegistry()
{
    m_store.save();
}

HRESULT KQtRegistry::Save()
{
    return m_store.save();
}

const WCHAR* KQtRegistry::fill(ResultBuffer& buffer, QStringView text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), buffer.size() - 1);
    *std::copy_n(text.utf16(), length, buffer.begin()) = 0;
    return buffer.data();
}

HKEY KQtRegistry::GetRootKey()
{
    return reinterpret_cast<HKEY>(&m_rootKey);
}

HRESULT KQtRegistry::CreateKey(HKEY parent, const WCHAR* path, HKEY* out)
{
    if (!parent || !out)
        return E_INVALIDARG;
    *out = nullptr;
    const QString group = groupBelow(groupOf(parent), componentsOf(path));
    if (group.count(u'/') >= kMaxKeyDepth)
        return E_FAIL;
    if (!m_store.canHoldGroup(group))
        return E_INVALIDARG;
    *out = reinterpret_cast<HKEY>(new KQtRegKey{group});
    return S_OK;
}

HRESULT KQtRegistry::OpenKey(HKEY parent, const WCHAR* path, HKEY* out)
{
    if (!parent || !out)
        return E_INVALIDARG;
    const QStringList components = componentsOf(path);
    const QString group = groupBelow(groupOf(parent), components);
    if (components.contains(QString()) || m_store.allKeys(group).isEmpty())
        return E_FAIL;
    *out = reinterpret_cast<HKEY>(new KQtRegKey{group});
    return S_OK;
}

HRESULT KQtRegistry::CloseKey(HKEY key)
{
    if (key != GetRootKey())
        delete reinterpret_cast<KQtRegKey*>(key);
    return S_OK;
}

HRESULT KQtRegistry::DeleteKey(HKEY parent, const WCHAR* path)
{
    if (!parent)
        return E_INVALIDARG;
    const QString target = groupBelow(groupOf(parent), componentsOf(path));
    // Only the empty path means the parent itself; one of mere separators names nothing.
    if (target == groupOf(parent))
        return QStringView(path).isEmpty() ? m_store.removeGroup(target) : S_OK;
    return m_store.allKeys(target).isEmpty() ? m_store.removeValue(target)
                                             : m_store.removeGroup(target);
}

const QStringList& KQtRegistry::listed(HKEY key, bool ofGroups, int index)
{
    KQtRegKey& listedKey = keyOf(key);
    KQtRegKey::Listing& listing = listedKey.listing;
    if (index == 0 || listing.ofGroups != ofGroups || listing.generation != m_store.generation()) {
        listing = {ofGroups, m_store.generation(),
                   ofGroups ? m_store.childGroups(listedKey.group)
                            : m_store.childKeys(listedKey.group)};
    }
    return listing.names;
}

const QStringList& KQtRegistry::listedGroups(HKEY key, int index)
{
    return listed(key, true, index);
}

const QStringList& KQtRegistry::listedValues(HKEY key, int index)
{
    return listed(key, false, index);
}

const WCHAR* KQtRegistry::EnumKey(HKEY key, int index, HRESULT* status)
{
    const bool exists = key && index >= 0 && index < listedGroups(key, index).size();
    setOptional(status, exists ? S_OK : E_INVALIDARG);
    return exists ? fill(m_textBuffer, keyOf(key).listing.names.at(index)) : m_textBuffer.data();
}

// The settings below the group `from`, under the keys that they get below `to`.
QSettings::SettingsMap KQtRegistry::settingsMoved(const QString& from, const QString& to) const
{
    QSettings::SettingsMap moved;
    const QStringList paths = m_store.allKeys(from);
    for (const QString& path : paths) {
        // A name from a foreign file gains its '_', unless another value has that name.
        const int nameStart = path.lastIndexOf(u'/') + 1;
        const QString stored = path.left(nameStart) + storedName(path.midRef(nameStart));
        const bool isTaken = std::binary_search(paths.begin(), paths.end(), stored);
        moved.insert(joinPath(to, isTaken ? path : stored), m_store.value(joinPath(from, path)));
    }
    if (moved.isEmpty())
        moved.insert(joinPath(to, storedName(u"default")), QStringLiteral(""));
    return moved;
}

HRESULT KQtRegistry::RenameKey(HKEY key, const WCHAR* newName)
{
    const QStringList name = componentsOf(newName);
    if (!key || groupOf(key) == m_rootKey.group || name.size() > 1 || name.first().isEmpty())
        return E_INVALIDARG;
    const QString& from = groupOf(key);
    const QString to = joinPath(from.section(u'/', 0, -2), name.first());
    if (to == from)
        return E_INVALIDARG;

    return m_store.moveGroup(from, settingsMoved(from, to));
}

} // namespace crux
