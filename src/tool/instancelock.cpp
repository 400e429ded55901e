#include "tool/instancelock.h"

#include <QDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace crux::tool {
namespace {

constexpr mode_t kWritableByAll = 0666;

// Anyone may have put anything at the path: a link to follow, or a FIFO to wait on for ever.
FileDescriptor openLockFile(const QByteArray& path)
{
    constexpr int kFlags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int created = ::open(path.constData(), kFlags | O_CREAT | O_EXCL, 0644);
    // In a sticky directory, the kernel may refuse O_CREAT on a file that another user left.
    return FileDescriptor(created < 0 && errno == EEXIST ? ::open(path.constData(), kFlags)
                                                         : created);
}

bool lockWholeFile(const FileDescriptor& file)
{
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(file.get(), F_SETLK, &lock) == 0;
}

} // namespace

FileDescriptor acquireInstanceLock(const QString& key)
{
    FileDescriptor file =
        openLockFile(QFile::encodeName(QStringLiteral("%1/%2.lock").arg(QDir::tempPath(), key)));
    struct stat status = {};
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};

    // The next user must be able to lock it too. But with a second name it may be any file of ours.
    if (status.st_uid == ::geteuid() && status.st_nlink == 1)
        ::fchmod(file.get(), kWritableByAll);
    return lockWholeFile(file) ? std::move(file) : FileDescriptor();
}

} // namespace crux::tool
