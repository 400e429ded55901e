#include <crux/product/product.h>

#include <crux/product/infocollect.h>
#include <crux/product/platform.h>
#include <crux/product/serverinfo.h>
#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "base/ini/inisettings.h"
#include "support/testing.h"

#include <QDateTime>

#include <cstdlib>

namespace crux::product {
namespace {

using namespace infocollect;

// Most answers are kept, so each installation gets a process of its own.
void withInstallation(const QByteArray& oem, const QByteArray& user,
                      const std::function<void()>& check)
{
    test::writeOemConfig(oem);
    test::writeUserSettings("[6.0]\n" + user);
    EXPECT_TRUE(test::runForked([&] {
        init("Tallowin", "Rudezo", "6.0", "ub");
        check();
    })) << oem.constData()
        << " with " << user.constData();
}

QVariant storedConsent()
{
    return QSettings("Tallowin", "Rudezo").value("6.0/Common/UserInfo/ACUPI");
}

TEST(Product, TheVersionIdDecidesTheEdition)
{
    withInstallation("", "", [] { EXPECT_TRUE(isEnterprise() && !isOverseasVersion()); });
    withInstallation("[Product]\nVersionID=6", "",
                     [] { EXPECT_TRUE(!isEnterprise() && isOverseasVersion()); });
}

TEST(Product, ServersAndPatentsFollowApplicationAndLanguage)
{
    test::installLanguage("th_TH");
    withInstallation("[Server]\nUpdateServer=any\nUpdateServer[th]=thai\nMInfoCollectServer=any\n"
                     "[Server.ub]\nMInfoCollectServer=ub\n[Patent.ub]\nX[th_TH]=true\n",
                     "", [] {
                         EXPECT_EQ(serverinfo::updateSvr(), "thai");
                         EXPECT_EQ(serverinfo::infoCollectSvr_MELL(), "ub");
                         EXPECT_EQ(serverinfo::notifySvr(), "");
                         EXPECT_TRUE(isPatentGranted("X"));
                         EXPECT_TRUE(isThaiFeatureOpen());
                     });
}

TEST(Product, TheDistributionNumberComesFromItsFirstSource)
{
    const QByteArray channel = "[Product]\nDistributionChannelNumber=channel\n";
    const QByteArray pipe = "[Setup]\nPipeNumber=pipe\n";
    withInstallation(channel, "", [] { EXPECT_EQ(distribNumber(), "channel"); });
    withInstallation(channel + pipe, "", [] { EXPECT_EQ(distribNumber(), "pipe"); });
    withInstallation(pipe, "Common\\DistSrc=user", [] { EXPECT_EQ(distribNumber(), "user"); });
}

TEST(Product, OnlyOutsideTheEnterpriseMayTheUserBypassHttps)
{
    const QByteArray consumer = "[Product]\nVersionID=1\n";
    const QByteArray bypass = "[Support]\nHttpsSecurityBypass=true\n";
    withInstallation(bypass, "", [] { EXPECT_TRUE(isHttpsSecurityBypass()); });
    withInstallation("", "common\\htsecbypass=1", [] { EXPECT_FALSE(isHttpsSecurityBypass()); });
    withInstallation(consumer, "common\\htsecbypass=2\ncommon\\cainfoverifypeer=1",
                     [] { EXPECT_TRUE(isHttpsSecurityBypass() && isCainfoVerifyPeer()); });
    withInstallation(consumer + bypass, "common\\htsecbypass=abc",
                     [] { EXPECT_FALSE(isHttpsSecurityBypass() || isCainfoVerifyPeer()); });
}

TEST(Product, InstalledDaysCountFromTheRecordedTime)
{
    const QDate then(2020, 1, 2);
    const auto daysFor = [](const QString& recorded) {
        settings::setValue(QSettings::UserScope, R"(Software\Tallowin\Rudezo\6.0\Common)",
                           "RealInstallTime", recorded);
        return getInstalledDays();
    };
    withInstallation("", "", [&] { EXPECT_EQ(daysFor(""), -1); });
    withInstallation("", "", [&] { EXPECT_EQ(daysFor("2020-01-02"), 0); });
    withInstallation("", "", [&] {
        EXPECT_NEAR(daysFor("2020-01-02 13:04:05"), then.daysTo(QDate::currentDate()), 1);
    });
}

TEST(InfoCollect, HasThreeGlobalSwitches)
{
    withInstallation("", "Common\\disableGlobalInfoCollect=1",
                     [] { EXPECT_TRUE(isDisableGlobalInfocollect(true)); });
    withInstallation("[Support]\nDisableGlobalInfoCollect=true", "",
                     [] { EXPECT_TRUE(isDisableGlobalInfocollect(true)); });
    withInstallation("[Support]\nReportAllInfoToDataWarehouse=true",
                     "Common\\disableGlobalInfoCollect=true", [] {
                         EXPECT_FALSE(isDisableGlobalInfocollect(true));
                         EXPECT_TRUE(isDisableGlobalInfocollect(false));
                     });
}

TEST(InfoCollect, AnEngineNeedsItsOwnSwitchAndTheSavedConsent)
{
    withInstallation("", "", [] {
        setEnabled(true, EventEngine);
        EXPECT_FALSE(isEnabled(EventEngine));
        setEnabled(true, CommonSwitch);
        EXPECT_TRUE(isEnabled(EventEngine));
    });
    init("Tallowin", "Rudezo", "6.0", "ub");
    EXPECT_TRUE(isEnabled(CommonSwitch));
    EXPECT_FALSE(isEnabled(EventEngine));
}

TEST(InfoCollect, AnOptOutIsSavedWhileCollectionIsGloballyDisabled)
{
    withInstallation("[Support]\nDisableGlobalInfoCollect=true", "Common\\UserInfo\\ACUPI=true",
                     [] {
                         EXPECT_FALSE(isEnabled(CommonSwitch));
                         setEnabled(false, CommonSwitch);
                     });
    EXPECT_EQ(storedConsent(), "false");

    // Only a change is written.
    withInstallation("", "", [] { setEnabled(false, CommonSwitch); });
    EXPECT_FALSE(storedConsent().isValid());
}

TEST(InfoCollect, TheStandAloneEditionKeepsItsOwnConsent)
{
    withInstallation("[Support]\nZILPDFStandalone=true", "",
                     [] { setEnabled(true, CommonSwitch); });
    EXPECT_EQ(QSettings("Tallowin", "PDF").value("Common/UserInfo/ACUPI"), "true");
    EXPECT_FALSE(storedConsent().isValid());
}

TEST(Platform, FindsLibrariesBesideTheExecutable)
{
    test::writeFile(test::exePath("libfoo.so"), "");
    EXPECT_TRUE(hasLibrary("foo"));
    EXPECT_FALSE(hasLibrary("foo.so"));
}

TEST(Platform, StoreSettingsNameAFileAtTheRoot)
{
    init("Org", "Product", "1", "ub");
    // The objects are never destroyed, no event loop runs and the child skips every exit handler:
    // so nothing is ever written at the root.
    EXPECT_TRUE(test::runForked([] {
        auto* settings = new KUWPSettings;
        EXPECT_EQ(settings->fileName(), "/uwp.dat");
        EXPECT_EQ(settings->format(), ini::format(ini::Flavour::Ini));
        EXPECT_EQ(settings->group(), "Org/Product");

        auto* common = new KUWPCommonSettings;
        EXPECT_EQ(common->fileName(), "/uwp.dat");
        EXPECT_EQ(common->group(), "Org/Product/6.0/Common");
        common->setValue("K", 1);
        while (!common->group().isEmpty())
            common->endGroup();
        EXPECT_EQ(common->value("Org/Product/6.0/Common/K"), 1);
        std::_Exit(testing::Test::HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    }));
}

} // namespace
} // namespace crux::product
