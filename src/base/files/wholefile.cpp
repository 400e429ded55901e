#include "base/files/wholefile.h"

#include "base/files/regularfile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/resource.h>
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

// Beyond the process's limit a write fails half done, and raises SIGXFSZ, which ends a process
// that does not ignore it.
bool isWithinFileSizeLimit(qint64 size)
{
    rlimit limit = {};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0
           && (limit.rlim_cur == RLIM_INFINITY || static_cast<rlim_t>(size) <= limit.rlim_cur);
}

// Makes sure that the disk holds `size` bytes of the file before any of its bytes change. A file
// system that cannot tell is taken at its word; a file that grew for a failed attempt is cut back,
// which drops only the zeros that it grew by.
bool makeRoom(int descriptor, qint64 size)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !isWithinFileSizeLimit(size))
        return false;
    if (size == 0 || ::fallocate(descriptor, 0, 0, size) == 0 || errno == EOPNOTSUPP)
        return true;
    if (size > status.st_size) {
        [[maybe_unused]] const int cut = ::ftruncate(descriptor, status.st_size);
    }
    return false;
}

bool writeAllAtStart(int descriptor, const QByteArray& content)
{
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t wrote =
            ::pwrite(descriptor, content.constData() + done, content.size() - done, done);
        if (wrote > 0)
            done += wrote;
        else if (wrote == 0 || errno != EINTR)
            return false;
    }
    return true;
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

// A read that fails because the file is not there, and a look that finds it there, mean that it
// was put in place between the two: it is read again.
std::optional<QByteArray> readWholeFileIfAny(const QString& path, struct stat& status)
{
    constexpr int kLooks = 8;
    for (int look = 0; look < kLooks; ++look) {
        if (std::optional<QByteArray> bytes = readWholeFile(path, status))
            return bytes;
        if (isAbsent(path)) {
            status = {};
            return QByteArray();
        }
    }
    return std::nullopt;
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

bool overwriteFile(const QString& path, const QByteArray& content)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    FileDescriptor descriptor = openRegularFile(encodedPath, O_WRONLY);
    const bool isNew = !descriptor;
    if (isNew)
        descriptor = openRegularFile(encodedPath, O_WRONLY | O_CREAT | O_EXCL);
    if (!descriptor)
        return false;
    const int file = descriptor.get();
    const bool written = makeRoom(file, content.size()) && writeAllAtStart(file, content)
                         && ::ftruncate(file, content.size()) == 0 && ::fdatasync(file) == 0;
    if (!written && isNew)
        ::unlink(encodedPath.constData());
    return written;
}

bool writeWhole(QFileDevice& file, const QByteArray& content)
{
    return file.write(content) == content.size() && file.flush();
}

} // namespace crux
