#include "base/files/streambase.h"

#include "base/comobject.h"

#include <algorithm>
#include <cstdint>

namespace crux {

HRESULT StreamBase::QueryInterface(const GUID& id, void** out)
{
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    if (id != IID_IStream && id != IID_IUnknown && id != IID_ISequentialStream)
        return E_NOINTERFACE;
    *out = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
}

std::string_view StreamBase::nextBytes(ULONG count) const
{
    const std::string_view all = bytes();
    return m_position < all.size() ? all.substr(m_position, count) : std::string_view();
}

HRESULT StreamBase::Read(void* buffer, ULONG count, ULONG* read)
{
    const bool isAtEnd = m_position >= bytes().size();
    const std::size_t copied = nextBytes(count).copy(static_cast<char*>(buffer), count);
    m_position += static_cast<DWORD>(copied);
    setOptional(read, copied);
    return isAtEnd ? S_FALSE : S_OK;
}

HRESULT StreamBase::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition)
{
    // The sum wraps, so that the low word of a negative move leads backwards.
    DWORD position = move.LowPart;
    if (origin == STREAM_SEEK_CUR)
        position += m_position;
    else if (origin == STREAM_SEEK_END)
        position += static_cast<DWORD>(bytes().size());

    if (origin > STREAM_SEEK_END || position > INT32_MAX)
        return STG_E_SEEKERROR;
    m_position = position;
    setOptional(newPosition, ULARGE_INTEGER{position, 0});
    return S_OK;
}

HRESULT StreamBase::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                           ULARGE_INTEGER* written)
{
    if (!target)
        return STG_E_INVALIDPOINTER;
    const DWORD start = m_position;
    const std::string_view source = nextBytes(count.LowPart);
    ULONG taken = 0;
    const HRESULT status =
        source.empty() ? S_OK : target->Write(source.data(), source.size(), &taken);

    const auto consumed =
        static_cast<DWORD>(FAILED(status) ? std::min(taken, source.size()) : source.size());
    m_position = start + consumed;
    setOptional(read, ULARGE_INTEGER{consumed, 0});
    setOptional(written, ULARGE_INTEGER{static_cast<DWORD>(taken), 0});
    return FAILED(status) ? status : S_OK;
}

HRESULT StreamBase::Revert()
{
    return E_NOTIMPL;
}

HRESULT StreamBase::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT StreamBase::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT StreamBase::Stat(STATSTG* record, DWORD)
{
    if (!record)
        return STG_E_INVALIDPOINTER;
    std::memset(record, 0, sizeof(STATSTG));
    record->type = STGTY_STREAM;
    record->cbSize.LowPart = static_cast<DWORD>(bytes().size());
    return S_OK;
}

} // namespace crux
