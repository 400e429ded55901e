/*
 * Implements an IStream over a global memory block. A stream and its clones share one `KMemBlock`
 * but have a position each, so what one writes the others read. Writes that fit the capacity are
 * copied at once, and the rest take the way through `growAndWrite`, which may move the block.
 * `_XGetHGBLFromStream` gets the handle back through a private interface that the stream answers
 * in `QueryInterface`.
 */
#include <crux/compat/memstream.h>

#include "base/comobject.h"
#include "base/files/streambase.h"
#include "compat/globalmem_p.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace crux {
namespace {

// The block that a stream shares with its clones.
struct KMemBlock {
    KMemBlock() = default;
    Q_DISABLE_COPY_MOVE(KMemBlock)

    ~KMemBlock()
    {
        if (deleteOnRelease)
            _XGblFree(handle);
    }

    char* data() const { return static_cast<char*>(handle); }
    DWORD size() const { return headerOf(handle)->size; }

    // On failure the old handle stays in place with its contents.
    bool resize(DWORD size, DWORD flags)
    {
        const HGBL moved = _XGblReAlloc(handle, size, flags);
        if (moved)
            handle = moved;
        return moved;
    }

    HGBL handle = nullptr;
    // Stays false until creation has succeeded, so a failed call never frees the caller's block.
    bool deleteOnRelease = false;
};

class KMemStream : public StreamBase, public IKGetHGlobal
{
public:
    KMemStream(std::shared_ptr<KMemBlock> block, DWORD position) : m_block(std::move(block))
    {
        m_position = position;
    }

    HRESULT QueryInterface(const GUID& id, void** out) override
    {
        if (!out || id != IID_IKGetHGlobal)
            return StreamBase::QueryInterface(id, out);
        // Converted to the base first, since a void pointer must hold the address of that
        // interface and not of the whole object.
        IKGetHGlobal* const getter = this;
        getter->AddRef();
        *out = getter;
        return S_OK;
    }

    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        XGblHeader* const header = headerOf(m_block->handle);
        // The first test sends a gap past the end to the slow path, which zeroes it. It also
        // guards the subtraction, as the size never exceeds the capacity.
        if (m_position > header->size || count > header->capacity - m_position)
            return growAndWrite(buffer, count, written);

        char* const target = m_block->data() + m_position;
        m_position += static_cast<DWORD>(count);
        header->size = std::max(header->size, m_position);
        setOptional(written, count);
        // The source may overlap the target when it is a part of this same block. With nothing to
        // copy, the buffer may be null.
        if (count > 0)
            std::memmove(target, buffer, count);
        return S_OK;
    }

    HRESULT SetSize(ULARGE_INTEGER size) override
    {
        // New bytes read as zero. The position stays, even if it now lies past the end.
        return m_block->resize(size.LowPart, GMEM_ZEROINIT) ? S_OK : E_OUTOFMEMORY;
    }

    HRESULT Commit(DWORD) override { return S_OK; }

    HRESULT Clone(IStream** out) override
    {
        if (!out)
            return STG_E_INVALIDPOINTER;
        *out = new (std::nothrow) mbx::KCountObject<KMemStream>(m_block, m_position);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    HGBL GetHGlobal() override { return m_block->handle; }

protected:
    ~KMemStream() = default;

private:
    std::string_view bytes() const override { return {m_block->data(), m_block->size()}; }

    Q_NEVER_INLINE HRESULT growAndWrite(const void* buffer, ULONG count, ULONG* written)
    {
        // A clone that copies to us hands over our own bytes, which move with the block.
        const DWORD oldSize = m_block->size();
        // A buffer in front of the block wraps round to a huge offset, so the one comparison with
        // `oldSize` below tells whether it lies inside.
        const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(buffer)
                                      - reinterpret_cast<std::uintptr_t>(m_block->handle);

        setOptional(written, 0);
        if (count > kMaxBlockSize || !m_block->resize(m_position + static_cast<DWORD>(count), 0))
            return E_OUTOFMEMORY;
        // Only the gap needs clearing, the rest is about to be written: with 10 old bytes and
        // position 20, bytes 10 to 19.
        if (m_position > oldSize)
            std::memset(m_block->data() + oldSize, 0, m_position - oldSize);
        return Write(offset < oldSize ? m_block->data() + offset : buffer, count, written);
    }

    const std::shared_ptr<KMemBlock> m_block;
};

} // namespace
} // namespace crux

using namespace crux;

HRESULT _XCreateStreamOnHGBL(HGBL block, BOOL deleteOnRelease, IStream** out)
try {
    if (!out)
        return STG_E_INVALIDPOINTER;
    *out = nullptr;
    // The block comes last, so that no failure has anything to undo.
    const auto shared = std::make_shared<KMemBlock>();
    ComPtr<IStream> stream(new mbx::KCountObject<KMemStream>(shared, 0));
    // Without a block the stream starts on an empty one of its own. If `deleteOnRelease` is false,
    // the caller has to fetch that handle and free it.
    shared->handle = block ? block : _XGblAlloc(GMEM_ZEROINIT, 0);
    if (!shared->handle)
        return E_OUTOFMEMORY;
    shared->deleteOnRelease = deleteOnRelease;
    *out = stream.release();
    return S_OK;
} catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
}

// The handle holds only until the stream or a clone grows the block, which may move it. Streams
// that lack the interface give E_FAIL.
HRESULT _XGetHGBLFromStream(IStream* stream, HGBL* out)
{
    void* found = nullptr;
    if (!stream || !out || stream->QueryInterface(IID_IKGetHGlobal, &found) != S_OK)
        return E_FAIL;
    const ComPtr<IKGetHGlobal> getter(static_cast<IKGetHGlobal*>(found));
    *out = getter->GetHGlobal();
    return S_OK;
}
