#pragma once

#include <crux/compat/stream.h>

namespace crux {

constexpr DWORD STGM_READ = 0;
constexpr DWORD STGM_READWRITE = 2;
constexpr DWORD STGM_SHARE_DENY_WRITE = 0x20; ///< accepted, but no lock is taken
constexpr DWORD STGM_CREATE = 0x1000;         ///< creates a missing file; the stream starts empty

/// Opens a stream on the regular file at `path`; `E_FAIL` when `mode` cannot be had.
///
/// The modes in use are `STGM_READ`, `STGM_READWRITE | STGM_SHARE_DENY_WRITE` for an existing file,
/// and `STGM_CREATE` with those two. The stream works on a copy in memory. Only `Commit` changes
/// the file, and replaces it whole or not at all: an existing file opened with `STGM_CREATE` keeps
/// its bytes until then. Without `STGM_READWRITE`, changes give `E_ACCESSDENIED`. It cannot be
/// cloned.
HRESULT _XCreateStreamOnFile(const WCHAR* path, DWORD mode, IStream** out);

} // namespace crux
