#pragma once

/// \file
/// The way to the optional tracing library, "libperftool.so", which is loaded only when the
/// process's command line holds "-PerfTool". Without it every call here does nothing.
///
/// The switch is looked for in the bytes of the command line, anywhere, also inside a longer
/// argument. So no other argument can hide it, not even one that the current locale cannot spell.
///
///     PerfProxy::PerfEnvInitImpl({});
///     static const PerfProxy::KEnvState ids("open", "");
///     PerfProxy::PerfLogBegin(1, ids.nameId, ids.detailId);
///     ...
///     PerfProxy::PerfLogEnd(1, ids.nameId, ids.detailId);
///     PerfProxy::PerfEnvTermImpl();
///
/// Any thread may call, and starts and stops are counted correctly across threads. But the start
/// that loads the library and the stop that ends tracing must not overlap with other calls.

#include <crux/export.h>

#include <cstdint>
#include <string>

namespace PerfProxy {

/// True from the moment the tracing library is loaded until tracing ends.
CRUX_EXPORT extern bool g_perfToolEnabled;

/// Counts one start. The first loads the library from `dir`, or from the executable's directory
/// when `dir` is empty, and returns what its "PerfToolInit" returns, or 0 when nothing is loaded.
/// Later starts return the count that they found.
CRUX_EXPORT std::int64_t PerfEnvInitImpl(const std::wstring& dir);

/// Counts one stop. The one that matches the first start ends tracing.
CRUX_EXPORT void PerfEnvTermImpl();

/// Ends tracing now, and leaves the count as it is.
CRUX_EXPORT void PerfEnvTermForce();

/// Calls passed on to the tracing library. When it lacks the entry point they do nothing, and
/// those with a result return 0.
///@{
CRUX_EXPORT int PerfEnvGetLogFilePath(unsigned short* buffer, int size);
CRUX_EXPORT std::int64_t PerfToolGetBeginPerfCount();
CRUX_EXPORT void PerfLogBegin(unsigned short category, unsigned short nameId,
                              unsigned short detailId);
CRUX_EXPORT void PerfLogEnd(unsigned short category, unsigned short nameId,
                            unsigned short detailId);
CRUX_EXPORT void PerfLogBegin2(unsigned short category, const char* name, const char* detail,
                               unsigned short* nameId, unsigned short* detailId);
CRUX_EXPORT void PerfLogEnd2(unsigned short category, const char* name, const char* detail,
                             unsigned short* nameId, unsigned short* detailId);
CRUX_EXPORT void PerfStubBegin(const char* name, unsigned short id);
CRUX_EXPORT void PerfStubEnd(const char* name, unsigned short id);
///@}

/// The ids of two texts in the tracing library's string table; both 0 without the library.
struct KEnvState {
    CRUX_EXPORT KEnvState(const char* name, const char* detail);

    unsigned short nameId = 0;
    unsigned short detailId = 0;
};

} // namespace PerfProxy
