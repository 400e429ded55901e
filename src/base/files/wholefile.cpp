#include "base/files/wholefile.h"

#include "base/files/regularfile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crux {

namespace {

// The first room for a file whose size the system does not tell, as those in /proc.
constexpr qint64 kFirstRoom = 4096;

// Reads to the end of the file, or nothing once it has more than `maxSize` bytes. `expected` is
// what the file held when it was opened; asking for a byte more finds the end with one read.
std::optional<QByteArray> readAtMost(int descriptor, qint64 expected, qint64 maxSize)
{
    const qint64 limit = maxSize + 1;
    QByteArray content;
    qint64 filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (filled == limit)
                return std::nullopt;
            content.resize(static_cast<int>(
                std::min(limit, std::max({expected + 1, 2 * filled, kFirstRoom}))));
        }
        const ssize_t got = ::read(descriptor, content.data() + filled, content.size() - filled);
        if (got == 0)
            break;
        if (got > 0)
            filled += got;
        else if (errno != EINTR)
            return std::nullopt;
    }
    content.truncate(static_cast<int>(filled));
    return content;
}

} // namespace

std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxSize)
{
    maxSize = std::min(maxSize, kLargestWholeFile);
    const FileDescriptor descriptor = openRegularFile(QFile::encodeName(path), O_RDONLY);
    struct stat status = {};
    if (!descriptor || ::fstat(descriptor.get(), &status) != 0 || status.st_size > maxSize)
        return std::nullopt;
    return readAtMost(descriptor.get(), status.st_size, maxSize);
}

std::optional<QByteArray> readWholeFile(const QString& path, struct stat& status)
{
    const FileDescriptor descriptor = openRegularFile(QFile::encodeName(path), O_RDONLY);
    if (!descriptor || ::fstat(descriptor.get(), &status) != 0
        || status.st_size > kLargestWholeFile)
        return std::nullopt;
    return readAtMost(descriptor.get(), status.st_size, kLargestWholeFile);
}

// A device or a pipe at the path is left alone: renaming a new file over it would destroy it, and
// writing into it would not save anything.
bool replaceFile(const QString& path, const QByteArray& content)
{
    if (path.isEmpty() || holdsNonRegularFile(path))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && writeWhole(file, content) && file.commit();
}

bool writeWhole(QFileDevice& file, const QByteArray& content)
{
    return file.write(content) == content.size() && file.flush();
}

} // namespace crux
