#include "base/ini/settingsfile.h"

#include "base/ini/inisettings.h"

#include "support/testing.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crux {
namespace {

constexpr int kKiB = 1024;

QByteArray fileOf(int bytes)
{
    return "[General]\nold=" + QByteArray(bytes, 'x') + '\n';
}

QVariant storedValue(const QString& path, const QString& key)
{
    return QSettings(path, QSettings::IniFormat).value(key);
}

QSettings ourSettings(const QString& path)
{
    return QSettings(path, ini::format(ini::Flavour::Ini));
}

// A change that fits is written, and read back by another settings object; one that does not is
// refused and leaves the file as it was. A text whose digits follow an escape is written with an
// escape for each digit: "\\xe9\\x31\\x31...".
void expectOnlyWhatFitsIsKept(const QString& path, int room)
{
    QSettings settings = ourSettings(path);
    EXPECT_TRUE(writeSetting(settings, "small", "é"));
    EXPECT_TRUE(saveSettings(settings));
    EXPECT_EQ(storedValue(path, "small"), "é");

    const QByteArray before = test::readFile(path);
    for (const QString& large : {QString(room, 'y'), "é" + QString(room / 3, '1')}) {
        EXPECT_FALSE(writeSetting(settings, "large", large));
        EXPECT_EQ(settings.value("large"), QVariant());
    }
    EXPECT_TRUE(saveSettings(settings));
    EXPECT_EQ(test::readFile(path), before);
}

// Of ten changes that each add 20 KiB, those that fit together with the earlier ones are kept
// and saved, and the rest refused.
void expectABurstIsKeptAsFarAsItFits(const QString& path)
{
    QSettings settings = ourSettings(path);
    int kept = 0;
    for (int change = 0; change < 10; ++change)
        kept += writeSetting(settings, QString("burst%1").arg(change), QString(20 * kKiB, 'b'));
    EXPECT_EQ(kept, 4);
    EXPECT_TRUE(saveSettings(settings));
    for (int change = 0; change < 10; ++change)
        EXPECT_EQ(storedValue(path, QString("burst%1").arg(change)).isValid(), change < 4)
            << change;
}

// Every key of up to 40 characters of 'a' and '/' in a few thousand, so that every position of a
// '/' in and across the blocks that the search reads meets every other.
TEST(SettingsFile, AKeysShapeIsWhereItsSeparatorsStand)
{
    std::srand(7);
    for (int round = 0; round < 5000; ++round) {
        QString key;
        const int size = round % 41;
        for (int index = 0; index < size; ++index)
            key += std::rand() % 3 == 0 ? u'/' : u'a';
        SCOPED_TRACE(key.toStdString());
        const QStringList components = key.split(u'/');
        const bool isWhole = !key.isEmpty() && !components.contains(QString());
        const std::optional<KeyShape> shape = shapeOf(key);
        ASSERT_EQ(shape.has_value(), isWhole);
        EXPECT_EQ(hasEmptyComponent(key), !isWhole);
        if (!shape)
            continue;
        EXPECT_EQ(shape->separators, components.size() - 1);
        EXPECT_EQ(shape->sectionEnd, components.size() == 1 ? 0 : components.first().size());
        EXPECT_EQ(shape->nameStart, key.size() - components.last().size());
    }
}

// Another process that puts the file in place and takes it away again, over and over: at each
// look the file is either there whole or absent, and no change is refused for having looked in
// between. Close to the limit of file sizes every change looks at the file again.
TEST(SettingsFile, AFileThatComesAndGoesRefusesNoChange)
{
    const QString path = test::homePath("flicker.ini");
    std::fflush(nullptr);
    const pid_t flicker = ::fork();
    if (flicker == 0) {
        const QByteArray name = QFile::encodeName(path);
        const QByteArray next = name + ".next";
        const char content[] = "[General]\nx=1\n";
        for (;;) {
            const int file = ::open(next.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (file >= 0 && ::write(file, content, sizeof content - 1) >= 0)
                ::close(file);
            ::rename(next.constData(), name.constData());
            ::unlink(name.constData());
        }
    }
    test::limitFileSize(1 << 20);
    int refused = 0;
    {
        IniSettings settings(path, ini::Flavour::Ini);
        for (int change = 0; change < 20'000; ++change)
            refused += !writeSetting(settings, QString("k%1").arg(change % 50), change);
        ::kill(flicker, SIGKILL);
        ::waitpid(flicker, nullptr, 0);
    }
    EXPECT_EQ(refused, 0);
}

TEST(SettingsFile, UnderAFileSizeLimitWhatFitsIsKeptAndTheRestRefused)
{
    const QString path = test::writeFile(test::homePath("limited.ini"), fileOf(10 * kKiB));
    EXPECT_TRUE(test::runForked([&] {
        test::limitFileSize(100 * kKiB);
        expectOnlyWhatFitsIsKept(path, 90 * kKiB);
    }));
    EXPECT_TRUE(test::runForked([&] {
        test::limitFileSize(60'000);
        QSettings settings = ourSettings(path);
        EXPECT_FALSE(writeSetting(settings, "digits", "é" + QString(30'000, '1')));
        EXPECT_TRUE(writeSetting(settings, "digits", "é" + QString(10'000, '1')));
        EXPECT_TRUE(saveSettings(settings));
    }));
    EXPECT_EQ(storedValue(path, "digits"), "é" + QString(10'000, '1'));

    test::writeFile(path, fileOf(10 * kKiB));
    EXPECT_TRUE(test::runForked([&] {
        test::limitFileSize(100 * kKiB);
        expectABurstIsKeptAsFarAsItFits(path);
    }));
}

// The limit is asked at every change, and a save that the file cannot take whole fails and
// leaves it as it was.
TEST(SettingsFile, ALimitLoweredAtOnceIsSeenAndASaveThatCannotBeWrittenWholeFails)
{
    const QString path = test::writeFile(test::homePath("lowered.ini"), fileOf(10 * kKiB));
    EXPECT_TRUE(test::runForked([&] {
        test::limitFileSize(100 * kKiB);
        QSettings settings = ourSettings(path);
        EXPECT_TRUE(writeSetting(settings, "first", QString(30 * kKiB, 'f')));
        test::limitFileSize(30 * kKiB);
        EXPECT_FALSE(writeSetting(settings, "second", "s"));
        EXPECT_FALSE(saveSettings(settings));
        EXPECT_EQ(settings.status(), QSettings::AccessError);
        EXPECT_EQ(test::readFile(path), fileOf(10 * kKiB));
        test::limitFileSize(100 * kKiB);
        EXPECT_TRUE(saveSettings(settings));
    }));
    EXPECT_EQ(storedValue(path, "first"), QString(30 * kKiB, 'f'));
}

// Sets the limit of file sizes and leaves SIGXFSZ its default action, which kills a process that
// writes past the limit.
void limitFileSizeOrDie(qint64 bytes)
{
    rlimit limit = {};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
}

// A file already over a lowered limit takes no change that leaves it over, larger or not; and a
// save that cannot fit fails, leaves the file, and never writes past the limit.
TEST(SettingsFile, NoChangeIsTakenAndNoSaveWrittenPastTheLimit)
{
    const QString path = test::writeFile(test::homePath("over.ini"), fileOf(10 * kKiB));
    EXPECT_TRUE(test::runForked([&] {
        limitFileSizeOrDie(5 * kKiB);
        IniSettings settings(path, ini::Flavour::Ini);
        EXPECT_FALSE(writeSetting(settings, "old", QString(10 * kKiB, 'y')));
        EXPECT_FALSE(writeSetting(settings, "old", QString(9 * kKiB, 'y')));
        EXPECT_FALSE(writeChanges(settings, {{"absent", std::nullopt}}));
        EXPECT_EQ(settings.value("old"), QString(10 * kKiB, 'x'));
        EXPECT_TRUE(writeSetting(settings, "old", "short"));
        EXPECT_TRUE(saveSettings(settings));
    }));
    EXPECT_EQ(test::readFile(path), "[General]\nold=short\n");

    EXPECT_TRUE(test::runForked([&] {
        limitFileSizeOrDie(100'000);
        IniSettings settings(path, ini::Flavour::Ini);
        EXPECT_TRUE(writeSetting(settings, "big", QString(5'000, 'b')));
        limitFileSizeOrDie(1'000);
        EXPECT_FALSE(saveSettings(settings));
        EXPECT_EQ(test::readFile(path), "[General]\nold=short\n");
    }));
}

// Another process that grows the file takes room that this one's changes are then refused.
TEST(SettingsFile, GrowthByAnotherProcessIsCounted)
{
    const QString path = test::writeFile(test::homePath("grown.ini"), fileOf(kKiB));
    EXPECT_TRUE(test::runForked([&] {
        limitFileSizeOrDie(60'000);
        IniSettings settings(path, ini::Flavour::Ini);
        EXPECT_TRUE(writeSetting(settings, "mine", "1"));
        const test::ProcessResult other =
            test::run("python3", {"-c",
                                  "import sys; open(sys.argv[1], 'ab').write(b'[Theirs]\\nt=' + "
                                  "b'x' * 50000 + b'\\n')",
                                  path});
        ASSERT_EQ(other.exitCode, 0) << other.err.constData();
        EXPECT_FALSE(writeSetting(settings, "mine", QString(15'000, 'm')));
        EXPECT_TRUE(writeSetting(settings, "mine", QString(5'000, 'm')));
        EXPECT_TRUE(saveSettings(settings));
    }));
    EXPECT_EQ(storedValue(path, "Theirs/t"), QString(50'000, 'x'));
    EXPECT_EQ(storedValue(path, "mine"), QString(5'000, 'm'));
}

// Runs `body` in a child process with a file system of `bytes` at `folder`; false when the
// system lets no user have one.
bool runOnSmallDisk(const QString& folder, int bytes, const std::function<void()>& body)
{
    QDir().mkpath(folder);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t user = ::getuid();
        const gid_t group = ::getgid();
        const QByteArray options = "size=" + QByteArray::number(bytes);
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0
            || !test::writeFile("/proc/self/setgroups", "deny").size()
            || !test::writeFile("/proc/self/uid_map", "0 " + QByteArray::number(user) + " 1").size()
            || !test::writeFile("/proc/self/gid_map", "0 " + QByteArray::number(group) + " 1")
                    .size()
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("crux", QFile::encodeName(folder), "tmpfs", 0, options) != 0)
            ::_exit(77);
        body();
        std::exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }
    int status = -1;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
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
        test::writeFile(folder + "/filler", QByteArray(512 * kKiB - 10 * kKiB - 64 * kKiB, 'f'));
        expectOnlyWhatFitsIsKept(path, 60 * kKiB);
        test::writeFile(path, fileOf(10 * kKiB));
        QFile::resize(folder + "/filler", 512 * kKiB - 10 * kKiB - 100 * kKiB);
        expectABurstIsKeptAsFarAsItFits(path);
    });
    if (!ran)
        GTEST_SKIP() << "No user may mount a file system of their own here";
}

// While the new file is written beside the old one, Qt's lock file takes a block of its own.
TEST(SettingsFile, OnADiskOfAFewFreeBlocksEveryChangeTakenIsSaved)
{
    const QString folder = test::homePath("blocks");
    const bool ran = runOnSmallDisk(folder, 256 * kKiB, [&] {
        const QString filler = folder + "/filler";
        for (int blocks = 1; blocks <= 8; ++blocks) {
            SCOPED_TRACE(testing::Message() << blocks << " blocks free");
            QFile::remove(filler);
            const QString path = test::writeFile(folder + "/few.ini", fileOf(100));
            struct statvfs disk = {};
            ASSERT_EQ(::statvfs(QFile::encodeName(folder).constData(), &disk), 0);
            const qint64 block = qint64(disk.f_frsize);
            test::writeFile(filler,
                            QByteArray(int(qint64(disk.f_bavail) * block - blocks * block), 'f'));
            IniSettings settings(path, ini::Flavour::Ini);
            int kept = 0;
            while (kept < 64 && writeSetting(settings, QString("k%1").arg(kept), QString(500, 'v')))
                ++kept;
            EXPECT_LT(kept, 64);
            EXPECT_TRUE(saveSettings(settings));
            for (int key = 0; key < kept; ++key)
                EXPECT_EQ(storedValue(path, QString("k%1").arg(key)), QString(500, 'v'));
        }
    });
    if (!ran)
        GTEST_SKIP() << "No user may mount a file system of their own here";
}

// Without a check, Qt would put a regular file in its place.
TEST(SettingsFile, OnlyARegularFileOrNothingIsReplaced)
{
    const QString socketPath = test::homePath("socket.ini");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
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
        settings.sync();
        struct stat status = {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & S_IFMT, type);
    }
    ::close(socket);

    QSettings absent(test::homePath("new/absent.ini"), ini::format(ini::Flavour::Ini));
    EXPECT_TRUE(writeSetting(absent, "key", "value"));
    EXPECT_TRUE(saveSettings(absent));
}

} // namespace
} // namespace crux
