#include "base/ini/parsedfiles.h"

#include "base/files/wholefile.h"
#include "base/ini/filerecord.h"
#include "base/once.h"

#include <QFile>
#include <QVector>

#include <mutex>
#include <optional>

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

    // The content of the file last read from `path` when it had the status `now`.
    const Content* find(const QString& path, const FileStat& now, Encoding encoding)
    {
        const int index = indexOf([&](const Parsed& file) {
            return file.stat && *file.stat == now && file.encoding == encoding && file.path == path;
        });
        return index == -1 ? nullptr : &files.first().content;
    }

    // The content of `bytes`, made the most recent; noted as read from `path` with the status
    // `now` when a path is given.
    std::optional<Content> take(const QByteArray& bytes, size_t digest, Encoding encoding,
                                const QString& path = QString(), const FileStat& now = {})
    {
        const int index = indexOf([&](const Parsed& file) {
            return file.digest == digest && file.size == bytes.size() && file.encoding == encoding;
        });
        if (index == -1)
            return std::nullopt;
        Parsed& taken = files.first();
        if (!path.isEmpty()) {
            taken.path = path;
            taken.stat = now;
        }
        return taken.content;
    }

private:
    // Where the first file that `matches` was, now moved to the front; -1 when none matches.
    template <typename Matches>
    int indexOf(Matches matches)
    {
        for (int index = 0; index < files.size(); ++index) {
            if (matches(files.at(index))) {
                files.move(index, 0);
                return index;
            }
        }
        return -1;
    }
};

Once<ParsedFiles> s_parsed;

} // namespace

Content parsedContent(const QByteArray& bytes, size_t digest, Encoding encoding)
{
    ParsedFiles& parsed = s_parsed.get();
    {
        const std::lock_guard lock(parsed.mutex);
        if (std::optional<Content> known = parsed.take(bytes, digest, encoding))
            return std::move(*known);
    }
    Content content = parse(bytes, encoding);
    const std::lock_guard lock(parsed.mutex);
    parsed.keep({digest, bytes.size(), encoding, QString(), std::nullopt, content});
    return content;
}

QVariant valueInFile(const QString& path, Encoding encoding, const QString& key)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status = {};
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return QVariant();
    const FileStat now = FileStat::of(status);
    ParsedFiles& parsed = s_parsed.get();
    {
        const std::lock_guard lock(parsed.mutex);
        if (const Content* known = parsed.find(path, now, encoding))
            return known->values.value(key);
    }
    const std::optional<QByteArray> bytes = readWholeFile(path, status);
    if (!bytes)
        return QVariant();
    // A file too large to keep is read as far as the key needs, and not digested.
    if (bytes->size() > kKeptBytes)
        return valueOf(*bytes, encoding, key);
    const size_t digest = digestOf(*bytes);
    {
        // The same bytes under a new time, or read first by another way.
        const std::lock_guard lock(parsed.mutex);
        if (std::optional<Content> known = parsed.take(*bytes, digest, encoding, path, now))
            return known->values.value(key);
    }
    Content content = parse(*bytes, encoding);
    QVariant value = content.values.value(key);
    const std::lock_guard lock(parsed.mutex);
    parsed.keep({digest, bytes->size(), encoding, path, now, std::move(content)});
    return value;
}

} // namespace crux::ini
