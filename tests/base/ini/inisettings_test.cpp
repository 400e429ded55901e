#include "base/ini/filerecord.h"

#include "base/bounds.h"
#include "base/ini/settingsfile.h"

#include "support/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crux::ini {
namespace {

qint64 s_measured = -1;

// Takes note of the size, and asks what a change asks.
bool recordSize(const QString& path, qint64 size, DiskRoom& room)
{
    s_measured = size;
    return fitsForChange(path, size, room);
}

// Notes a change that makes the file grow, and says what the file was measured at with it.
qint64 measuredWithOneMoreKey(QSettings& settings)
{
    s_measured = -1;
    const QString key = "zz/last";
    const QVariant value = QString(64, 'z');
    EXPECT_TRUE(noteChange(settings.fileName(), settings.format(), key, value, recordSize));
    settings.setValue(key, value);
    return s_measured;
}

using Step = void (*)(QSettings&);

// Changes of every kind that the measure of a file keeps track of: lines replaced, new keys and
// sections, escapes, values whose bytes depend on the encoding, removals of keys and groups.
const Step kSteps[] = {
    [](QSettings& settings) { writeSetting(settings, "S/plain", "other value"); },
    [](QSettings& settings) { writeSetting(settings, "S/plain", "v"); },
    [](QSettings& settings) { writeSetting(settings, QString::fromUtf8("S/\xc3\xa9"), "1"); },
    [](QSettings& settings) {
        writeSetting(settings, "S/text", QString::fromUtf8("\xc3\xa9") + "12 \"quoted\"; =");
    },
    [](QSettings& settings) { writeSetting(settings, "T/new/deep", 42); },
    [](QSettings& settings) {
        writeSetting(settings, "first", QStringList{"a", "b, c"});
    },
    [](QSettings& settings) {
        writeChanges(settings, {{"S", std::nullopt}});
    },
    [](QSettings& settings) { writeSetting(settings, "S/again", QByteArray("\0\xff", 2)); },
    [](QSettings& settings) { writeSetting(settings, "U/x", QVariant()); },
    [](QSettings& settings) {
        writeChanges(settings, {{"Deep/refused", std::nullopt}});
    },
    [](QSettings& settings) { writeSetting(settings, "S/text", QString(500, u'\x1f')); },
};

// Whatever was changed since the last save, once the file is close to its room (here, a limit of
// file sizes) the size that a change is measured at is the size of the file that the save then
// writes.
TEST(IniSettings, AChangeIsMeasuredAtTheBytesThatTheSaveWrites)
{
    const QByteArray file = "[Deep]\nrefused=" + test::nestedIniValue(kMaxNestingDepth + 1)
                            + "\n\n[S]\nplain=value\ntext=\\xe9\\x31\n\n[T]\nt=1\n";
    EXPECT_TRUE(test::runForked([&] {
        test::limitFileSize(1 << 20);
        for (const Flavour flavour : {Flavour::Ini, Flavour::Utf8}) {
            for (std::size_t steps = 0; steps <= std::size(kSteps); ++steps) {
                SCOPED_TRACE(testing::Message() << int(flavour) << " after " << steps << " steps");
                const QString path = test::writeFile(
                    test::homePath(QString("measured-%1-%2.ini").arg(int(flavour)).arg(steps)),
                    file);
                QSettings settings(path, format(flavour));
                for (std::size_t step = 0; step < steps; ++step)
                    kSteps[step](settings);
                const qint64 measured = measuredWithOneMoreKey(settings);
                ASSERT_TRUE(saveSettings(settings));
                EXPECT_EQ(measured, QFileInfo(path).size());
            }
        }
    }));
}

// Far from its room a file counts each short text at its most, which is quick; once the file
// comes close, it is measured exactly again, so a change that just fits is still taken, alone or
// with others.
TEST(IniSettings, AFileCountedAtMostIsMeasuredExactlyOnceItComesClose)
{
    using Change = bool (*)(QSettings&, const QString&);
    const Change changes[] = {
        [](QSettings& settings, const QString& text) {
            return writeSetting(settings, "S/k7", text);
        },
        [](QSettings& settings, const QString& text) {
            return writeChanges(settings, {{"S/k7", text}, {"S/k9", text}});
        },
    };
    for (const Change change : changes) {
        const QString path = test::writeFile(test::homePath("at-most.ini"), "[S]\na=1\n");
        EXPECT_TRUE(test::runForked([&] {
            // Held by the library's own settings, the file keeps its measure through a save.
            IniSettings settings(path, Flavour::Ini);
            for (int key = 0; key < 100; ++key)
                ASSERT_TRUE(writeSetting(settings, QString("S/k%1").arg(key), "1234567890"));
            const qint64 atMost = measuredWithOneMoreKey(settings);
            ASSERT_TRUE(saveSettings(settings));
            const qint64 saved = QFileInfo(path).size();
            EXPECT_GT(atMost, saved + 100 * 50);

            // The limit is asked anew within 64 changes; changes that keep the size fit.
            test::limitFileSize(static_cast<int>(saved + 40));
            for (int round = 0; round < 100; ++round)
                ASSERT_TRUE(change(settings, QString::number(1000000000 + round))) << round;
            EXPECT_EQ(measuredWithOneMoreKey(settings), saved);
            EXPECT_FALSE(change(settings, QString(60, u'x')));
            EXPECT_TRUE(saveSettings(settings));
            EXPECT_EQ(QFileInfo(path).size(), saved);
        }));
    }
}

// A value whose bytes depend on the encoding is measured again when a file that another program
// wrote in UTF-8 comes in before its save.
TEST(IniSettings, AChangeIsMeasuredAgainInTheEncodingOfAFileThatCameInMeanwhile)
{
    const QString path = test::writeFile(test::homePath("turned.ini"), "[S]\na=1\n");
    EXPECT_TRUE(test::runForked([&] {
        QSettings settings(path, format(Flavour::Ini));
        writeSetting(settings, "S/text", QString(300, u'\xe9'));
        test::writeFile(path, "\xef\xbb\xbf; theirs\n[S]\nb=2\n");
        // Room for Qt's lock file, which it takes before it reads the file, but not for the save.
        test::limitFileSize(400);
        EXPECT_FALSE(saveSettings(settings));
        test::limitFileSize(1 << 20);
        const qint64 measured = measuredWithOneMoreKey(settings);
        ASSERT_TRUE(saveSettings(settings));
        EXPECT_EQ(measured, QFileInfo(path).size());
    }));
}

} // namespace
} // namespace crux::ini

namespace crux {
namespace {

using ini::Flavour;

QSettings plainSettings(const QString& path)
{
    return QSettings(path, QSettings::IniFormat);
}

// Values of every kind, among them pairs that Qt's comparison takes for equal though their types
// differ: true and "no", true and 1, "abc" and its bytes, false and "", a list of one empty text
// and a list of a size.
const QVariant kValues[] = {
    true,
    false,
    1,
    0,
    QString("no"),
    QString(),
    QString(""),
    QString("abc"),
    QByteArray("abc"),
    QStringList{""},
    QVariantList{QSize(1, 2)},
    QStringList{"a", "b, c"},
    2.5,
    QSize(3, 4),
    QString::fromUtf8("\xc3\xa9t\xc3\xa9"),
    QVariant(),
};
const char* const kKeys[] = {"a", "b", "S/x", "S/y", "T/z", "T/deep/k"};
const char* const kGroups[] = {"a", "S", "T/deep", "T"};

// One step of a sequence, done the same way to the settings of two files: through the library
// and a host's plain settings on one, through two plain settings on the other.
struct Step {
    int actor = 0; // 0: the library's object, or the first plain one; 1: the host's
    int kind = 0;  // 0: set, 1: remove, 2: save
    int what = 0;
};

void apply(QSettings& settings, const Step& step, bool isOurs)
{
    if (step.kind == 0) {
        const QString key = kKeys[step.what % std::size(kKeys)];
        const QVariant& value = kValues[step.what / std::size(kKeys) % std::size(kValues)];
        if (isOurs) {
            ASSERT_TRUE(writeSetting(settings, key, value));
        } else {
            settings.setValue(key, value);
        }
    } else if (step.kind == 1) {
        const QString group = kGroups[step.what % std::size(kGroups)];
        if (isOurs) {
            ASSERT_TRUE(writeChanges(settings, {{group, std::nullopt}}));
        } else {
            settings.remove(group);
        }
    } else if (isOurs) {
        ASSERT_TRUE(saveSettings(settings));
    } else {
        settings.sync();
    }
}

// Any sequence of changes of any type and saves, through the library and a host's settings on the
// same file, gives the file that two plain settings give for the same sequence, whether the file
// is there at first or not.
TEST(ChangesKnown, OneProcessWritesWhatTwoPlainSettingsWrite)
{
    const QByteArray start = "[S]\nx=1\ny=@Size(1 2)\n\n[T]\nz=text\n";
    for (unsigned seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const QString ours = test::homePath(QString("ours%1.ini").arg(seed));
        const QString peer = test::homePath(QString("peer%1.ini").arg(seed));
        if (seed % 4 < 2) {
            test::writeFile(ours, start);
            test::writeFile(peer, start);
        }
        std::mt19937 random(seed);
        std::vector<Step> steps(40);
        for (Step& step : steps)
            step = {int(random() % 2), int(random() % 7) / 3, int(random() % 1000)};
        // Both orders of first use.
        const bool isHostFirst = seed % 2;
        std::optional<QSettings> host;
        if (isHostFirst)
            host.emplace(ours, QSettings::IniFormat);
        IniSettings library(ours, Flavour::Ini);
        if (!isHostFirst)
            host.emplace(ours, QSettings::IniFormat);
        QSettings first = plainSettings(peer);
        QSettings second = plainSettings(peer);
        for (const Step& step : steps) {
            apply(step.actor ? *host : library, step, step.actor == 0);
            apply(step.actor ? second : first, step, false);
            if (step.kind == 2) {
                ASSERT_EQ(test::readFile(ours), test::readFile(peer));
            }
        }
        ASSERT_TRUE(saveSettings(library));
        host->sync();
        first.sync();
        second.sync();
        ASSERT_EQ(test::readFile(ours), test::readFile(peer));
    }
}

// Qt takes a missing or empty file for one without settings and reads nothing: every change made
// since, the same value set again among them, is saved.
TEST(ChangesKnown, AFileDeletedOrEmptiedUnderTheProcessGetsEveryChangeMadeSince)
{
    for (const bool isDeleted : {true, false}) {
        SCOPED_TRACE(isDeleted ? "deleted" : "emptied");
        const QString path = test::homePath(QString("gone%1.conf").arg(isDeleted));
        IniSettings settings(path, Flavour::Native);
        ASSERT_TRUE(writeSetting(settings, "lastDir", "/home/u/docs"));
        ASSERT_TRUE(saveSettings(settings));
        if (isDeleted)
            QFile::remove(path);
        else
            test::writeFile(path, "");
        ASSERT_TRUE(writeSetting(settings, "lastDir", "/home/u/docs"));
        ASSERT_TRUE(writeSetting(settings, "zoom", "120"));
        ASSERT_TRUE(saveSettings(settings));
        EXPECT_EQ(test::readFile(path), "[General]\nlastDir=/home/u/docs\nzoom=120\n");
    }
}

// Another process replaces the file, or rewrites it where it is, at the same size and puts its
// time back: Qt sees nothing, so the save lays only this process's own change on what is there.
TEST(ChangesKnown, AnotherProcessesSaveOfTheSameSizeWithItsTimePutBackIsKept)
{
    const char* const kRewrite = R"(
import os, sys
path, replace = sys.argv[1], sys.argv[2] == "1"
before = os.stat(path)
if replace:
    with open(path + ".new", "wb") as f:
        f.write(b"[S]\nb=3\n")
    os.rename(path + ".new", path)
else:
    with open(path, "r+b") as f:
        f.write(b"[S]\nb=3\n")
os.utime(path, ns=(before.st_atime_ns, before.st_mtime_ns))
)";
    for (const bool isReplaced : {true, false}) {
        SCOPED_TRACE(isReplaced ? "replaced" : "rewritten");
        const QString path =
            test::writeFile(test::homePath(QString("unseen%1.ini").arg(isReplaced)), "[S]\nb=2\n");
        IniSettings settings(path, Flavour::Ini);
        EXPECT_EQ(settings.value("S/b"), "2");
        ASSERT_TRUE(writeSetting(settings, "S/x", "1"));
        // Qt sets nothing for a key that names only a group, so no change of it is noted.
        EXPECT_FALSE(writeSetting(settings, "", "v"));
        settings.beginGroup("S");
        EXPECT_FALSE(writeSetting(settings, "//", "v"));
        settings.endGroup();
        const test::ProcessResult other =
            test::run("python3", {"-c", kRewrite, path, isReplaced ? "1" : "0"});
        ASSERT_EQ(other.exitCode, 0) << other.err.constData();
        ASSERT_TRUE(saveSettings(settings));
        EXPECT_EQ(test::readFile(path), "[S]\nb=3\nx=1\n");
    }
}

// Another process may save the file right after ours lands and before we look: then Qt holds
// what we wrote, not what we last saw, and a save of the same size in the same millisecond looks
// to Qt like ours. The next save must still keep what the other process saved.
TEST(ChangesKnown, AnotherProcessesSaveRightAfterOursIsKept)
{
    const char* const kReplace = R"(
import os, sys
path = sys.argv[1]
ours = os.stat(path)
with open(path + ".new", "wb") as f:
    f.write(b"[General]\na=1\ny=0\n")
os.rename(path + ".new", path)
os.utime(path, ns=(ours.st_atime_ns, ours.st_mtime_ns))
)";
    const QString path = test::writeFile(test::homePath("right-after.ini"), "[General]\nx=0\n");
    IniSettings settings(path, Flavour::Ini);
    EXPECT_EQ(settings.value("x"), "0");
    ASSERT_TRUE(writeSetting(settings, "a", "1"));
    settings.sync(); // saved, but not yet looked at
    ASSERT_EQ(test::readFile(path), "[General]\na=1\nx=0\n");
    const test::ProcessResult other = test::run("python3", {"-c", kReplace, path});
    ASSERT_EQ(other.exitCode, 0) << other.err.constData();
    ini::settleSync(path);
    ASSERT_TRUE(writeSetting(settings, "c", "3"));
    ASSERT_TRUE(saveSettings(settings));
    EXPECT_EQ(test::readFile(path), "[General]\na=1\nc=3\ny=0\n");
}

// With nothing to save, Qt reads a file without its lock and takes its size and time after reading
// it, so another process's save in between leaves Qt with that save's time and the bytes of the
// one before; then Qt does not read the file again. Here the other process saves as soon as the
// file is read, while the large file is still being parsed.
TEST(ChangesKnown, AnotherProcessesSaveWhileQtReadsIsKept)
{
    QByteArray before = "[old]\n";
    for (int key = 0; key < 20'000; ++key)
        before += "key" + QByteArray::number(key) + "=a value of some length\n";
    const QByteArray after = before + "[theirs]\nk=1\n";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const QString path =
            test::writeFile(test::homePath(QString("read%1.ini").arg(round)), before);
        const QByteArray name = QFile::encodeName(path);
        int ready[2] = {-1, -1};
        ASSERT_EQ(::pipe(ready), 0);
        std::fflush(nullptr);
        const pid_t other = ::fork();
        if (other == 0) {
            const int watch = ::inotify_init1(IN_CLOEXEC);
            const bool isWatching = ::inotify_add_watch(watch, name.constData(), IN_ACCESS) >= 0;
            if (!isWatching || ::write(ready[1], "r", 1) != 1)
                ::_exit(1);
            char event[sizeof(inotify_event) + NAME_MAX + 1];
            if (::read(watch, event, sizeof event) <= 0)
                ::_exit(1);
            const QByteArray next = name + ".next";
            const int file = ::open(next.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const bool isWritten =
                file >= 0 && ::write(file, after.constData(), after.size()) == after.size();
            ::close(file);
            ::_exit(isWritten && ::rename(next.constData(), name.constData()) == 0 ? 0 : 1);
        }
        char signal = 0;
        ASSERT_EQ(::read(ready[0], &signal, 1), 1);
        {
            IniSettings ours(path, Flavour::Ini);
            ASSERT_TRUE(writeSetting(ours, "ours/k", 2));
            EXPECT_TRUE(saveSettings(ours));
        }
        int status = -1;
        ASSERT_EQ(::waitpid(other, &status, 0), other);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ::close(ready[0]);
        ::close(ready[1]);
        const QSettings saved(path, QSettings::IniFormat);
        EXPECT_EQ(saved.value("theirs/k"), 1);
        EXPECT_EQ(saved.value("ours/k"), 2);
    }
}

// A forked child's settings hold its parent's unsaved changes too, which are not the child's.
TEST(ChangesKnown, AForkedChildSavesOnlyItsOwnChanges)
{
    const QString path = test::writeFile(test::homePath("forked.ini"), "[General]\nold=0\n");
    IniSettings settings(path, Flavour::Ini);
    ASSERT_TRUE(writeSetting(settings, "parent", "1"));
    EXPECT_TRUE(test::runForked([&] {
        ASSERT_TRUE(writeSetting(settings, "child", "2"));
        EXPECT_TRUE(saveSettings(settings));
    }));
    EXPECT_EQ(test::readFile(path), "[General]\nchild=2\nold=0\n");
    ASSERT_TRUE(saveSettings(settings));
    EXPECT_EQ(test::readFile(path), "[General]\nchild=2\nold=0\nparent=1\n");
}

// A killed save leaves Qt's copy of the new file, and an empty lock file that would make the next
// save wait for half a minute. A file of the user's of a like name stays.
TEST(ChangesKnown, ASaveClearsWhatAKilledSaveLeftBehind)
{
    const QString path = test::writeFile(test::homePath("Rudezo.conf"), "[General]\na=1\n");
    const QStringList users = {"backup", "Backup", "BACKUP", "orig", "QmXkTa7"};
    for (const QString& suffix : users + QStringList{"QmXkTa", "aBcDeF"})
        test::writeFile(path + '.' + suffix, "[General]\na=0\n");
    test::writeFile(path + ".lock", "");
    EXPECT_TRUE(test::runForked([&] {
        // Qt would take the lock file for stale after 30 seconds.
        ::alarm(10);
        IniSettings settings(path, Flavour::Native);
        ASSERT_TRUE(writeSetting(settings, "b", "2"));
        EXPECT_TRUE(saveSettings(settings));
    }));
    EXPECT_EQ(test::readFile(path), "[General]\na=1\nb=2\n");
    QStringList left = QDir(test::homePath()).entryList({"Rudezo.conf.*"});
    std::transform(left.begin(), left.end(), left.begin(),
                   [](const QString& name) { return name.mid(int(qstrlen("Rudezo.conf."))); });
    left.sort();
    QStringList expected = users;
    expected.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
} // namespace crux
