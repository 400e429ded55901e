#include "base/files/filestream.h"

#include "base/comobject.h"
#include "base/files/regularfile.h"
#include "base/files/streambase.h"
#include "base/files/wholefile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include <fcntl.h>

namespace crux {
namespace {

class FileStream : public StreamBase
{
public:
    FileStream(const QString& path, bool isWritable, std::string content)
        : m_path(path), m_isWritable(isWritable), m_content(std::move(content))
    {}

    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override
    {
        setOptional(written, 0);
        if (count > INT32_MAX)
            return E_OUTOFMEMORY;
        const HRESULT status = resize(std::max(m_position + count, m_content.size()));
        if (FAILED(status))
            return status;
        m_content.replace(m_position, count, static_cast<const char*>(buffer), count);
        m_position += static_cast<DWORD>(count);
        setOptional(written, count);
        return S_OK;
    }

    HRESULT SetSize(ULARGE_INTEGER size) override { return resize(size.LowPart); }

    HRESULT Commit(DWORD) override
    {
        if (!m_isWritable)
            return E_ACCESSDENIED;
        const auto size = static_cast<int>(m_content.size());
        return replaceFile(m_path, QByteArray::fromRawData(m_content.data(), size)) ? S_OK : E_FAIL;
    }

    HRESULT Clone(IStream**) override { return E_NOTIMPL; }

protected:
    ~FileStream() = default;

private:
    std::string_view bytes() const override { return m_content; }

    HRESULT resize(ULONG size)
    try {
        if (!m_isWritable)
            return E_ACCESSDENIED;
        if (size > INT32_MAX)
            return E_OUTOFMEMORY;
        m_content.resize(size);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }

    const QString m_path;
    const bool m_isWritable;
    std::string m_content;
};

// A file that is to be emptied keeps its bytes until the commit, so that a stream that is dropped
// unsaved destroys nothing.
int openFlagsFor(DWORD mode)
{
    if (mode & STGM_CREATE)
        return O_RDWR | O_CREAT;
    return mode & STGM_READWRITE ? O_RDWR : O_RDONLY;
}

} // namespace

HRESULT _XCreateStreamOnFile(const WCHAR* path, DWORD mode, IStream** out)
{
    *out = nullptr;
    const QString name = QStringView(path).toString();
    const int flags = openFlagsFor(mode);
    const FileDescriptor descriptor = openRegularFile(QFile::encodeName(name), flags);
    QFile file;
    if (!descriptor || !file.open(descriptor.get(), QIODevice::ReadOnly) || file.size() > INT32_MAX)
        return E_FAIL;
    const qint64 size = mode & STGM_CREATE ? 0 : file.size();
    std::string content(static_cast<std::size_t>(size), '\0');
    if (file.read(content.data(), size) != size)
        return E_FAIL;

    // The working directory may change before the commit.
    *out = new mbx::KCountObject<FileStream>(QFileInfo(name).canonicalFilePath(), flags != O_RDONLY,
                                             std::move(content));
    return S_OK;
}

} // namespace crux
