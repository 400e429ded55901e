/*
 * Loads a registry tree from a stream and writes it back whole. LoadFile() picks the open mode and
 * hands over to LoadStream(), which fills the tree and keeps the stream only if saving is allowed.
 * From then on each SetModified() marks the tree as unsaved, and Save() clears the mark once the
 * stream has been written and committed. Saving is started by a caller, by every tenth change in
 * the process, at exit or by the destructor.
 */
#include "compat/registry/xmlregistry.h"

#include <crux/compat/filetests.h>

#include "base/files/filestream.h"
#include "compat/registry/streamcontent.h"
#include "compat/registry/xmlformat.h"

#include <atomic>
#include <new>

namespace crux {
namespace {

constexpr int kChangesPerSave = 10;

// Counts the changes to all registries of the process.
std::atomic<std::uint64_t> s_changeCount{0};

} // namespace

KXMLRegistry::~KXMLRegistry()
{
    forgetAtExit();
    KXMLRegistry::Save();
}

HRESULT KXMLRegistry::LoadFile(const WCHAR* path, bool create, bool readOnly)
{
    constexpr DWORD kWritable = STGM_READWRITE | STGM_SHARE_DENY_WRITE;
    const bool exists = _XIsFileExist(path);
    if (!exists && !create)
        return E_FAIL;
    // A missing file is created writable even when `readOnly` is set; LoadStream() then still
    // declines to keep the stream.
    const DWORD mode = !exists ? STGM_CREATE | kWritable : readOnly ? STGM_READ : kWritable;
    IStream* stream = nullptr;
    const HRESULT status = _XCreateStreamOnFile(path, mode, &stream);
    return FAILED(status) ? status : LoadStream(ComPtr<IStream>(stream), readOnly);
}

HRESULT KXMLRegistry::LoadStream(ComPtr<IStream> stream, bool readOnly)
{
    const std::optional<StreamContent> content = readContent(*stream);
    const HRESULT status = content ? xmlformat::read(content->bytes, m_root) : E_FAIL;
    if (FAILED(status))
        return status;
    // Damage does not fail the load: what could be read is usable, but Save() will refuse to
    // replace the file with a tree that may lack some of it.
    m_isDamaged = status != S_OK || !content->isComplete;
    if (!readOnly)
        m_target = std::move(stream);
    return S_OK;
}

HRESULT KXMLRegistry::Save()
try {
    if (!m_target)
        return E_ACCESSDENIED;
    // The order of the tests decides the answer: an unchanged tree gives `S_FALSE` even when
    // damaged, and a registry without a target gives `E_ACCESSDENIED` even when unchanged.
    if (!m_isModified)
        return S_FALSE;
    if (m_isDamaged)
        return E_ACCESSDENIED;

    const std::u16string text = xmlformat::write(m_root);
    HRESULT status = replaceContent(
        *m_target, {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(WCHAR)});
    if (SUCCEEDED(status))
        status = m_target->Commit(STGC_OVERWRITE);
    // After a failure the mark stays set, so a later save tries again. Running out of memory above
    // skips this line, with the same effect.
    m_isModified = FAILED(status);
    return status;
} catch (const std::bad_alloc&) {
    return E_FAIL;
}

void KXMLRegistry::saveBeforeExit()
{
    if (m_isModified)
        Save();
}

void KXMLRegistry::SetModified()
{
    m_isModified = true;
    keepForExitSave();
    // The count is shared, so the tenth change saves only the registry that made it, even if the
    // other nine were made elsewhere.
    if (++s_changeCount % kChangesPerSave == 0)
        Save();
}

} // namespace crux
