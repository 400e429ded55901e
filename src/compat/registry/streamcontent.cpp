/*
 * Reads a whole stream into memory and overwrites one from memory, both from its start and both
 * under the same size limit.
 */
#include "compat/registry/streamcontent.h"

#include <algorithm>

namespace crux {
namespace {

// As UTF-16 the content must still fit into a QString.
constexpr DWORD kMaxContentSize = 1000 << 20;

} // namespace

std::optional<StreamContent> readContent(IStream& stream)
{
    STATSTG record{};
    if (FAILED(stream.Seek({}, STREAM_SEEK_SET, nullptr))
        || FAILED(stream.Stat(&record, STATFLAG_NONAME)) || record.cbSize.LowPart > kMaxContentSize)
        return std::nullopt;

    std::string bytes(record.cbSize.LowPart, '\0');
    ULONG read = 0;
    if (!bytes.empty() && FAILED(stream.Read(bytes.data(), bytes.size(), &read)))
        return std::nullopt;
    // Must be judged before the resize, which makes the sizes agree. A size with HighPart 1 and
    // LowPart 10 yields at most ten bytes, marked incomplete.
    const bool isComplete = read >= bytes.size() && record.cbSize.HighPart == 0;
    bytes.resize(std::min(read, bytes.size()));
    return StreamContent{std::move(bytes), isComplete};
}

HRESULT replaceContent(IStream& stream, std::string_view bytes)
{
    if (bytes.size() > kMaxContentSize)
        return E_OUTOFMEMORY;
    if (const HRESULT status = stream.Seek({}, STREAM_SEEK_SET, nullptr); FAILED(status))
        return status;
    ULONG written = 0;
    if (const HRESULT status = stream.Write(bytes.data(), bytes.size(), &written); FAILED(status))
        return status;
    if (written != bytes.size())
        return E_FAIL;
    // Writing 40 bytes over 100 leaves the last 60 in place until this cuts them off.
    return stream.SetSize({static_cast<DWORD>(written), 0});
}

} // namespace crux
