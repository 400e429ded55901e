#pragma once

#include <crux/compat/globalmem.h>

#include <cstddef>

namespace crux {

/// Lies in front of the data that a handle points to.
struct XGblHeader {
    DWORD size;
    DWORD capacity;
};
static_assert(sizeof(XGblHeader) == 8 && offsetof(XGblHeader, capacity) == 4);

constexpr DWORD kBlockGranule = 1024;

/// The capacity of the largest allocation below 2 GiB.
constexpr DWORD kMaxBlockSize = 0x80000000 - kBlockGranule - sizeof(XGblHeader);

inline XGblHeader* headerOf(HGBL block)
{
    return static_cast<XGblHeader*>(block) - 1;
}

} // namespace crux
