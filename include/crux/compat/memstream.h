#pragma once

/// \file
/// A stream over a global-memory block, whose size is the stream's size.
///
///     IStream* stream = nullptr;
///     _XCreateStreamOnHGBL(nullptr, 1, &stream);
///     stream->Write("abc", 3, nullptr);
///     HGBL block = nullptr;
///     _XGetHGBLFromStream(stream, &block); // _XGblSize(block) == 3
///     stream->Release();
///
/// The block may move whenever the stream or a clone grows. They are used by one thread at a time.

#include <crux/compat/globalmem.h>
#include <crux/compat/stream.h>
#include <crux/export.h>

constexpr GUID IID_IKGetHGlobal{
    0x31E221EC, 0xD82C, 0x4007, {0x85, 0x94, 0x07, 0x60, 0x39, 0x9F, 0x85, 0xE2}};

/// Offered by streams whose bytes can be read in place.
struct IKGetHGlobal : IUnknown {
    /// The block where it is now.
    virtual HGBL GetHGlobal() = 0;

protected:
    ~IKGetHGlobal() = default;
};

extern "C" {

/// Makes a stream at the start of `block`, or of a new, empty block when that is null.
///
/// With `deleteOnRelease` the block is freed with the last of the stream and its clones; without
/// it, the caller fetches the current handle and frees it. Fails with `STG_E_INVALIDPOINTER`
/// without `out`, or with `E_OUTOFMEMORY`; the block is then still the caller's.
CRUX_EXPORT HRESULT _XCreateStreamOnHGBL(HGBL block, BOOL deleteOnRelease, IStream** out);

/// Stores the block behind `stream` in `out`. `E_FAIL`, with `out` untouched, when it has none.
CRUX_EXPORT HRESULT _XGetHGBLFromStream(IStream* stream, HGBL* out);

} // extern "C"
