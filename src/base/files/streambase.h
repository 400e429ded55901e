#pragma once

#include <crux/compat/stream.h>

#include <string_view>

namespace crux {

/// What the memory stream and the file stream share: a position in a run of bytes that is shorter
/// than 2 GiB.
class StreamBase : public IStream
{
public:
    HRESULT QueryInterface(const GUID& id, void** out) override;
    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) override;
    HRESULT Revert() override;
    HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT Stat(STATSTG* record, DWORD flag) override;

protected:
    ~StreamBase() = default;

    virtual std::string_view bytes() const = 0;

    DWORD m_position = 0;

private:
    std::string_view nextBytes(ULONG count) const;
};

} // namespace crux
