/*
 * Checks how a file is found in the language packs, copied out of them, and read as settings
 * merged from several copies. A search goes through the languages in order and ends at the default
 * pack, so each test decides the outcome by the packs into which it puts a copy. The copy tests
 * hold to one rule: the destination is overwritten in place, and a failure leaves its old content.
 * Limits, mounts and dropped rights are confined to forked children.
 */
#include <crux/runtime/i18n.h>

#include <crux/runtime/muisettings.h>

#include "support/testing.h"

#include <QDir>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crux::i18n {
namespace {

class LocalizedFiles : public testing::Test
{
protected:
    // The user's chain is fr_FR, then fr. The pack fr cannot be chosen for display and is reached
    // only as a fall-back, and de_DE only when a test names it or asks for all packs.
    LocalizedFiles()
    {
        qputenv("LANGUAGE", "fr_FR");
        test::installLanguage("fr_FR");
        test::installLanguage("fr", "CanBeUsedAsDisplayLanguage=false");
        test::installLanguage("de_DE");
    }

    // The pack is a folder relative to the executable, such as "oem" or "mui/fr".
    static QString put(const QString& pack, const QByteArray& content = "content")
    {
        return test::writeFile(test::exePath(pack + "/config/a.cfg"), content);
    }

    const QString path = "config/a.cfg";
};

TEST_F(LocalizedFiles, TheOemsCopyCountsOnlyForANamedLanguage)
{
    const QString oem = put("oem"), french = put("mui/fr"), german = put("mui/de_DE");
    const QString fallback = put("mui/default");

    // The pack fr_FR has no copy, so the search goes on to fr. The OEM's copy is passed over, as
    // no language is named.
    EXPECT_EQ(getFilePath(path, ""), french);
    EXPECT_EQ(getFilePaths(path, ""), QStringList({french, fallback}));
    EXPECT_EQ(getFilePaths(path, "de_DE"), QStringList({oem, german, fallback}));
    // The copies in fr, default and oem are left out.
    EXPECT_EQ(getAllMuiFilePaths(path), QStringList{german});
    EXPECT_TRUE(getFilePath("missing", "").isNull());
    EXPECT_TRUE(getFilePath("", "").isNull());
}

TEST_F(LocalizedFiles, ABaseReplacesTheInstalledPacks)
{
    // This copy would come first in a search of the installed packs, but a base leaves them out.
    put("mui/fr_FR");
    const QString oem = put("addon/OEM"), french = put("addon/fr");
    EXPECT_EQ(getMuiFile(test::exePath("addon"), path, ""), french);
    // fr_CA has no folder below the base, so its shortened name fr is used.
    EXPECT_EQ(getFilePaths(test::exePath("addon"), path, "fr_CA"), QStringList({oem, french}));
}

TEST_F(LocalizedFiles, ResourcesGoThroughTheSearchPath)
{
    // The path is only rewritten to the "res" prefix; Qt then looks through the folders set below,
    // the root of the resources last.
    EXPECT_EQ(getFilePaths(":/x.png", "de_DE"), QStringList{"res:/x.png"});
    EXPECT_TRUE(initMuiResource());
    EXPECT_EQ(QDir::searchPaths("res"),
              QStringList({":/mui/fr_FR", ":/mui/fr", ":/mui/default", ":"}));
}

TEST_F(LocalizedFiles, ACopyReplacesItsDestinationAndSparesItself)
{
    const QString source = put("mui/fr");
    // The old text is longer than the new, so its tail would remain if the file were not cut.
    EXPECT_TRUE(copyFileTo(path, test::writeFile("copy", "something much longer")));
    EXPECT_EQ(test::readFile("copy"), "content");
    // Emptying the destination before reading would destroy the source here, and likewise through
    // the link below.
    EXPECT_TRUE(copyFileTo(path, source));
    EXPECT_EQ(test::readFile(source), "content");
    ASSERT_TRUE(QFile::link(source, "link"));
    EXPECT_TRUE(copyFileTo(path, "link"));
    EXPECT_EQ(test::readFile(source), "content");
    EXPECT_TRUE(QFileInfo("link").isSymLink());
    EXPECT_TRUE(copyFileTo(path, "new"));
    EXPECT_EQ(test::readFile("new"), "content");
}

// A failed call fails the test and gives a zeroed result.
struct stat statusOf(const QString& path)
{
    struct stat status = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path;
    return status;
}

// As a program that overwrites a file would, and not as one that puts a new file in its place.
TEST_F(LocalizedFiles, ACopyKeepsItsDestinationsModeAndLinksAndNeedsNoRightToItsFolder)
{
    put("mui/fr");
    const QString copy = test::writeFile("locked/copy", "old");
    // The second name shares the file's inode, so it shows the new content only if the file itself
    // was written to.
    ASSERT_EQ(::link("locked/copy", "other name"), 0);
    ASSERT_EQ(::chmod("locked/copy", 0640), 0);
    ASSERT_EQ(::chmod("locked", 0555), 0);
    EXPECT_TRUE(test::runForked([&] {
        // Root passes over permission bits, so the child must first be made to obey them; the
        // probe confirms that it does.
        test::obeyPermissionBits();
        ASSERT_FALSE(QFile("locked/probe").open(QIODevice::WriteOnly)) << "the folder is writable";
        EXPECT_TRUE(copyFileTo(path, copy));
    }));
    ::chmod("locked", 0755);

    EXPECT_EQ(test::readFile("other name"), "content");
    EXPECT_EQ(statusOf(copy).st_ino, statusOf("other name").st_ino);
    EXPECT_EQ(statusOf(copy).st_mode & 07777, 0640u);
}

TEST_F(LocalizedFiles, ACopyKeepsTheOwnerOfItsDestination)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    constexpr uid_t kNobody = 65534;
    put("mui/fr");
    const QString copy = test::writeFile("copy", "old");
    ASSERT_EQ(::chown("copy", kNobody, kNobody), 0);
    ASSERT_EQ(::chmod("copy", 0640), 0);
    // A new file put in the old one's place would belong to root.
    EXPECT_TRUE(copyFileTo(path, copy));
    EXPECT_EQ(test::readFile(copy), "content");
    EXPECT_EQ(statusOf(copy).st_uid, kNobody);
    EXPECT_EQ(statusOf(copy).st_gid, kNobody);
    EXPECT_EQ(statusOf(copy).st_mode & 07777, 0640u);
}

TEST_F(LocalizedFiles, AFailedCopyIsReportedAndLosesNothing)
{
    put("mui/fr");
    test::writeFile("copy", "old");
    EXPECT_FALSE(copyFileTo("missing", "copy"));
    // This is a folder inside the pack, not a file.
    EXPECT_FALSE(copyFileTo("config", "copy"));
    // It opens, but reading its first bytes fails.
    ASSERT_TRUE(QFile::link("/proc/self/mem", test::exePath("mui/fr/unreadable")));
    EXPECT_FALSE(copyFileTo("unreadable", "copy"));
    EXPECT_FALSE(copyFileTo(path, "no/such/directory"));
    EXPECT_FALSE(QFile::exists("no"));
    EXPECT_TRUE(test::runForked([&] {
        // The content has 7 bytes, so a limit of 4 stops the write partway. The old 3 bytes must
        // be back afterwards, and a file newly begun must be gone.
        test::limitFileSize(4);
        EXPECT_FALSE(copyFileTo(path, "copy"));
        EXPECT_FALSE(copyFileTo(path, "new"));
    }));
    // A process that does not ignore SIGXFSZ is not ended by the limit either.
    EXPECT_TRUE(test::runForked([&] {
        const rlimit limit = {4, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        EXPECT_FALSE(copyFileTo(path, "copy"));
    }));
    EXPECT_EQ(test::readFile("copy"), "old");
    EXPECT_FALSE(QFile::exists("new"));
}

TEST_F(LocalizedFiles, ACopyThatTheDiskHasNoRoomForLeavesItsDestinationAsItWas)
{
    if (!test::privateMountsAllowed())
        GTEST_SKIP() << "this system lets no process mount a small disk of its own";
    // More than a page, which the old content already holds.
    const QByteArray content(3 * 4096, 'x');
    put("mui/fr", content);
    QDir().mkpath("disk");
    EXPECT_TRUE(test::runForked([&] {
        // The mount is seen by this child alone and goes away with it.
        ASSERT_TRUE(test::enterPrivateMounts());
        ASSERT_EQ(::mount("tmpfs", "disk", "tmpfs", 0, "size=64k"), 0);
        test::writeFile("disk/copy", "old");
        QFile filler("disk/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        // Unbuffered writes report a full disk at once, which ends the loop.
        while (filler.write(QByteArray(4096, 'f')) > 0) {
        }

        // The old content's page has room for the first 4096 of the 12288 bytes, so a plain
        // overwrite would spoil it before failing.
        EXPECT_FALSE(copyFileTo(path, "disk/copy"));
        EXPECT_EQ(test::readFile("disk/copy"), "old");
        EXPECT_FALSE(copyFileTo(path, "disk/new"));
        EXPECT_FALSE(QFile::exists("disk/new"));

        // Emptying the filler frees the room, and the same copy now succeeds.
        filler.resize(0);
        EXPECT_TRUE(copyFileTo(path, "disk/copy"));
        EXPECT_EQ(test::readFile("disk/copy"), content);
    }));
}

TEST_F(LocalizedFiles, MuiSettingsTakeEachKeyFromTheFirstCopyThatHasIt)
{
    // This list has no first element, so it counts as absent here and is taken whole from the
    // default copy.
    put("mui/fr_FR", "[G]\nboth=fr\nlist[2]=gap\n");
    put("mui/fr", "\x01\xff garbage [");
    put("mui/default", "[G]\nboth=default\nonly=early\nlist[1]=a\nlist[2]=b\n");
    const KMuiSettings settings(path, "G", nullptr, "");

    EXPECT_EQ(settings.value("both", {}), "fr");
    // The default copy has not been needed, and so not been opened, yet.
    put("mui/default", "[G]\nboth=default\nonly=late\nlist[1]=a\nlist[2]=b\n");
    EXPECT_EQ(settings.value("only", {}), "late");
    // The caller's default is returned but not remembered as the key's value: the next call gets
    // its own.
    EXPECT_EQ(settings.value("absent", 1), 1);
    EXPECT_EQ(settings.value("absent", 2), 2);
    EXPECT_EQ(settings.values("list"), QVariantList({"a", "b"}));
    EXPECT_EQ(settings.values("absent"), QVariantList());
}

TEST_F(LocalizedFiles, ACopyNeverWritesIntoAFifoOrDevice)
{
    put("mui/fr");
    for (const QString& kind : test::kNonRegularFiles) {
        const QString destination = test::putNonRegularFile("copy", kind);
        // Opening a FIFO for writing can wait for a reader without end, hence the child that is
        // given up on if it hangs.
        EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
            EXPECT_FALSE(copyFileTo(path, destination));
        })) << kind;
        // Nor may the copy put a regular file in its place.
        EXPECT_FALSE(QFileInfo(destination).isFile()) << kind;
    }
}

} // namespace
} // namespace crux::i18n
