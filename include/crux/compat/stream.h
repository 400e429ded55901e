#pragma once

/// \file
/// The stream interfaces. A host may implement them, or get a stream from
/// <crux/compat/memstream.h>.
///
///     stream->Seek({}, STREAM_SEEK_SET, nullptr);
///     ULONG count = 0;
///     while (stream->Read(buffer, sizeof buffer, &count) == S_OK)
///         consume(buffer, count);
///
/// The answers given here are those of our own streams. These hold less than 2 GiB, and look only
/// at the low word of a position, size or count. Pointers that receive a count or a position may be
/// null. A stream and its clones are used by one thread at a time.

#include <crux/compat/unknown.h>

#include <cstddef>

/// A 64-bit number that needs no more alignment than its words.
struct ULARGE_INTEGER {
    DWORD LowPart;
    DWORD HighPart;
};

static_assert(sizeof(ULARGE_INTEGER) == 8 && alignof(ULARGE_INTEGER) == 4
              && offsetof(ULARGE_INTEGER, HighPart) == 4);

/// The same, read as two's complement.
using LARGE_INTEGER = ULARGE_INTEGER;

/// What `IStream::Stat` tells. Our streams fill in `type` and `cbSize`, and zero the rest.
struct STATSTG {
    WCHAR* pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    GUID clsid;
    DWORD grfStateBits;
    DWORD reserved;
};
static_assert(sizeof(STATSTG) == 80 && offsetof(STATSTG, type) == 8
              && offsetof(STATSTG, cbSize) == 12 && offsetof(STATSTG, mtime) == 20);

constexpr DWORD STREAM_SEEK_SET = 0;
constexpr DWORD STREAM_SEEK_CUR = 1;
constexpr DWORD STREAM_SEEK_END = 2;
constexpr DWORD STGTY_STREAM = 2;
constexpr DWORD STATFLAG_NONAME = 1;
constexpr DWORD STGC_OVERWRITE = 1;

constexpr GUID IID_ISequentialStream{
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
constexpr GUID IID_IStream{0x0000000C, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct ISequentialStream : IUnknown {
    /// Reads `count` bytes, or as many as are left. `S_FALSE` at or past the end.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;

    /// Writes `count` bytes, and fills a gap before them with zeros. `E_OUTOFMEMORY`, with nothing
    /// changed, when the stream cannot grow so far.
    virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;

protected:
    ~ISequentialStream() = default;
};

struct IStream : ISequentialStream {
    /// Moves the position, also past the end. `STG_E_SEEKERROR` for an unknown origin or a position
    /// before the start.
    virtual HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) = 0;

    /// Cuts the stream or adds zeros, and leaves the position alone. Fails like `Write`.
    virtual HRESULT SetSize(ULARGE_INTEGER size) = 0;

    /// Reads up to `count` bytes and writes them to `target`, which may be a clone.
    ///
    /// `STG_E_INVALIDPOINTER` without a target. When the target fails, its status is returned, and
    /// only the bytes that it took count as read and are passed over: a caller can tell a copy cut
    /// short, and go on from where it stopped.
    virtual HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                           ULARGE_INTEGER* written) = 0;

    /// Makes the changes last. A memory stream has nothing to do.
    virtual HRESULT Commit(DWORD flags) = 0;

    /// `E_NOTIMPL`.
    virtual HRESULT Revert() = 0;

    /// `STG_E_INVALIDFUNCTION`.
    ///@{
    virtual HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
    virtual HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) = 0;
    ///@}

    /// Describes the stream. `STG_E_INVALIDPOINTER` without a record.
    virtual HRESULT Stat(STATSTG* record, DWORD flag) = 0;

    /// Makes another stream over the same bytes, with a position of its own that starts at ours.
    /// `STG_E_INVALIDPOINTER` without `out`.
    virtual HRESULT Clone(IStream** out) = 0;

protected:
    ~IStream() = default;
};
