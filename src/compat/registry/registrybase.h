#pragma once

#include <crux/compat/registry.h>

#include "base/bounds.h"

#include <QStringView>

namespace crux {

/// How far a key may lie below the root, which takes one level of a file itself.
constexpr int kMaxKeyDepth = kMaxNestingDepth - 1;

/// What both kinds of registry share: integers and bytes, which are stored as texts.
class KRegistryBase : public IKRegistry2
{
public:
    HRESULT QueryInterface(const GUID& id, void** out) override;
    HRESULT SetInt(HKEY key, const WCHAR* name, int value) override;
    int GetInt(HKEY key, const WCHAR* name, HRESULT* status) override;
    HRESULT SetBinary(HKEY key, const WCHAR* name, const std::uint8_t* bytes,
                      const DWORD* length) override;

protected:
    ~KRegistryBase() = default;

    /// Undoes `SetBinary` on the `text` of a value. Either pointer may be null.
    static void decodeBinary(QStringView text, std::uint8_t* buffer, DWORD* length);
};

} // namespace crux
