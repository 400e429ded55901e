#pragma once

/// \file
/// The root of the COM-style interfaces. Whoever is handed an interface pointer owns one reference
/// to the object, and gives it back with `Release`:
///
///     IStream* stream = nullptr;
///     if (SUCCEEDED(object->QueryInterface(IID_IStream, reinterpret_cast<void**>(&stream))))
///         stream->Release();
///
/// Hosts call through the virtual tables, so the order of an interface's functions never changes.
/// An object is used by one thread at a time.

#include <crux/compat/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

/// The identifier of an interface or a class.
struct GUID {
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16 && offsetof(GUID, Data4) == 8);

inline bool operator==(const GUID& left, const GUID& right)
{
    return std::memcmp(&left, &right, sizeof(GUID)) == 0;
}

inline bool operator!=(const GUID& left, const GUID& right)
{
    return !(left == right);
}

constexpr GUID IID_IUnknown{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IUnknown {
    /// Stores the interface `id` of this object in `out`, with a reference of its own, or fails.
    virtual HRESULT QueryInterface(const GUID& id, void** out) = 0;

    /// Adds a reference and returns the new count.
    virtual ULONG AddRef() = 0;

    /// Drops a reference and returns the new count. At 0 the object destroys itself.
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
