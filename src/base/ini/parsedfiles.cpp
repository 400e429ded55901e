#include "base/ini/parsedfiles.h"

#include "base/files/wholefile.h"
#include "base/ini/filerecord.h"
#include "base/once.h"

#include <QFile>
#include <QVector>

#include <cerrno>
#include <mutex>

#include <sys/stat.h>

namespace crux::ini {
namespace {

// Bounds of what is kept: a parsed file takes some times its size in memory.
constexpr int kKeptFiles = 8;
constexpr qint64 kKeptBytes = qint64{256} << 10;

struct Parsed {
    size_t digest = 0;
    qint64 size = 0;
    Encoding encoding = Encoding::Latin1;
    QString path;                 // where it was last read from by path, if it was
    std::optional<FileStat> stat; // of that file then
    Content content;
};

// The most recent first.
struct ParsedFiles {
    std::mutex mutex;
    QVector<Parsed> files;

    void keep(Parsed parsed)
    {
        if (parsed.size > kKeptBytes)
            return;
        files.prepend(std::move(parsed));
        qint64 bytes = 0;
        for (int index = 0; index < files.size(); ++index) {
            bytes += files.at(index).size;
            if (index >= kKeptFiles || bytes > kKeptBytes) {
                files.resize(index);
                break;
            }
        }
    }

    template <typename Matches>
    std::optional<Content> take(Matches matches)
    {
        for (int index = 0; index < files.size(); ++index) {
            if (matches(files.at(index))) {
                files.move(index, 0);
                return files.first().content;
            }
        }
        return std::nullopt;
    }
};

Once<ParsedFiles> s_parsed;

} // namespace

Content parsedContent(const QByteArray& bytes, size_t digest, Encoding encoding)
{
    ParsedFiles& parsed = s_parsed.get();
    {
        const std::lock_guard lock(parsed.mutex);
        if (std::optional<Content> known = parsed.take([&](const Parsed& file) {
                return file.digest == digest && file.size == bytes.size()
                       && file.encoding == encoding;
            })) {
            return std::move(*known);
        }
    }
    Content content = parse(bytes, encoding);
    const std::lock_guard lock(parsed.mutex);
    parsed.keep({digest, bytes.size(), encoding, QString(), std::nullopt, content});
    return content;
}

std::optional<Content> contentOfFile(const QString& path, Encoding encoding)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional(Content()) : std::nullopt;
    if (!S_ISREG(status.st_mode))
        return std::nullopt;
    const FileStat now = FileStat::of(status);
    ParsedFiles& parsed = s_parsed.get();
    {
        const std::lock_guard lock(parsed.mutex);
        if (std::optional<Content> known = parsed.take([&](const Parsed& file) {
                return file.stat && *file.stat == now && file.encoding == encoding
                       && file.path == path;
            })) {
            return known;
        }
    }
    const std::optional<QByteArray> bytes = readWholeFile(path, status);
    if (!bytes)
        return std::nullopt;
    const size_t digest = digestOf(*bytes);
    Content content = parse(*bytes, encoding);
    const std::lock_guard lock(parsed.mutex);
    parsed.keep({digest, bytes->size(), encoding, path, FileStat::of(status), content});
    return content;
}

} // namespace crux::ini
