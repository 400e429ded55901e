/*
 * Checks where the library looks for its files and which folders it makes, in a scratch home and
 * installation. Some answers are kept for the life of the process once given, so the order of
 * calls within a test matters: a file is often written between two equal calls to show whether the
 * second looks again. Where a kept answer would be in the way, the question is put in a forked
 * child.
 */
#include <crux/runtime/dirs.h>

#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "support/testing.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace crux::dirs {
namespace {

QString userData(const QString& relative)
{
    return test::homePath(".local/share/Tallowin/daruvi6/" + relative);
}

// Masks off the file type and keeps the permission, set-id and sticky bits. A path that cannot be
// looked at gives 0.
unsigned int modeOf(const char* path)
{
    struct stat status = {};
    return ::stat(path, &status) == 0 ? status.st_mode & 07777 : 0;
}

void installVersion(const QByteArray& build)
{
    test::writeFile(test::exePath("cfgs/setup.cfg"),
                    "[Version]\nMajorVersion=1\nFirstVersion=0\nSecondVersion=0\nVersion=" + build);
}

TEST(Dirs, PathsStartAtTheExecutableAndTheHome)
{
    test::writeOemConfig("[Product]\nLauncherName=start\n");
    EXPECT_EQ(rudezo(), test::exePath());
    EXPECT_EQ(launchPath(), test::exePath());
    EXPECT_EQ(rudezoOemInfo(), test::exePath("cfgs/oeminfo"));
    EXPECT_EQ(ztoolex(), test::scratchPath("installation/ztoolex"));
    EXPECT_EQ(launchExePath(), test::exePath("start"));
    EXPECT_EQ(compactLaunchExePath(), test::exePath("veklaunch"));
    EXPECT_EQ(backgroundHostExePath(), test::exePath("zilcloudsvr"));
    EXPECT_EQ(tallowinHome(), test::homePath(".local/share/Tallowin"));
    EXPECT_EQ(downloadTemplates(), userData("templates/download"));
    EXPECT_TRUE(appData(true).isEmpty() && !appData(true).isNull());

    init("Org", "Product", "1", "");
    EXPECT_EQ(templates("de"), userData("templates/Product/de"));
    // Asking for a path makes no folder, not even for templates of a named language.
    EXPECT_FALSE(QDir(tallowinHome()).exists());
}

TEST(Dirs, UserDirectoriesAreCreatedOnce)
{
    init("Org", "Product", "1", "writer");
    test::installLanguage("en_US");
    const std::pair<QString (*)(), const char*> directories[] = {
        {dicts, "dicts"},
        {cache, "cache"},
        {backup, "data/backup"},
        {templates, "templates/writer/en_US"},
    };
    for (const auto& [directory, name] : directories) {
        EXPECT_EQ(directory(), userData(name));
        // rmdir succeeds only on an existing, empty folder, so this proves that the first call
        // made it. The second call gives the path without making the folder again.
        EXPECT_TRUE(QDir().rmdir(userData(name))) << name;
        EXPECT_FALSE(QDir(directory()).exists()) << name;
    }
}

TEST(Dirs, TheInstallRootIsAskedForUntilThereIsOne)
{
    EXPECT_EQ(rudezoInstallRoot(), "");
    test::writeFile(test::scratchPath("xdg/Tallowin/Rudezo.conf"), "[6.0]\ncommon\\InstallRoot=/s");
    // An empty user value does not hide the system-wide one.
    test::writeUserSettings("[6.0]\ncommon\\InstallRoot=\n");
    EXPECT_EQ(rudezoInstallRoot(), "/s");
    test::writeUserSettings("[6.0]\ncommon\\InstallRoot=/user\n");
    // The empty answer above was not kept, but /s is, so the user's later value is not seen.
    EXPECT_EQ(rudezoInstallRoot(), "/s");
}

TEST(MakeDir, GivesNewLevelsExactlyTheMode)
{
    ::umask(077);
    // The umask would cut 0775 to 0700, so the modes below show that it does not apply to new
    // levels. The level that was already there keeps its 0700.
    ASSERT_EQ(::mkdir("a", 0700), 0);
    EXPECT_TRUE(makeDir("a/b//c", 0775));
    EXPECT_EQ(modeOf("a"), 0700U);
    EXPECT_EQ(modeOf("a/b"), 0775U);
    EXPECT_EQ(modeOf("a/b/c"), 0775U);
    EXPECT_TRUE(makeDir("", 0775));
}

TEST(MakeDir, FailsForAFileInTheWayOrAnOverLongPath)
{
    test::writeFile("file", "");
    EXPECT_FALSE(makeDir("file", 0755));
    EXPECT_FALSE(makeDir("file/below", 0755));
    EXPECT_FALSE(makeDir(QByteArray("long/").repeated(1000), 0755));
    // The path of 5000 characters is refused before its first level is made.
    EXPECT_FALSE(QDir("long").exists());
}

TEST(MakeDir, TakesPathsUpToTheSystemsLimitWithTheAddedSlash)
{
    // Each "./" adds length but no folder: 2046 of them are 4092 characters, which leaves the last
    // name to decide on which side of the limit a path falls.
    const QByteArray levels = QByteArray("./").repeated(2046);
    const std::pair<QByteArray, bool> cases[] = {
        {levels + "ok", true},   // 4094 characters, and the slash that is added
        {levels + "ok/", true},  // 4095 characters
        {levels + "bad", false}, // 4095 characters, and no room for the slash
        {levels + "bad/", false},
    };
    for (const auto& [path, made] : cases)
        EXPECT_EQ(makeDir(path, 0700), made) << path.size();
    EXPECT_EQ(modeOf("ok"), 0700U);
    EXPECT_FALSE(QFileInfo::exists("bad"));
}

TEST(Dirs, TheWriteTestLeavesNothingBehind)
{
    EXPECT_TRUE(isDirWritePermission(test::homePath()));
    EXPECT_TRUE(isDirWritePermission(test::homePath() + '/'));
    // Hidden files are listed too, so a leftover probe with a leading dot would show.
    EXPECT_TRUE(QDir(test::homePath()).isEmpty(QDir::Files | QDir::Hidden));
    for (const QString& path : {QString(), QString("missing"), test::writeFile("file", "")})
        EXPECT_FALSE(isDirWritePermission(path)) << path;
}

TEST(LanguageDirs, TheFirstAnswerIsKeptEvenWhenEmpty)
{
    test::writeFile(userData("mui/de_DE/lang.conf"), "");
    // Online packs are not switched on here, so the user's mui folder is not searched and its
    // de_DE is not found.
    EXPECT_EQ(mui(), QStringList{test::exePath("mui")});
    EXPECT_EQ(language("de_DE"), "");
    test::installLanguage("de_DE");
    // de_DE is installed by now, but the empty answer from before still stands.
    EXPECT_EQ(language("", "de_DE"), "");

    EXPECT_EQ(language("oem"), test::exePath("oem"));
    EXPECT_EQ(language("default"), test::exePath("mui/default"));
    // An absolute base is cleaned of its ".." and joined with the language, whether or not the
    // folder exists.
    EXPECT_EQ(language("/a/b/../c", "fr"), "/a/c/fr");
}

TEST(LanguageDirs, UsersPacksComeBeforeDownloadedAndInstalledOnes)
{
    installVersion("1");
    test::writeOemConfig("[Support]\nOnlineLanguagePackages=true\n");
    const QString downloaded = userData("data/mui/1.0.0.1");
    for (const char* name : {"default", "fr_FR", "it_IT"})
        test::installLanguage(name);
    test::writeFile(userData("mui/default/lang.conf"), "");
    test::writeFile(test::homePath("store/fr_FR/lang.conf"), "");
    // A .lnk that is a plain file leads to no pack, so it_IT is taken from the installation.
    test::writeFile(downloaded + "/it_IT.lnk", "not a link");
    QFile::link(test::homePath("store/fr_FR"), downloaded + "/fr_FR.lnk");

    EXPECT_EQ(mui(), QStringList({userData("mui"), downloaded, test::exePath("mui")}));
    EXPECT_EQ(language("default"), userData("mui/default"));
    EXPECT_EQ(language("fr_FR"), test::homePath("store/fr_FR"));
    EXPECT_EQ(language("it_IT"), test::exePath("mui/it_IT"));
}

TEST(LanguageDirs, DownloadedPacksFollowEveryUpgrade)
{
    // The setting names the version whose folder holds the packs. It lets the next version find
    // that folder and take over its content.
    test::writeUserSettings("[6.0]\nCommon\\onlineLanguage\\version=1.0.0.1\n");
    test::writeFile(userData("data/mui/1.0.0.1/pack"), "kept");
    for (const char* build : {"2", "3"}) {
        installVersion(build);
        ASSERT_TRUE(test::runForked(
            [] { EXPECT_EQ(test::readFile(onlineLanguageMui() + "/pack"), "kept"); }));
    }
    EXPECT_EQ(QDir(userData("data/mui")).entryList({"1*"}), QStringList{"1.0.0.3"});
    EXPECT_EQ(settings::queryString(QSettings::UserScope, "6.0/Common/onlineLanguage/version",
                                    "version", ""),
              "1.0.0.3");
}

} // namespace
} // namespace crux::dirs
