/*
 * Checks that writeSetting refuses a change at once when the file could not be saved with it, and
 * that a refusal leaves both the settings object and the file untouched. Room is made scarce by a
 * file size limit or by a small tmpfs, each set up in a forked child so that it ends with that
 * child. The last test puts a socket, a folder and a link at the path instead.
 */
#include "base/settingsfile.h"

#include "support/testing.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crux {
namespace {

constexpr int kKiB = 1024;

// `bytes` counts only the x's; the section line, "old=" and the newline add 15, so fileOf(10 *
// kKiB) is 10255 bytes long.
QByteArray fileOf(int bytes)
{
    return "[General]\nold=" + QByteArray(bytes, 'x') + '\n';
}

// Reads through Qt's own ini format, not ini::format, so what the latter wrote must also make
// sense to plain Qt. A missing key gives an invalid QVariant.
QVariant storedValue(const QString& path, const QString& key)
{
    return QSettings(path, QSettings::IniFormat).value(key);
}

// A change that fits is written, and read back by another settings object; one that does not is
// refused and leaves the file as it was.
void expectOnlyWhatFitsIsKept(const QString& path, int room)
{
    // `room` has to be more characters than the file can still take, or the large value would
    // rightly be accepted.
    QSettings settings(path, ini::format(ini::Flavour::Ini));
    EXPECT_TRUE(writeSetting(settings, "small", "é"));
    EXPECT_TRUE(saveSettings(settings));
    EXPECT_EQ(storedValue(path, "small"), "é");

    const QByteArray before = test::readFile(path);
    EXPECT_FALSE(writeSetting(settings, "large", QString(room, 'y')));
    // A refused value must not stay in the object either, or the save below would try to write it.
    EXPECT_EQ(settings.value("large"), QVariant());
    EXPECT_TRUE(saveSettings(settings));
    EXPECT_EQ(test::readFile(path), before);
}

TEST(SettingsFile, UnderAFileSizeLimitWhatFitsIsKeptAndTheRestRefused)
{
    const QString path = test::writeFile(test::homePath("limited.ini"), fileOf(10 * kKiB));
    EXPECT_TRUE(test::runForked([&] {
        test::limitFileSize(100 * kKiB);
        // The limit is 102400 bytes; 92160 new characters on top of the 10255 already there come
        // to 102415, over it even before the key is counted.
        expectOnlyWhatFitsIsKept(path, 90 * kKiB);
    }));
}

// Runs `body` in a child process with a file system of `bytes` at `folder`; false when the
// system lets no user have one.
bool runOnSmallDisk(const QString& folder, int bytes, const std::function<void()>& body)
{
    QDir().mkpath(folder);
    // Buffered output would otherwise be copied into the child and printed twice, as std::exit
    // flushes it there too.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // Read before unshare: in a new user namespace without a map, getuid and getgid no longer
        // give these ids.
        const uid_t user = ::getuid();
        const gid_t group = ::getgid();
        const QByteArray options = "size=" + QByteArray::number(bytes);
        // The order matters: an unprivileged process must deny setgroups before it may write
        // gid_map, and needs the maps before it mounts. Making "/" private keeps the tmpfs from
        // spreading to the parent's mounts.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0
            || !test::writeFile("/proc/self/setgroups", "deny").size()
            || !test::writeFile("/proc/self/uid_map", "0 " + QByteArray::number(user) + " 1").size()
            || !test::writeFile("/proc/self/gid_map", "0 " + QByteArray::number(group) + " 1")
                    .size()
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("crux", QFile::encodeName(folder), "tmpfs", 0, options) != 0)
            ::_exit(77);
        body();
        // Failed expectations are recorded only in the child's memory, so the exit status carries
        // them to the parent.
        std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    // 77 marks a setup that was not permitted, which callers turn into a skip and not a failure.
    if (WEXITSTATUS(status) == 77)
        return false;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return true;
}

TEST(SettingsFile, OnANearlyFullDiskWhatFitsIsKeptAndTheRestRefused)
{
    const QString folder = test::homePath("disk");
    const bool ran = runOnSmallDisk(folder, 512 * kKiB, [&] {
        const QString path = test::writeFile(folder + "/nearly-full.ini", fileOf(10 * kKiB));
        // The filler takes 438 KiB of 512 and leaves about 64 beside the file of 10. A save writes
        // the new file while the old one still stands, so 10 + 60 KiB does not fit but the small
        // change does.
        test::writeFile(folder + "/filler", QByteArray(512 * kKiB - 10 * kKiB - 64 * kKiB, 'f'));
        expectOnlyWhatFitsIsKept(path, 60 * kKiB);
    });
    if (!ran)
        GTEST_SKIP() << "No user may mount a file system of their own here";
}

// Without a check, Qt would put a regular file in its place.
TEST(SettingsFile, OnlyARegularFileOrNothingIsReplaced)
{
    const QString socketPath = test::homePath("socket.ini");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Zeroed, and strncpy copies at most one byte less than the array holds, so the name stays
    // terminated.
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
              sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const QString folderPath = test::homePath("folder.ini");
    QDir().mkpath(folderPath);
    ASSERT_TRUE(QFile::link(folderPath, test::homePath("link.ini")));

    const std::pair<QString, mode_t> cases[] = {
        {socketPath, S_IFSOCK}, {folderPath, S_IFDIR}, {test::homePath("link.ini"), S_IFLNK}};
    for (const auto& [path, type] : cases) {
        SCOPED_TRACE(path);
        QSettings settings(path, ini::format(ini::Flavour::Ini));
        EXPECT_FALSE(writeSetting(settings, "key", "value"));
        // Gives Qt a chance to write after the refusal; the entry must still have its type
        // afterwards, with lstat looking at the link itself.
        settings.sync();
        struct stat status = {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, type);
    }
    ::close(socket);

    // Nothing at the path is no ground for refusal: the change is taken and the save succeeds.
    QSettings absent(test::homePath("new/absent.ini"), ini::format(ini::Flavour::Ini));
    EXPECT_TRUE(writeSetting(absent, "key", "value"));
    EXPECT_TRUE(saveSettings(absent));
}

} // namespace
} // namespace crux
