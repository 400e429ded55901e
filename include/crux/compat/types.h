#pragma once

/// \file
/// The basic types and status codes of the Windows-style services.
///
///     if (FAILED(stream->Write(data, size, nullptr)))
///         return false;

#include <cstddef>
#include <cstdint>
#include <string>

/// One UTF-16 code unit. Texts are NUL-terminated.
using WCHAR = char16_t;

/// A truth value: 1 or 0.
using BOOL = int;

/// A word of flags, or a small count.
using DWORD = std::uint32_t;

/// A count of bytes or of references. It has 64 bits here.
using ULONG = std::uint64_t;

/// A count of 100-nanosecond intervals since the start of the year 1601.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
static_assert(sizeof(FILETIME) == 8 && offsetof(FILETIME, dwHighDateTime) == 4);

/// A status: 0 and above is success, below 0 is failure.
///
/// The names below are the familiar ones, but the values of the `E_` codes are not Windows' own.
using HRESULT = std::int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;               ///< success, but nothing was done
constexpr HRESULT ERROR_NO_MORE_ITEMS = 259; ///< an enumeration has passed its last item
constexpr auto E_NOTIMPL = static_cast<HRESULT>(0x80000001);
constexpr auto E_OUTOFMEMORY = static_cast<HRESULT>(0x80000002);
constexpr auto E_INVALIDARG = static_cast<HRESULT>(0x80000003);
constexpr auto E_NOINTERFACE = static_cast<HRESULT>(0x80000004);
constexpr auto E_ABORT = static_cast<HRESULT>(0x80000007);
constexpr auto E_FAIL = static_cast<HRESULT>(0x80000008);
constexpr auto E_ACCESSDENIED = static_cast<HRESULT>(0x80000009);
constexpr auto STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001);
constexpr auto STG_E_INVALIDPOINTER = static_cast<HRESULT>(0x80030009);
constexpr auto STG_E_SEEKERROR = static_cast<HRESULT>(0x80030019);

constexpr bool SUCCEEDED(HRESULT status)
{
    return status >= 0;
}

constexpr bool FAILED(HRESULT status)
{
    return status < 0;
}

namespace mbx {

/// The suite's UTF-16 string.
using lw_wstring = std::u16string;

} // namespace mbx
