/*
 * Writes settings files by hand, reads and changes them through the settings functions, and
 * compares the answers and the resulting bytes. Two kinds of storage are covered: the process-wide
 * file, whose groups depend on what init was given, and registry-style files, which are named by a
 * scope and a path. Changes are saved later than they are made, by the event loop or at exit, so
 * many tests make them in a forked child and read the file once it has ended.
 */
#include <crux/runtime/settings.h>

#include <crux/runtime/identity.h>

#include "support/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace crux::settings {
namespace {

TEST(Settings, TheApplicationsGroupComesBeforeTheTopLevelAndTheDefault)
{
    // The lines before the first section header are the top level. The key "both" stands there and
    // in [writer], so its answer shows which of the two is asked first.
    test::writeUserSettings("both=top\ntop=top\nempty=\n[writer]\nboth=own\nlist=a, b\n");
    init("Tallowin", "Rudezo", "6.0", "writer");

    for (const bool fresh : {false, true}) {
        EXPECT_EQ(queryString("both", "def", fresh), "own");
        EXPECT_EQ(queryString("top", "def", fresh), "top");
        // A key that is present with an empty value counts as found, so the default is not used.
        EXPECT_EQ(queryString("empty", "def", fresh), "");
        EXPECT_EQ(queryString("absent", "def", fresh), "def");
    }
    EXPECT_EQ(queryStringList("list"), QStringList({"a", "b"}));
    EXPECT_EQ(queryStringList("absent"), QStringList());
}

TEST(Settings, AFreshLookupSeesWhatOthersWrote)
{
    init("Tallowin", "Rudezo", "6.0", "");
    EXPECT_EQ(queryString("key", "def", false), "def");
    test::writeUserSettings("key=theirs\n");
    // The first lookup has already read the settings, so a lookup that does not ask for a fresh
    // read still misses the new file.
    EXPECT_EQ(queryString("key", "def", false), "def");
    EXPECT_EQ(queryString("key", "def", true), "theirs");
}

TEST(Settings, WritesReachTheFileAtExit)
{
    // The child runs no event loop, so its values can reach the file only through the save at its
    // exit.
    ASSERT_TRUE(test::runForked([] {
        const QCoreApplication application(test::argc, test::argv);
        init("Tallowin", "Rudezo", "6.0", "writer");
        // With false the key goes to the group named in init, here [writer], and with true to the
        // top level, which Qt writes as [General].
        setValue("own", QString("1"), false);
        setValue("shared", QStringList{"a", "b"}, true);
    }));
    ASSERT_TRUE(test::runForked([] {
        init("Tallowin", "Rudezo", "6.0", "");
        // With no group name in init, false also leads to the top level. The save has to keep what
        // the first child wrote.
        setValue("unnamed", QString("2"), false);
    }));
    EXPECT_EQ(test::readFile(test::userSettingsPath()),
              "[General]\nshared=a, b\nunnamed=2\n\n[writer]\nown=1\n");
}

TEST(Settings, ConcurrentWritesAreSavedByTheApplicationsEventLoop)
{
    const QCoreApplication application(test::argc, test::argv);
    init("Tallowin", "Rudezo", "6.0", "writer");
    // Each thread has a key of its own, so it must read back exactly the round it has just
    // written, whatever the other threads do meanwhile.
    test::runConcurrently(4, [](int thread) {
        const QString key = QString("key%1").arg(thread);
        for (int round = 0; round < 100; ++round) {
            setValue(key, QString::number(round), false);
            EXPECT_EQ(queryString(key, "", false), QString::number(round));
        }
    });
    // The changes made on the other threads are saved when this thread handles its events. Of the
    // 100 rounds only the last value, 99, is left for each key.
    QCoreApplication::processEvents();
    EXPECT_EQ(test::readFile(test::userSettingsPath()),
              "[writer]\nkey0=99\nkey1=99\nkey2=99\nkey3=99\n");
}

TEST(Settings, AFullDiskCostsOnlyTheNewValue)
{
    // The old content alone is over 2000 bytes and the limit is 1000, so no complete new file can
    // be written. The old one has to stay as it was, byte for byte.
    const QByteArray before = "[General]\nold=" + QByteArray(2000, 'x') + '\n';
    test::writeUserSettings(before);
    // The size limit holds for a whole process, so it is set in a child and does not touch the
    // tests that follow.
    ASSERT_TRUE(test::runForked([] {
        init("Tallowin", "Rudezo", "6.0", "writer");
        test::limitFileSize(1000);
        setValue("new", QString("1"), false);
    }));
    EXPECT_EQ(test::readFile(test::userSettingsPath()), before);
}

TEST(Settings, UnderAFileSizeLimitAChangeThatFitsIsKeptAndReadBack)
{
    test::writeUserSettings("[General]\nold=" + QByteArray(10'000, 'x') + '\n');
    ASSERT_TRUE(test::runForked([] {
        init("Tallowin", "Rudezo", "6.0", "writer");
        // The limit is 102,400 bytes and the file holds little more than 10,000, so the save fits
        // although a limit is in force.
        test::limitFileSize(100 * 1024);
        setValue("new", QString("1"), false);
        EXPECT_EQ(queryString("new", "", false), "1");
        setValue(QSettings::UserScope, "A", "new", "2");
        EXPECT_EQ(queryString(QSettings::UserScope, "A", "new", ""), "2");
    }));
    // A separate QSettings in the parent process finds the value only if it really reached the
    // disk.
    EXPECT_EQ(QSettings(test::userSettingsPath(), QSettings::IniFormat).value("writer/new"), "1");
}

TEST(Settings, RegistryStylePathsDoNotDependOnTheWorkingDirectory)
{
    // A backslash is an ordinary character in a file name here, so this is one file in the working
    // directory. A lookup that used the bare registry path as a relative file name would find
    // "planted" in it.
    test::writeFile(R"(HKEY_CURRENT_USER\A\B)", "planted=yes\n");
    setValue(QSettings::UserScope, R"(A\B)", "key", "user");
    setValue(QSettings::UserScope, R"(A\B)", "empty", "");
    setValue(QSettings::SystemScope, R"(A\B)", "key", "system");
    EXPECT_EQ(queryString(QSettings::UserScope, R"(A\B)", "planted", "no"), "no");

    // After the change of directory the same calls must still find the files written before it.
    QDir::setCurrent(test::homePath());
    EXPECT_EQ(queryString(QSettings::UserScope, R"(A\B)", "key", "def"), "user");
    // In registry style an empty value gives the default, unlike in the process-wide lookup, where
    // it stays empty.
    EXPECT_EQ(queryString(QSettings::UserScope, R"(A\B)", "empty", "def"), "def");
    EXPECT_EQ(queryValue(QSettings::SystemScope, R"(A\B)", "key", "def"), "system");
    EXPECT_TRUE(QFile::exists(test::homePath(R"(.config/Tallowin/HKEY_CURRENT_USER\A\B)")));
    EXPECT_TRUE(QFile::exists(test::scratchPath(R"(xdg/Tallowin/HKEY_LOCAL_MACHINE\A\B)")));
}

// A file too large to keep parsed is read only in the sections that can hold the key asked for,
// which must give what reading it whole gives: a key set in [General] under a section's name, in
// that section and in a section of its own, in a section named twice, and one that is not there.
TEST(Settings, ALookupInALargeFileReadsWhatQtReads)
{
    const QString path = test::homePath(R"(.config/Tallowin/HKEY_CURRENT_USER\Large)");
    {
        // The block ends the life of this object, whose destructor writes the file before its
        // bytes are read below.
        QSettings qt(path, QSettings::IniFormat);
        // The keys spread over 100 sections of 100 keys each: number 205, for example, becomes
        // S5/k2.
        for (int key = 0; key < 10'000; ++key)
            qt.setValue(QString("S%1/k%2").arg(key % 100).arg(key / 100), QString(30, 'v'));
        qt.setValue("S1/sub/x", "from S1/sub");
        qt.setValue("flat", 1);
    }
    QByteArray bytes = test::readFile(path);
    // These lines come before any section header and so belong to the top level, where a backslash
    // in a key stands for the slash in the name asked for.
    bytes.prepend("S1\\sub\\x=from General\nS1\\k0=from General\n");
    bytes.append("[S1\\sub]\nx=from its own\n[S2]\nk1=again\n[S1]\nsub\\x=from S1\n"
                 "sub\\y=only in S1\n");
    test::writeFile(path, bytes);
    ASSERT_GT(bytes.size(), 300'000) << "too large to keep parsed";

    // Qt reads the finished file whole, and its answers are the expected ones, so the test need
    // not say which of several equal keys wins.
    const QSettings qt(path, QSettings::IniFormat);
    for (const char* key :
         {"S1/sub/x", "S1/sub/y", "S1/k0", "S2/k1", "S99/k99", "flat", "S1/none", "none", "S1"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(queryValue(QSettings::UserScope, "Large", key, "absent"),
                  qt.value(key, "absent"));
    }
}

TEST(Settings, CommonValuesBelongToTheSuiteWhateverTheIdentity)
{
    test::writeUserSettings("[6.0]\ncommon\\key=user\ncommon\\empty=\n");
    test::writeFile(test::scratchPath("xdg/Tallowin/Rudezo.conf"), "[6.0]\ncommon\\key=system\n");
    // The identity given here differs from the one in the file paths and from the section [6.0],
    // yet the common values must still come from those.
    init("Other", "Product", "1", "app");

    EXPECT_EQ(queryCommonRegValue(QSettings::UserScope, "key", "def"), "user");
    EXPECT_EQ(queryCommonRegValue(QSettings::SystemScope, "key", "def"), "system");
    EXPECT_EQ(queryCommonRegValue(QSettings::UserScope, "empty", "def"), "def");
}

TEST(Settings, ARegistryStylePathThatHoldsNoRegularFileReadsAsEmptyAndIsNotWritten)
{
    const QString path = test::homePath(R"(.config/Tallowin/HKEY_CURRENT_USER\A\B)");
    for (const QString& kind : test::kNonRegularFiles) {
        test::putNonRegularFile(path, kind);
        // Opening something like a pipe can block for good, so the child's running time is
        // bounded.
        EXPECT_TRUE(test::runForkedUnlessItHangs([] {
            setValue(QSettings::UserScope, R"(A\B)", "key", "user");
            EXPECT_EQ(queryString(QSettings::UserScope, R"(A\B)", "key", "def"), "def");
        })) << kind;
        // The save must not have put a regular file in place of what was there.
        EXPECT_FALSE(QFileInfo(path).isFile()) << kind;
    }
}

// In every file that the settings read, such a value reads as absent and is written back as it
// was, while every other key reads and changes.
TEST(Settings, AValueThatCannotBeVouchedForReadsAsAbsentAndIsWrittenBackAsItWas)
{
    const QByteArray deep = "deep=" + test::nestedIniValue(100'000) + "\n";
    const QString registryFile = test::homePath(R"(.config/Tallowin/HKEY_CURRENT_USER\A\B)");
    // mid(5) cuts off "deep=", so the same value can stand under another key in the common
    // section.
    test::writeUserSettings("[6.0]\ncommon\\deep=" + deep.mid(5) + "[writer]\n" + deep
                            + "key=own\n");
    test::writeFile(registryFile, "[General]\n" + deep + "key=own\n");
    EXPECT_TRUE(test::runForked([&] {
        init("Tallowin", "Rudezo", "6.0", "writer");
        for (const bool fresh : {false, true}) {
            EXPECT_EQ(queryString("deep", "def", fresh), "def");
            EXPECT_EQ(queryString("key", "def", fresh), "own");
        }
        EXPECT_EQ(queryCommonRegValue(QSettings::UserScope, "deep", "def"), "def");
        EXPECT_EQ(queryString(QSettings::UserScope, R"(A\B)", "deep", "def"), "def");
        EXPECT_EQ(queryString(QSettings::UserScope, R"(A\B)", "key", "def"), "own");
        setValue("key", QString("new"), false);
        setValue(QSettings::UserScope, R"(A\B)", "key", "new");
    }));
    // The added line break is the empty line that Qt writes between two sections. The keys keep
    // their order, and only the value of "key" differs from the input.
    EXPECT_EQ(test::readFile(test::userSettingsPath()),
              "[6.0]\ncommon\\deep=" + deep.mid(5) + "\n[writer]\n" + deep + "key=new\n");
    EXPECT_EQ(test::readFile(registryFile), "[General]\n" + deep + "key=new\n");
}

// Its save keeps what the other process wrote, and adds our own change.
TEST(Settings, AFileThatAnotherProcessChangesKeepsTheirChangesAndOurs)
{
    const QByteArray theirs = "[writer]\ndeep=" + test::nestedIniValue(100'000) + "\nkey=theirs\n";
    test::writeUserSettings("[writer]\nkey=own\n");
    EXPECT_TRUE(test::runForked([&] {
        init("Tallowin", "Rudezo", "6.0", "writer");
        // This lookup reads the file before it changes, so the save below starts from a state that
        // is out of date.
        EXPECT_EQ(queryString("key", "def", false), "own");
        test::writeUserSettings(theirs);
        setValue("other", QString("new"), false);
    }));
    // The result has "key=theirs" and not "own", because this process only read that key and set
    // another one.
    EXPECT_EQ(test::readFile(test::userSettingsPath()), theirs + "other=new\n");
}

// Qt opens the file itself and hands our reader the very bytes that it read, so a file swapped
// in by another process is either read whole or not at all.
TEST(Settings, AReaderSurvivesAnotherProcessSwappingAHostileFileIn)
{
    const QString path = test::homePath(".config/Tallowin/HKEY_CURRENT_USER\\A");
    const QByteArray good = "key=good\n";
    const QByteArray hostile = "key=bad\ndeep=" + test::nestedIniValue(100'000) + "\n";
    test::writeFile(path, good);
    std::fflush(nullptr);
    // The child swaps files without end until the parent kills it. Even rounds put the hostile
    // file in place and odd ones the good file, and a rename replaces the old file in one step, so
    // a reader never finds half of one.
    const pid_t swapper = ::fork();
    if (swapper == 0) {
        for (int swap = 0;; ++swap) {
            const QString next = test::writeFile(path + ".next", swap % 2 ? good : hostile);
            ::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData());
        }
    }
    EXPECT_TRUE(test::runForked([] {
        for (int read = 0; read < 500; ++read) {
            const QString value = queryString(QSettings::UserScope, "A", "key", "none");
            // The answer "none" would mean that a file was lost or rejected as a whole. "bad" is
            // allowed, since in the hostile file only the deep value has to be dropped.
            EXPECT_TRUE(value == "good" || value == "bad") << value;
            EXPECT_EQ(queryValue(QSettings::UserScope, "A", "deep", "none"), "none");
        }
    }));
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
}

} // namespace
} // namespace crux::settings
