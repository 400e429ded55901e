/*
 * Provides memory blocks whose handle is simply the address of their data, with size and capacity
 * in a header just in front. Allocation and growth both go through `reallocate`, which rounds up
 * to whole granules so that small growth needs no move. Growing may change the handle, and the old
 * one is then dead.
 */
#include <crux/compat/globalmem.h>

#include "compat/globalmem_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace crux;

namespace {

// Gives `header`, or a new block for null, room for `needed` bytes. Null when the heap has none.
XGblHeader* reallocate(XGblHeader* header, DWORD needed)
{
    // The header counts too: 1016 bytes fill one granule, 1017 take two.
    const std::size_t granules = (needed + sizeof(XGblHeader) + kBlockGranule - 1) / kBlockGranule;
    const std::size_t allocation = granules * kBlockGranule;
    auto* const moved = static_cast<XGblHeader*>(std::realloc(header, allocation));
    if (moved)
        moved->capacity = static_cast<DWORD>(allocation - sizeof(XGblHeader));
    // After a failure the old block is untouched and still belongs to the caller.
    return moved;
}

} // namespace

HGBL _XGblAlloc(DWORD flags, int size)
{
    // A negative size becomes a value above `kMaxBlockSize` and is refused.
    const auto needed = static_cast<DWORD>(size);
    XGblHeader* const header = needed <= kMaxBlockSize ? reallocate(nullptr, needed) : nullptr;
    if (!header)
        return nullptr;
    header->size = needed;
    if (flags & GMEM_ZEROINIT)
        std::memset(header + 1, 0, header->capacity);
    return header + 1;
}

HGBL _XGblReAlloc(HGBL block, DWORD size, DWORD flags)
{
    if (size > kMaxBlockSize)
        return nullptr;
    if (!block)
        return _XGblAlloc(flags, static_cast<int>(size));

    XGblHeader* header = headerOf(block);
    // Doubling keeps repeated small growth cheap: from 1000 bytes to 1100 asks for 2000. Shrinking
    // keeps the allocation.
    if (header->capacity < size)
        header = reallocate(header, std::clamp(2 * header->size, size, kMaxBlockSize));
    if (!header)
        return nullptr;
    auto* const data = reinterpret_cast<char*>(header + 1);
    // Bytes past the old size may hold data from before a shrink.
    if ((flags & GMEM_ZEROINIT) && size > header->size)
        std::memset(data + header->size, 0, size - header->size);
    header->size = size;
    return data;
}

DWORD _XGblSize(HGBL block)
{
    return block ? headerOf(block)->size : 0;
}

DWORD _XGblFlags(HGBL)
{
    return 0;
}

void* _XGblLock(HGBL block)
{
    return block;
}

BOOL _XGblUnlock(HGBL)
{
    return 1;
}

HGBL _XGblFree(HGBL block)
{
    if (block)
        std::free(headerOf(block));
    return nullptr;
}

HGBL _XGblAllocInline(DWORD flags, int size)
{
    return _XGblAlloc(flags, size);
}

HGBL _XGblReAllocInline(HGBL block, DWORD size, DWORD flags)
{
    return _XGblReAlloc(block, size, flags);
}

DWORD _XGblSizeInline(HGBL block)
{
    return _XGblSize(block);
}

DWORD _XGblFlagsInline(HGBL block)
{
    return _XGblFlags(block);
}

void* _XGblLockInline(HGBL block)
{
    return _XGblLock(block);
}

BOOL _XGblUnlockInline(HGBL block)
{
    return _XGblUnlock(block);
}

HGBL _XGblFreeInline(HGBL block)
{
    return _XGblFree(block);
}
