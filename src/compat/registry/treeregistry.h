#pragma once

#include "compat/registry/keytree.h"
#include "compat/registry/registrybase.h"

namespace crux {

/// The registry that is a tree in memory. A handle is the address of its `KRegKey`. Loading and
/// saving are left to the subclass.
class KRegistry : public KRegistryBase
{
public:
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
    HRESULT RenameKey(HKEY key, const WCHAR* newName) override;
    HRESULT RenameValue(HKEY key, const WCHAR* oldName, const WCHAR* newName) override;
    std::uint8_t* GetBinary(HKEY key, const WCHAR* name, std::uint8_t* buffer, DWORD* length,
                            HRESULT* status) override;

protected:
    ~KRegistry() = default;

    /// Called after each single change, with the tree in a state that can be saved.
    virtual void SetModified() = 0;

    KRegKey m_root;

private:
    KRegKey* FindKey(KRegKey& start, std::u16string_view path, bool create);
    HRESULT openPath(HKEY parent, const WCHAR* path, bool create, HKEY* out);
};

} // namespace crux
