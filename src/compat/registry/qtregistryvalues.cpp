#include "compat/registry/qtregistry.h"

#include "base/comobject.h"
#include "base/ini/settingsfile.h"

namespace crux {

// In the XML format every value's name holds a '_', which keeps it apart from a key's "id".
void KQtRegistry::appendStoredName(QString& setting, QStringView name) const
{
    if (m_store.isCfg() && !name.contains(u'_'))
        setting += u'_';
    setting.append(name.data(), static_cast<int>(name.size()));
}

QString KQtRegistry::storedName(QStringView name) const
{
    QString stored;
    appendStoredName(stored, name);
    return stored;
}

QString KQtRegistry::callersName(const QString& stored) const
{
    return m_store.isCfg() && stored.lastIndexOf(u'_') == 0 ? stored.mid(1) : stored;
}

// Empty when there is no key or the name has an empty component. Qt would drop that component, and
// so reach another setting.
QString KQtRegistry::settingOf(HKEY key, QStringView name) const
{
    const QString stored = storedName(name);
    if (!key || hasEmptyComponent(stored))
        return QString();
    return joinPath(groupOf(key), stored);
}

QString KQtRegistry::QueryValue(HKEY key, QStringView name, HRESULT* status)
{
    const QString setting = settingOf(key, name);
    const QVariant value = setting.isEmpty() ? QVariant() : m_store.value(setting);
    setOptional(status, value.isValid() ? S_OK : E_INVALIDARG);
    return value.toString();
}

// `joinPath(groupOf(key), storedName(name))`, written into `setting`, whose room is reused; and
// where the stored name starts in it. Below the root of an INI store, the name is the setting.
int KQtRegistry::nameSetting(QString& setting, HKEY key, QStringView name) const
{
    const QString& group = groupOf(key);
    if (group.isEmpty() && !m_store.isCfg()) {
        setting.setUnicode(reinterpret_cast<const QChar*>(name.data()),
                           static_cast<int>(name.size()));
        return 0;
    }
    setting.resize(0);
    if (!group.isEmpty())
        setting.append(group).append(u'/');
    const int nameStart = setting.size();
    appendStoredName(setting, name);
    return nameStart;
}

// The setting is named in a buffer of ours, so that most changes allocate nothing for its name.
// The store refuses a setting with an empty component, which a name with one gives below any key;
// an empty name would name the key itself.
HRESULT KQtRegistry::SetString(HKEY key, const WCHAR* name, const WCHAR* data)
{
    if (!key || nameSetting(m_setting, key, name) == m_setting.size())
        return E_INVALIDARG;
    return m_store.setValue(m_setting, QStringView(data ? data : u"").toString());
}

HRESULT KQtRegistry::DeleteValue(HKEY key, const WCHAR* name)
{
    if (!key)
        return E_INVALIDARG;
    if (key == GetRootKey())
        return E_NOTIMPL;
    const QString setting = settingOf(key, name);
    return setting.isEmpty() ? S_OK : m_store.removeValue(setting);
}

const WCHAR* KQtRegistry::GetString(HKEY key, const WCHAR* name, HRESULT* status)
{
    return fill(m_textBuffer, QueryValue(key, name, status));
}

const WCHAR* KQtRegistry::EnumValue(HKEY key, int index, const WCHAR** name, HRESULT* status)
{
    const bool exists = key && index >= 0 && index < listedValues(key, index).size();
    setOptional(status, exists ? S_OK : E_INVALIDARG);
    if (!exists)
        return m_textBuffer.data();
    const QString& stored = keyOf(key).listing.names.at(index);
    setOptional(name, fill(m_nameBuffer, callersName(stored)));
    // Under the name that it has, which lacks the '_' when it came from a foreign file, or from a
    // name with '/' whose last part has none.
    return fill(m_textBuffer, m_store.value(joinPath(groupOf(key), stored)).toString());
}

HRESULT KQtRegistry::RenameValue(HKEY key, const WCHAR* oldName, const WCHAR* newName)
{
    const QString from = settingOf(key, oldName);
    const QString to = settingOf(key, newName);
    if (from.isEmpty() || from == to)
        return E_INVALIDARG;
    const QVariant value = m_store.value(from);
    if (!value.isValid())
        return E_INVALIDARG;
    return m_store.moveValue(from, to, value);
}

std::uint8_t* KQtRegistry::GetBinary(HKEY key, const WCHAR* name, std::uint8_t* buffer,
                                     DWORD* length, HRESULT* status)
{
    const QString text = QueryValue(key, name, status);
    fill(m_textBuffer, u"");
    if (!text.isEmpty())
        decodeBinary(text, buffer, length);
    return buffer;
}

} // namespace crux
