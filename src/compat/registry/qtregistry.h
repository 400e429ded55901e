#pragma once

#include "compat/registry/registrybase.h"
#include "compat/registry/settingsstore.h"

#include <array>

namespace crux {

/// What a handle of the settings registry points to.
struct KQtRegKey {
    /// The names of the key's last listing by index. Each listing costs as much as the key has
    /// names, so a walk over a key's names reuses one, made afresh at index 0 and after any change.
    /// Each key keeps its own, so that a walk over its subkeys may walk each of theirs on the way.
    struct Listing {
        bool ofGroups = false;
        quint64 generation = 0;
        QStringList names;
    };

    QString group; ///< from the top of the file, without empty components
    Listing listing{};
};

/// The registry whose keys are the groups of a `QSettings`.
class KQtRegistry : public KRegistryBase
{
public:
    /// One of these is called once, on a new object.
    ///@{
    HRESULT OpenSys(HKEY root, const WCHAR* subkey);
    HRESULT OpenIni(const WCHAR* path);
    HRESULT OpenFile(const WCHAR* path, bool readOnly);
    HRESULT OpenStream(IStream* stream, bool readOnly);
    ///@}

    HKEY GetRootKey() override;
    HRESULT CreateKey(HKEY parent, const WCHAR* path, HKEY* out) override;
    HRESULT OpenKey(HKEY parent, const WCHAR* path, HKEY* out) override;
    HRESULT CloseKey(HKEY key) override;
    HRESULT DeleteKey(HKEY parent, const WCHAR* path) override;
    HRESULT SetString(HKEY key, const WCHAR* name, const WCHAR* data) override;
    HRESULT DeleteValue(HKEY key, const WCHAR* name) override;
    const WCHAR* EnumKey(HKEY key, int index, HRESULT* status) override;
    const WCHAR* GetString(HKEY key, const WCHAR* name, HRESULT* status) override;
    const WCHAR* EnumValue(HKEY key, int index, const WCHAR** name, HRESULT* status) override;
    HRESULT Save() override;
    HRESULT RenameKey(HKEY key, const WCHAR* newName) override;
    HRESULT RenameValue(HKEY key, const WCHAR* oldName, const WCHAR* newName) override;
    std::uint8_t* GetBinary(HKEY key, const WCHAR* name, std::uint8_t* buffer, DWORD* length,
                            HRESULT* status) override;

protected:
    ~KQtRegistry();

private:
    using ResultBuffer = std::array<WCHAR, 1024>;

    static KQtRegKey& keyOf(HKEY key) { return *reinterpret_cast<KQtRegKey*>(key); }
    static const QString& groupOf(HKEY key) { return keyOf(key).group; }
    static const WCHAR* fill(ResultBuffer& buffer, QStringView text);

    void appendStoredName(QString& setting, QStringView name) const;
    QString storedName(QStringView name) const;
    QString callersName(const QString& stored) const;
    QString settingOf(HKEY key, QStringView name) const;
    int nameSetting(QString& setting, HKEY key, QStringView name) const;
    QString QueryValue(HKEY key, QStringView name, HRESULT* status);
    QSettings::SettingsMap settingsMoved(const QString& from, const QString& to) const;
    // The names of the subkeys and of the values of `key`, for a walk by index.
    const QStringList& listedGroups(HKEY key, int index);
    const QStringList& listedValues(HKEY key, int index);
    const QStringList& listed(HKEY key, bool ofGroups, int index);

    SettingsStore m_store;
    KQtRegKey m_rootKey;
    QString m_setting; // the name of the setting that a change sets
    ResultBuffer m_textBuffer{};
    ResultBuffer m_nameBuffer{};
};

} // namespace crux
