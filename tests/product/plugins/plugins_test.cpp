#include <crux/product/plugins.h>

#include <crux/runtime/settings.h>

#include "base/files/filedescriptor.h"
#include "base/suite.h"

#include "product/plugins/publisher.h"
#include "support/testing.h"

#include <QCoreApplication>
#include <QMap>

#include <sys/inotify.h>

namespace crux {
namespace {

using test::listPath;
using test::poolPath;
using test::publishList;

using Attributes = QMap<QByteArray, QByteArray>;

constexpr char kPast[] = "2000-01-01 00:00:00";
constexpr char kFuture[] = "2999-01-01 00:00:00";

// An element that serves as an entry and as an attribute file, unless `changes` spoil it.
QByteArray plugin(const QByteArray& name, const QByteArray& version, const Attributes& changes = {})
{
    Attributes all{
        {"name", name}, {"version", version}, {"type", "t"}, {"host", "common"}, {"time", kFuture}};
    all.insert(changes);
    QByteArray xml = "<plugin";
    for (auto each = all.cbegin(); each != all.cend(); ++each)
        xml += ' ' + each.key() + "='" + each.value() + '\'';
    return xml + "><content><file path='missing'/><file path='code'/></content></plugin>";
}

QString install(const QByteArray& name, const QByteArray& version, const Attributes& changes = {})
{
    QString dir = poolPath(name + '_' + version);
    test::writeFile(dir + "/code", "");
    test::writeFile(dir + "/__attr.plg", test::enciphered(plugin(name, version, changes)));
    return dir;
}

QString found(const QString& name)
{
    QString path = "nothing";
    const bool has = hasPlugin(name, path);
    EXPECT_EQ(has, path != "nothing");
    return path;
}

void registerVersion(QSettings::Scope scope, const QString& version)
{
    settings::setValue(scope, R"(SOFTWARE\Tallowin\Rudezo\6.0\Common)", "Version", version);
}

class Plugins : public testing::Test
{
    void SetUp() override
    {
        test::becomePluginHost();
        suite::settings().setValue("6.0/common/InstallRoot", "/opt/suite");
    }
};

TEST_F(Plugins, WhatIsNotInstalledFallsBackToTheInstallation)
{
    publishList(plugin("p", "1") + plugin("listed", "1"));
    const QString dir = install("p", "1");
    install("unlisted", "1");
    test::writeFile(test::exePath("addons/shipped/file"), "");

    EXPECT_EQ(getPluginPath("p"), dir);
    EXPECT_EQ(getPluginPath2("p"), dir);
    for (const QString name : {"listed", "unlisted", "P"}) {
        EXPECT_EQ(getPluginPath(name), test::exePath("addons/" + name));
        EXPECT_EQ(getPluginPath2(name), "/opt/suite/daruvi6/addons/" + name);
    }
    EXPECT_TRUE(isPluginLocalExist("shipped"));
    EXPECT_FALSE(isPluginLocalExist("shipped/file"));
    EXPECT_FALSE(isPluginLocalExist("p"));
    EXPECT_FALSE(isPluginValid("p"));
}

TEST_F(Plugins, OnlyTheFirstEntryThatSuitsUsCounts)
{
    const Attributes unsuitable{
        {"type", " "},      {"host", "zil:1.6-"},     {"version", ""},
        {"expired", kPast}, {"include_dictnum", "7"}, {"exclude_dictnum", "1001"}};
    QByteArray entries;
    for (auto each = unsuitable.cbegin(); each != unsuitable.cend(); ++each)
        entries += plugin("p", "1", {{each.key(), each.value()}});
    publishList(entries + plugin("p", "2", {{"expired", "2000-01-01"}}) + plugin("p", "3"));

    install("p", "1");
    install("p", "3");
    EXPECT_EQ(found("p"), "nothing");
    const QString dir = install("p", "2");
    EXPECT_EQ(found("p"), dir);
}

TEST_F(Plugins, TheVersionIsTriedBeforeItsFallbacksInTheirOrder)
{
    publishList(plugin("p", "3", {{"fallback_version", "1;;4"}}));
    for (const char* version : {"4", "1", "3"}) {
        const QString dir = install("p", version);
        EXPECT_EQ(found("p"), dir);
    }
}

TEST_F(Plugins, ACopyMustConfirmItselfAndBeUnchanged)
{
    publishList(plugin("p", "1"));
    const struct {
        Attributes changes;
        bool accepted;
    } cases[] = {
        {{{"host", "another"}, {"expired", kFuture}}, true},
        {{{"time", kPast}, {"check_filelist", "missing"}}, true},
        {{{"time", kPast}}, false},
        {{{"name", "P"}}, false},
        {{{"version", "1.0"}}, false},
        {{{"host", ""}}, false},
        {{{"abandon", "false"}}, false},
        {{{"expired", kPast}}, false},
        {{{"exclude_dictnum", "1001"}}, false},
    };
    for (const auto& each : cases) {
        const QString dir = install("p", "1", each.changes);
        EXPECT_EQ(found("p") == dir, each.accepted) << plugin("p", "1", each.changes).data();
    }

    test::writeFile(poolPath("p_1/__attr.plg"),
                    test::enciphered(plugin("p", "1").replace("content", "nofiles")));
    EXPECT_EQ(found("p"), "nothing");
}

TEST_F(Plugins, NothingIsConfiguredUntilALookupHasLoadedTheList)
{
    publishList(plugin("p", "1") + plugin("other", "1", {{"host", "dro"}}));
    EXPECT_EQ(pluginPlgFilePath(), listPath());
    EXPECT_FALSE(isPluginConfiged("p"));

    QCoreApplication::setApplicationName("dro"); // too late to matter
    EXPECT_EQ(found("anything"), "nothing");
    EXPECT_TRUE(isPluginConfiged("p"));
    EXPECT_FALSE(isPluginConfiged("other"));
}

TEST_F(Plugins, ALateListIsLoadedByAnUpdateAndOnlyOnce)
{
    const QString dir = install("p", "1");
    EXPECT_EQ(found("p"), "nothing");
    EXPECT_EQ(pluginPlgFilePath(), "");
    EXPECT_FALSE(updatePluginPlg());

    publishList(plugin("p", "1"));
    EXPECT_EQ(found("p"), "nothing");
    EXPECT_TRUE(updatePluginPlg());
    EXPECT_EQ(found("p"), dir);

    publishList(plugin("p", "2"));
    EXPECT_FALSE(updatePluginPlg());
    EXPECT_EQ(found("p"), dir);
}

TEST_F(Plugins, TheFirstLookupLoadsAgainAfterAnUpdateButConfiguredNamesStay)
{
    publishList(plugin("asked", "1") + plugin("unasked", "1"));
    EXPECT_TRUE(updatePluginPlg());
    EXPECT_TRUE(isPluginConfiged("asked"));

    publishList("");
    EXPECT_EQ(found("asked"), "nothing");
    EXPECT_TRUE(isPluginConfiged("asked"));
    EXPECT_FALSE(isPluginConfiged("unasked"));
}

TEST_F(Plugins, ASignedListThatIsRefusedEndsAllLoading)
{
    test::writeFile(listPath(), test::withSignature(test::enciphered("<other/>")));
    EXPECT_FALSE(updatePluginPlg());
    EXPECT_EQ(pluginPlgFilePath(), listPath());
    publishList("");
    EXPECT_FALSE(updatePluginPlg());
}

TEST_F(Plugins, AListSwappedInAfterVerificationIsNotLoaded)
{
    const QByteArray signature = test::readFile(publishList("")).right(128);
    EXPECT_EQ(pluginPlgFilePath(), listPath());

    install("p", "1");
    test::writeFile(listPath(),
                    test::enciphered("<plugins>" + plugin("p", "1") + "</plugins>") + signature);
    EXPECT_EQ(found("p"), "nothing");
    EXPECT_FALSE(isPluginConfiged("p"));
    EXPECT_EQ(pluginPlgFilePath(), listPath());
}

TEST_F(Plugins, ConcurrentLookupsOpenTheListOnce)
{
    publishList(plugin("p", "1"));
    const QString dir = install("p", "1");
    // Closing is watched too, because equal events in a row are merged.
    const FileDescriptor watcher(::inotify_init1(IN_NONBLOCK));
    ASSERT_GE(::inotify_add_watch(watcher.get(), qPrintable(listPath()), IN_OPEN | IN_CLOSE), 0);

    test::runConcurrently(8, [&](int) {
        EXPECT_EQ(getPluginPath("p"), dir);
        EXPECT_EQ(found("absent"), "nothing");
        EXPECT_TRUE(isPluginConfiged("p"));
        EXPECT_EQ(pluginPlgFilePath(), listPath());
        EXPECT_FALSE(updatePluginPlg());
    });

    char events[16 * sizeof(inotify_event)];
    EXPECT_EQ(::read(watcher.get(), events, sizeof events), ssize_t{2 * sizeof(inotify_event)});
}

TEST_F(Plugins, TheHighestVersionAmongTheComponentsWins)
{
    registerVersion(QSettings::UserScope, "9");
    const struct {
        QByteArray mell, zil, dro, ub;
        QByteArray winner;
    } cases[] = {
        {"1.2", "1.10", "1.9.9", "", "1.10"},
        {"2.0", "", "2.0.0.0", "2.x.0.0.1", "2.0"},
        {"", "3", "3.0", "3.0.0.1", "3.0.0.1"},
        {"", "", "3.0", "3", "3.0"},
        {"0", "0.0", "", "", "0"},
        {"", "0", "", "", ""},
    };
    for (const auto& each : cases) {
        for (const auto& [component, version] : {std::pair("mell", each.mell),
                                                 {"zil", each.zil},
                                                 {"dro", each.dro},
                                                 {"ub", each.ub}}) {
            publishList(plugin("p", version, {{"host", component}}), listPath(component, "9"));
            install("p", version);
        }
        EXPECT_EQ(getPluginPath3("p"), each.winner.isEmpty() ? "/opt/suite/daruvi6/addons/p"
                                                             : poolPath("p_" + each.winner));
    }
}

TEST_F(Plugins, AComponentOffersOnlyTheInstalledMainVersionOfASignedList)
{
    registerVersion(QSettings::SystemScope, "8");
    for (const char* version : {"1", "2", "3", "4"})
        install("p", version);
    publishList(plugin("p", "4", {{"expired", kPast}}) + plugin("p", "1"), listPath("ub", "8"));
    publishList(plugin("p", "5", {{"fallback_version", "2"}}), listPath("dro", "8"));
    const QString forged = publishList(plugin("p", "3"), listPath("mell", "8"));
    test::writeFile(forged, test::readFile(forged).chopped(128) + QByteArray(128, '1'));
    EXPECT_EQ(getPluginPath3("p"), poolPath("p_1"));
    EXPECT_FALSE(isPluginConfiged("p"));
    EXPECT_EQ(pluginPlgFilePath(), "");

    registerVersion(QSettings::UserScope, "9");
    EXPECT_EQ(getPluginPath3("p"), "/opt/suite/daruvi6/addons/p");
}

} // namespace
} // namespace crux
