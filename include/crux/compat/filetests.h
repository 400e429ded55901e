#pragma once

/// \file
/// Yes-or-no questions about a path, answered with 1 or 0.
///
///     if (_XIsFileExist(path) && !_XIsReadOnly(path))
///         save(path);
///
/// Nothing exists at a null or empty path. All functions are thread-safe.

#include <crux/compat/types.h>
#include <crux/export.h>

extern "C" {

/// Whether a file or a directory is at `path`. In spite of their names, all three accept either.
/// The 8-bit path is in the local encoding.
///@{
CRUX_EXPORT BOOL _XIsPathExist(const WCHAR* path);
CRUX_EXPORT BOOL _XIsDirExist(const WCHAR* path);
CRUX_EXPORT BOOL _XIsFileExistA(const char* path);
///@}

/// Whether something other than a directory is at `path`.
CRUX_EXPORT BOOL _XIsFileExist(const WCHAR* path);

/// Whether the permissions of `path` let nobody write, or nothing is there.
CRUX_EXPORT BOOL _XIsReadOnly(const WCHAR* path);

/// Whether this process may write, or read, the directory or file at `path`.
///@{
CRUX_EXPORT BOOL _XIsWritableDir(const WCHAR* path);
CRUX_EXPORT BOOL _XIsReadableDir(const WCHAR* path);
///@}

} // extern "C"
