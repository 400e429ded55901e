#pragma once

#include <crux/compat/stream.h>

namespace crux {

constexpr DWORD STGM_READ = 0;
constexpr DWORD STGM_READWRITE = 2;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x20; ///< accepted, but no lock is taken
constexpr DWORD STGM_CREATE = 0x1000;         ///< creates the file, or empties it

/// Opens a stream on the regular file at `path`; `E_FAIL` when `mode` cannot be had.
///
/// The stream works on a copy in memory. Only `Commit` changes the file, and replaces it whole or
/// not at all. Without `STGM_READWRITE`, changes give `E_ACCESSDENIED`. It cannot be cloned.
HRESULT _XCreateStreamOnFile(const WCHAR* path, DWORD mode, IStream** out);

} // namespace crux
