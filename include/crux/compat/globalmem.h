#pragma once

/// \file
/// Movable blocks of memory that know their size. The handle is the address of the data, so locking
/// costs nothing:
///
///     HGBL block = _XGblAlloc(GMEM_ZEROINIT, 100);
///     std::memcpy(_XGblLock(block), data, 100);
///     _XGblUnlock(block);
///     _XGblFree(block);
///
/// A block takes a multiple of 1024 bytes, less than 2 GiB in all, and is used by one thread at a
/// time. The functions whose names end in "Inline" are the same as the others.

#include <crux/compat/types.h>
#include <crux/export.h>

using HGBL = void*;

/// The only flag that has a meaning: new bytes are zero.
constexpr DWORD GMEM_ZEROINIT = 0x40;

extern "C" {

/// A new block of `size` bytes; null when the size is negative or cannot be had.
///@{
CRUX_EXPORT HGBL _XGblAlloc(DWORD flags, int size);
CRUX_EXPORT HGBL _XGblAllocInline(DWORD flags, int size);
///@}

/// Resizes `block`, which may move when it grows, or makes one for a null handle. Null when the
/// size cannot be had; the block is then unchanged and still the caller's.
///@{
CRUX_EXPORT HGBL _XGblReAlloc(HGBL block, DWORD size, DWORD flags);
CRUX_EXPORT HGBL _XGblReAllocInline(HGBL block, DWORD size, DWORD flags);
///@}

/// The size last asked for; 0 for a null handle.
///@{
CRUX_EXPORT DWORD _XGblSize(HGBL block);
CRUX_EXPORT DWORD _XGblSizeInline(HGBL block);
///@}

/// Always 0.
///@{
CRUX_EXPORT DWORD _XGblFlags(HGBL block);
CRUX_EXPORT DWORD _XGblFlagsInline(HGBL block);
///@}

/// The address of the data.
///@{
CRUX_EXPORT void* _XGblLock(HGBL block);
CRUX_EXPORT void* _XGblLockInline(HGBL block);
///@}

/// Always 1.
///@{
CRUX_EXPORT BOOL _XGblUnlock(HGBL block);
CRUX_EXPORT BOOL _XGblUnlockInline(HGBL block);
///@}

/// Frees `block`, which may be null, and returns null.
///@{
CRUX_EXPORT HGBL _XGblFree(HGBL block);
CRUX_EXPORT HGBL _XGblFreeInline(HGBL block);
///@}

} // extern "C"
