#include <crux/product/info.h>

#include <crux/runtime/identity.h>

#include "support/testing.h"

#include <QFile>

namespace crux::info {
namespace {

TEST(Info, AnEmptyInstallationGivesTheDefaults)
{
    EXPECT_EQ(version(), "...");
    EXPECT_FALSE(setupConfig("Version/Version").isValid());
    EXPECT_EQ(lowerVersion(), "0.0.0.0");
    EXPECT_FALSE(isInstallPerUser());
    EXPECT_EQ(extraDistSrc(), "");
}

TEST(Info, TheVersionIsKeptAndAMissingNumberLeavesAGap)
{
    const QString setup = test::exePath("cfgs/setup.cfg");
    test::writeFile(setup, "[Version]\nMajorVersion=12\nSecondVersion=0\nVersion=23456\n");
    EXPECT_EQ(version(), "12..0.23456");
    test::writeFile(setup, "[Version]\nMajorVersion=13\n");
    EXPECT_EQ(version(), "12..0.23456");
}

TEST(Info, TheUpdatersFileIsReadUntilItNamesALowestVersion)
{
    const QString updater = test::scratchPath("installation/utility/install.ini");
    test::writeFile(updater, "[update]\nlowerversion=\n");
    EXPECT_EQ(lowerVersion(), "");
    test::writeFile(updater, "[update]\nlowerversion=11.0.0.1\nInstallPerUser=true\n");
    EXPECT_EQ(lowerVersion(), "11.0.0.1");
    EXPECT_TRUE(isInstallPerUser());
    test::writeFile(updater, "[update]\nlowerversion=12\n");
    EXPECT_EQ(lowerVersion(), "11.0.0.1");
    EXPECT_FALSE(isInstallPerUser());
}

TEST(Info, DescribesTheSystemAndTheUser)
{
    test::writeFile(test::homePath(".config/Org/Product.conf"), "[6.0]\nCommon\\ExtraDistSrc=x\n");
    init("Org", "Product", "1", "app");

    EXPECT_EQ(extraDistSrc(), "x");
    const QByteArray machine = test::run("uname", {"-m"}).out.trimmed();
    EXPECT_EQ(osArch(), machine);
    // The system answers, and not a program of that name that comes first on PATH.
    const QString impostor =
        test::writeFile(test::scratchPath("impostor/uname"), "#!/bin/sh\necho pdp11\n");
    QFile::setPermissions(impostor, QFile::ReadOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(test::scratchPath("impostor")) + ':' + qgetenv("PATH"));
    ASSERT_EQ(test::run("uname", {"-m"}).out, "pdp11\n");
    EXPECT_EQ(osArch(), machine);

    const QString id = sessionId();
    EXPECT_NE(id.toUInt(), 0U);
    EXPECT_EQ(id.toUInt() % 65536, 0U);
    EXPECT_EQ(sessionId(), id);
}

TEST(Info, ConcurrentFirstCallersShareOneSetupFileAndOneSession)
{
    test::writeFile(test::exePath("cfgs/setup.cfg"),
                    "[Version]\nMajorVersion=12\nFirstVersion=1\nSecondVersion=0\nVersion=23456\n");
    QStringList seen[4];
    test::runConcurrently(4, [&](int thread) {
        seen[thread] =
            QStringList{version(), setupConfig("Version/Version").toString(), sessionId()};
    });
    EXPECT_EQ(seen[0].mid(0, 2), QStringList({"12.1.0.23456", "23456"}));
    for (const QStringList& answers : seen)
        EXPECT_EQ(answers, seen[0]);
}

TEST(Info, AnythingButARegularFileReadsAsAMissingOne)
{
    for (const QString& kind : test::kNonRegularFiles) {
        test::putNonRegularFile(test::exePath("cfgs/setup.cfg"), kind);
        test::putNonRegularFile(test::scratchPath("installation/utility/install.ini"), kind);
        EXPECT_TRUE(test::runForkedUnlessItHangs([] {
            EXPECT_EQ(version(), "...");
            EXPECT_EQ(lowerVersion(), "0.0.0.0");
        })) << kind;
    }
}

TEST(Info, AFifoSwappedInAtTheUpdatersFileKeepsNoReaderWaiting)
{
    const QString updater = test::scratchPath("installation/utility/install.ini");
    const int waiting = test::readersKeptWaitingBySwappedFifo(
        updater, "[update]\nInstallPerUser=true\n", [] { isInstallPerUser(); });
    EXPECT_EQ(waiting, 0);
    EXPECT_TRUE(isInstallPerUser());
}

TEST(Info, AValueThatCannotBeVouchedForReadsAsAMissingOne)
{
    const QByteArray deep = "=" + test::nestedIniValue(100'000) + "\n";
    test::writeFile(test::exePath("cfgs/setup.cfg"), "[Version]\nMajorVersion=12\nVersion" + deep);
    test::writeFile(test::scratchPath("installation/utility/install.ini"),
                    "[update]\nlowerversion=2.0\nInstallPerUser" + deep);
    EXPECT_TRUE(test::runForked([] {
        EXPECT_EQ(version(), "12...");
        EXPECT_EQ(lowerVersion(), "2.0");
        EXPECT_FALSE(isInstallPerUser());
    }));
}

} // namespace
} // namespace crux::info
