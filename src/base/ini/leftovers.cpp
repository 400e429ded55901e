#include "base/ini/leftovers.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <chrono>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crux::ini {
namespace {

// Qt's copies end in a '.' and six letters drawn at random from both cases.
constexpr int kRandomLetters = 6;

// Longer than a live writer takes between making its lock file and filling it; and how long a
// save waits for a lock file that it found empty to be filled, or to grow that old.
constexpr auto kLockFillTime = std::chrono::seconds(1);
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockPoll = std::chrono::milliseconds(20);

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// A word of the user's, as in "Rudezo.conf.backup" or ".Backup" or ".BACKUP", has one case after
// its first letter; Qt's random letters seldom do, and such a copy is left alone.
bool isQtsSuffix(const char* suffix)
{
    int upper = 0;
    for (int index = 0; index < kRandomLetters; ++index) {
        if (!isLetter(suffix[index]))
            return false;
        upper += index > 0 && isUpper(suffix[index]);
    }
    return suffix[kRandomLetters] == '\0' && upper != 0 && upper != kRandomLetters - 1;
}

} // namespace

void removeLeftoverCopies(const QString& path, const QFileDevice& saving)
{
    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray prefix = QFile::encodeName(info.fileName()) + '.';
    struct stat own = {};
    if (::fstat(saving.handle(), &own) != 0)
        return;
    DIR* const listing = ::opendir(folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const char* const name = entry->d_name;
        if (::strncmp(name, prefix.constData(), prefix.size()) != 0
            || !isQtsSuffix(name + prefix.size()))
            continue;
        struct stat status = {};
        if (::fstatat(::dirfd(listing), name, &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(status.st_mode) && status.st_ino != own.st_ino)
            ::unlinkat(::dirfd(listing), name, 0);
    }
    ::closedir(listing);
}

// Only a lock file that has itself stayed empty for longer than a writer needs is taken: one made
// afresh by another writer meanwhile is that writer's, however many come and go.
void removeStaleLock(const QString& path)
{
    const QByteArray lock = QFile::encodeName(path) + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    struct stat status = {};
    while (::lstat(lock.constData(), &status) == 0 && S_ISREG(status.st_mode)
           && status.st_size == 0) {
        const auto modified = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(status.st_mtim.tv_sec)
                + std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
        if (std::chrono::system_clock::now() - modified >= kLockFillTime) {
            struct stat again = {};
            if (::lstat(lock.constData(), &again) == 0 && again.st_ino == status.st_ino
                && again.st_size == 0)
                ::unlink(lock.constData());
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(kLockPoll);
    }
}

} // namespace crux::ini
