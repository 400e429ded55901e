#include "base/files/regularfile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace crux {
namespace {

bool isNonRegular(const char* path)
{
    struct stat status = {};
    return ::stat(path, &status) == 0 && !S_ISREG(status.st_mode);
}

bool isRegular(int descriptor)
{
    struct stat status = {};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

// Opening some devices has effects of its own, so what is seen not to be a regular file is not
// opened at all. The descriptor is checked again, for the path may change in between; until then
// nothing may be cut, and a FIFO must not keep us waiting.
FileDescriptor openRegularFile(const QByteArray& encodedPath, int flags, mode_t mode)
{
    if (encodedPath.isEmpty() || isNonRegular(encodedPath.constData()))
        return {};
    const int openFlags = (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    FileDescriptor descriptor(::open(encodedPath.constData(), openFlags, mode));
    if (!descriptor || !isRegular(descriptor.get()))
        return {};
    const int statusFlags = ::fcntl(descriptor.get(), F_GETFL);
    if (statusFlags == -1 || ::fcntl(descriptor.get(), F_SETFL, statusFlags & ~O_NONBLOCK) == -1)
        return {};
    if ((flags & O_TRUNC) && ::ftruncate(descriptor.get(), 0) != 0)
        return {};
    return descriptor;
}

bool isAbsent(const QString& path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) != 0
           && (errno == ENOENT || errno == ENOTDIR);
}

bool holdsNonRegularFile(const QString& path)
{
    return isNonRegular(QFile::encodeName(path).constData());
}

} // namespace crux
