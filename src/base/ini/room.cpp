#include "base/ini/room.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace crux::ini {
namespace {

// Far beyond any file of settings, and safe to add sizes to.
constexpr qint64 kNoLimit = std::numeric_limits<qint64>::max() / 2;

// Room beyond a file's size below which every change asks the system again.
constexpr qint64 kCloseRoom = qint64{64} << 20;

// While there is plenty of room, the limit and the disk are asked again after so many changes:
// a question costs a system call, which costs as much as a change itself, or more.
constexpr int kChangesPerQuestion = 64;
constexpr int kChangesPerDiskQuestion = 256;

// What a file system that does not say uses for a block.
constexpr qint64 kCommonBlock = 4096;

// The last limit asked, and how many changes ago; under the records' lock.
qint64 s_limit = kNoLimit;
int s_changesSinceLimit = kChangesPerQuestion;

[[gnu::noinline]] qint64 askFileSizeLimit()
{
    rlimit limit = {};
    const bool known = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    return known ? static_cast<qint64>(std::min<rlim_t>(limit.rlim_cur, kNoLimit)) : kNoLimit;
}

// A finite limit is asked at every change, for it may be lowered at any time.
qint64 limitForChange()
{
    if (s_limit != kNoLimit || ++s_changesSinceLimit >= kChangesPerQuestion) {
        s_limit = askFileSizeLimit();
        s_changesSinceLimit = 0;
    }
    return s_limit;
}

qint64 roundedUp(qint64 size, qint64 block)
{
    return (size + block - 1) / block * block;
}

// The blocks that a save of `size` bytes takes at once: the new file, and the lock file.
qint64 blocksNeeded(qint64 size, const DiskRoom& room)
{
    const qint64 block = room.blockSize > 0 ? room.blockSize : kCommonBlock;
    return roundedUp(size, block) + block;
}

// Asked at every change, so without a division: the blocks of a save take at most two more than
// its bytes.
bool isPlenty(const DiskRoom& room, qint64 size)
{
    const qint64 block = room.blockSize > 0 ? room.blockSize : kCommonBlock;
    return room.isKnown && room.freeBytes - size - 2 * block >= kCloseRoom;
}

// The nearest folder above `path` that exists, which Qt will fill in.
QByteArray existingFolderOf(const QString& path)
{
    QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat status = {};
    while (::stat(folder.constData(), &status) != 0) {
        const int slash = folder.lastIndexOf('/');
        if (errno != ENOENT || slash <= 0)
            return QByteArray("/");
        folder.truncate(slash);
    }
    return folder;
}

// The folder found before is asked first: Qt makes the file's folder only when it saves.
DiskRoom askDisk(const QString& path, const QByteArray& folderBefore)
{
    struct statvfs info = {};
    QByteArray folder = folderBefore;
    if (folder.isEmpty() || ::statvfs(folder.constData(), &info) != 0) {
        folder = existingFolderOf(path);
        if (::statvfs(folder.constData(), &info) != 0)
            return {folder, 0, kCommonBlock, 0, true};
    }
    const auto block = static_cast<qint64>(info.f_frsize ? info.f_frsize : info.f_bsize);
    return {folder, static_cast<qint64>(info.f_bavail) * block, block, 0, true};
}

// Only an attempt takes the user's quota into account. The attempt is a file without a name, so
// a process killed meanwhile leaves nothing behind; where the system makes none, the disk's own
// answer stands.
bool canReserve(const QByteArray& folder, qint64 bytes, const DiskRoom& room)
{
    const int probe = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (probe < 0)
        return room.freeBytes >= bytes;
    const int error = ::posix_fallocate(probe, 0, bytes);
    ::close(probe);
    return error != ENOSPC && error != EDQUOT;
}

// Asks the disk, and when the room is close, tries to reserve it.
[[gnu::noinline]] bool fitsOnDisk(const QString& path, qint64 size, DiskRoom& room)
{
    room = askDisk(path, room.folder);
    if (isPlenty(room, size))
        return true;
    // Asked again at the next change: other processes fill the disk too.
    room.changesSinceAsked = kChangesPerDiskQuestion;
    return canReserve(room.folder, blocksNeeded(size, room), room);
}

} // namespace

bool fitsForChange(const QString& path, qint64 size, DiskRoom& room)
{
    if (size > limitForChange())
        return false;
    if (++room.changesSinceAsked < kChangesPerDiskQuestion && isPlenty(room, size))
        return true;
    return fitsOnDisk(path, size, room);
}

void askAgain(DiskRoom& room)
{
    room.isKnown = false;
    s_changesSinceLimit = kChangesPerQuestion;
}

bool isClose(qint64 size, const DiskRoom& room)
{
    return s_limit - size < kCloseRoom || !isPlenty(room, size);
}

// The lock file already stands, so only the new file's blocks are reserved.
bool canWrite(QFileDevice& file, qint64 size)
{
    if (size > askFileSizeLimit())
        return false;
    if (size == 0)
        return true;
    if (::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return true;
    if (errno == ENOSPC || errno == EDQUOT)
        return false;
    struct statvfs info = {};
    if (::fstatvfs(file.handle(), &info) != 0)
        return true;
    const auto block = static_cast<qint64>(info.f_frsize ? info.f_frsize : info.f_bsize);
    return static_cast<qint64>(info.f_bavail) * block >= roundedUp(size, block);
}

} // namespace crux::ini
