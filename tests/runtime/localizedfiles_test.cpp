#include <crux/runtime/i18n.h>

#include <crux/runtime/muisettings.h>

#include "support/testing.h"

#include <QDir>

namespace crux::i18n {
namespace {

class LocalizedFiles : public testing::Test
{
protected:
    LocalizedFiles()
    {
        qputenv("LANGUAGE", "fr_FR");
        test::installLanguage("fr_FR");
        test::installLanguage("fr", "CanBeUsedAsDisplayLanguage=false");
        test::installLanguage("de_DE");
    }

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

    EXPECT_EQ(getFilePath(path, ""), french);
    EXPECT_EQ(getFilePaths(path, ""), QStringList({french, fallback}));
    EXPECT_EQ(getFilePaths(path, "de_DE"), QStringList({oem, german, fallback}));
    EXPECT_EQ(getAllMuiFilePaths(path), QStringList{german});
    EXPECT_TRUE(getFilePath("missing", "").isNull());
    EXPECT_TRUE(getFilePath("", "").isNull());
}

TEST_F(LocalizedFiles, ABaseReplacesTheInstalledPacks)
{
    put("mui/fr_FR");
    const QString oem = put("addon/OEM"), french = put("addon/fr");
    EXPECT_EQ(getMuiFile(test::exePath("addon"), path, ""), french);
    EXPECT_EQ(getFilePaths(test::exePath("addon"), path, "fr_CA"), QStringList({oem, french}));
}

TEST_F(LocalizedFiles, ResourcesGoThroughTheSearchPath)
{
    EXPECT_EQ(getFilePaths(":/x.png", "de_DE"), QStringList{"res:/x.png"});
    EXPECT_TRUE(initMuiResource());
    EXPECT_EQ(QDir::searchPaths("res"),
              QStringList({":/mui/fr_FR", ":/mui/fr", ":/mui/default", ":"}));
}

TEST_F(LocalizedFiles, ACopyReplacesItsDestinationAndSparesItself)
{
    const QString source = put("mui/fr");
    EXPECT_TRUE(copyFileTo(path, test::writeFile("copy", "something much longer")));
    EXPECT_EQ(test::readFile("copy"), "content");
    EXPECT_TRUE(copyFileTo(path, source));
    EXPECT_EQ(test::readFile(source), "content");
    ASSERT_TRUE(QFile::link(source, "link"));
    EXPECT_TRUE(copyFileTo(path, "link"));
    EXPECT_EQ(test::readFile(source), "content");
    EXPECT_TRUE(QFileInfo("link").isSymLink());
}

TEST_F(LocalizedFiles, AFailedCopyIsReportedAndLosesNothing)
{
    put("mui/fr");
    test::writeFile("copy", "old");
    EXPECT_FALSE(copyFileTo("missing", "copy"));
    EXPECT_FALSE(copyFileTo("config", "copy"));
    // It opens, but reading its first bytes fails.
    ASSERT_TRUE(QFile::link("/proc/self/mem", test::exePath("mui/fr/unreadable")));
    EXPECT_FALSE(copyFileTo("unreadable", "copy"));
    EXPECT_FALSE(copyFileTo(path, "no/such/directory"));
    EXPECT_TRUE(test::runForked([&] {
        test::limitFileSize(4);
        EXPECT_FALSE(copyFileTo(path, "copy"));
    }));
    EXPECT_EQ(test::readFile("copy"), "old");
}

TEST_F(LocalizedFiles, MuiSettingsTakeEachKeyFromTheFirstCopyThatHasIt)
{
    put("mui/fr_FR", "[G]\nboth=fr\nlist[2]=gap\n");
    put("mui/fr", "\x01\xff garbage [");
    put("mui/default", "[G]\nboth=default\nonly=early\nlist[1]=a\nlist[2]=b\n");
    const KMuiSettings settings(path, "G", nullptr, "");

    EXPECT_EQ(settings.value("both", {}), "fr");
    // The default copy has not been needed, and so not been opened, yet.
    put("mui/default", "[G]\nboth=default\nonly=late\nlist[1]=a\nlist[2]=b\n");
    EXPECT_EQ(settings.value("only", {}), "late");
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
        EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
            EXPECT_FALSE(copyFileTo(path, destination));
        })) << kind;
        EXPECT_FALSE(QFileInfo(destination).isFile()) << kind;
    }
}

} // namespace
} // namespace crux::i18n
