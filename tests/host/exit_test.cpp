#include "support/testing.h"

#include "runtime/cache/cache_p.h"

#include <crux/runtime/cache.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>

#include <filesystem>
#include <set>
#include <string>

namespace crux {
namespace {

TEST(Host, ExitsCleanlyAndLosesNothingHoweverItEnds)
{
    // Late in the exit Qt has no codecs left, which shows only in a path that is not ASCII.
    qputenv("HOME", test::homePath("Zoë").toUtf8());
    test::writeOemConfig("[Product]\nVersionName=!\n");
    test::writeFile("registry.cfg", "");
    const QString loader = test::installProgram(LOADER);

    int runs = 0;
    for (const QString application : {"application ", ""}) {
        for (const char* ending : {"clear dlclose", "dlclose", "", "clear"}) {
            SCOPED_TRACE(application + ending);
            const test::ProcessResult result =
                test::run(loader, {EVERY_AREA, application + ending});
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.out, QString("%1 %1 %1 host!").arg(runs++));
        }
    }
}

// Every way in which a host may end, as words for the host module.
QStringList endings(bool holdsARegistry)
{
    QStringList found{QString()};
    const auto combineWith = [&found](const QStringList& choices) {
        QStringList combined;
        for (const QString& ending : qAsConst(found)) {
            for (const QString& choice : choices)
                combined << ending + choice;
        }
        found = combined;
    };
    combineWith({"", "application ", "application after "});
    combineWith({"", "saved "});
    combineWith({"", "clear "});
    combineWith({"", "dlclose "});
    if (holdsARegistry)
        combineWith({"", "kept "});
    return found;
}

// The ways in which a host may end elsewhere than on its first thread, or share its process.
QStringList threadEndings()
{
    QStringList found;
    for (const char* user : {"", "worker ", "qthread ", "running "}) {
        for (const char* end : {"", "exit-thread ", "late ", "quick-exit ", "fork-exit ",
                                "fork-_exit ", "fork-own "}) {
            for (const char* saved : {"", "saved "})
                found << QString(user) + end + saved;
        }
    }
    return found;
}

// Runs the host once for each of `ways` on `store`: each run prints what the last one left, and
// stores one more. The last run checks the count alone.
void runEach(const QString& store, QStringList ways)
{
    const QString loader = test::installProgram(LOADER);
    ways << QString();
    for (int run = 0; run < ways.size(); ++run) {
        SCOPED_TRACE(ways.at(run).toStdString());
        const test::ProcessResult result =
            test::run(loader, {ONE_STORE, store + ' ' + ways.at(run)});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        ASSERT_EQ(result.err, "");
        ASSERT_EQ(result.out, QByteArray::number(run));
    }
}

QStringList temporaryFiles()
{
    return QDir(test::scratchPath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
}

class HostExit : public testing::TestWithParam<const char*>
{
};

INSTANTIATE_TEST_SUITE_P(Each, HostExit,
                         testing::Values("settings", "registrystyle", "cache", "cfg", "tree",
                                         "stream", "ini", "system"),
                         [](const auto& info) { return std::string(info.param); });

TEST_P(HostExit, EveryWayOfEndingKeepsTheLastChange)
{
    test::writeFile("host.cfg", "");
    const QString store = GetParam();
    QStringList ways = endings(!store.contains("settings") && store != "cache");
    // A host's stream must outlive the registry, and one in a module that is gone does not.
    if (store == "stream")
        ways = ways.filter(QRegularExpression("^(?!.*dlclose.*kept)"));
    runEach(store, ways);
    EXPECT_EQ(temporaryFiles(), QStringList());
}

// Whichever thread used the library and whichever ended the process, the last change is saved, and
// a forked child saves nothing of its parent's and removes none of its copies.
TEST_P(HostExit, EveryThreadAndEveryEndingKeepTheLastChange)
{
    test::writeFile("host.cfg", "");
    const QString store = GetParam();
    QStringList ways = threadEndings();
    // Each of its changes makes a settings object, which Qt cannot make once its statics are gone:
    // a late one is refused, as ALateChangeIsKeptByTheLibraryOrRefused shows.
    if (store == "registrystyle")
        ways = ways.filter(QRegularExpression("^(?!.*late)"));
    runEach(store, ways);
    EXPECT_EQ(temporaryFiles(), QStringList());
}

// Qt copies every value of the user's settings as it saves them, and the cache held its values as
// it flushed: a copy of a cursor that outlives the application object of a GUI aborts. So settings
// that hold one are saved while it stands, and refuse a change once it is gone.
TEST(HostExit, AGuiApplicationOnMainsStackLosesNoValue)
{
    qputenv("QT_QPA_PLATFORM", "minimal");
    const QStringList ways{"gui ",       "gui after ",   "gui saved ",
                           "gui clear ", "gui dlclose ", "gui gone "};
    runEach("cache", ways);
    QStringList withCursors = ways.filter(QRegularExpression("^(?!.*gone)"));
    runEach("settings", ways + withCursors.replaceInStrings("gui ", "gui cursors "));

    const QString loader = test::installProgram(LOADER);
    test::ProcessResult result = test::run(loader, {ONE_STORE, "settings gui cursors gone"});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(result.err, "");
    result = test::run(loader, {ONE_STORE, "settings"});
    EXPECT_EQ(result.out, "-1");
    EXPECT_EQ(temporaryFiles(), QStringList());
}

// A plug-in's literals are gone with it, and the library saves at exit what it kept of them.
TEST(HostExit, APluginUnloadedBeforeTheExitLeavesItsChanges)
{
    const test::ProcessResult result =
        test::run(test::installProgram(LOADER), {PLUGIN, "settings cache dlclose"});
    ASSERT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(QSettings("Tallowin", "Rudezo").value("plugin/literal"), "kept");
    KCacheMuiSource source("any");
    EXPECT_EQ(cache::value(&source, "literal", {}), "kept");
    EXPECT_EQ(cache::value(&source, "list", {}), QStringList({"kept", ""}));
}

// After Qt's globals are gone, a change is kept where the library writes it itself, and refused
// where Qt would have to name a file or make a settings object: never written anywhere else.
TEST(HostExit, ALateChangeIsKeptByTheLibraryOrRefused)
{
    qputenv("HOME", test::homePath("Zoë").toUtf8());
    QDir().mkpath(test::homePath("Zoë"));
    test::writeFile("host.cfg", "");
    test::writeFile("late.cfg", "");
    const QString loader = test::installProgram(LOADER);
    // By their bytes: Qt leaves out a name that is not in the system's encoding.
    const auto besideTheHome = [] {
        std::set<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(QFile::encodeName(test::homePath()).toStdString()))
            names.insert(entry.path().filename().string());
        return names;
    };
    const std::set<std::string> beside = besideTheHome();

    const std::pair<const char*, const char*> kept[] = {
        {"settings", "-1"}, {"registrystyle", "-1"}, {"system", "-1"}, {"cfg", "1"},
        {"tree", "1"},      {"stream", "1"},         {"ini", "1"},
    };
    for (const auto& [store, left] : kept) {
        SCOPED_TRACE(store);
        test::ProcessResult result = test::run(loader, {ONE_STORE, QString("%1 late").arg(store)});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        ASSERT_EQ(result.err, "");
        ASSERT_EQ(result.out, "0");
        result = test::run(loader, {ONE_STORE, store});
        ASSERT_EQ(result.out, left);
    }
    const test::ProcessResult opened = test::run(loader, {ONE_STORE, "cfg late-open"});
    EXPECT_EQ(opened.exitCode, 0) << opened.err.constData();
    EXPECT_EQ(opened.out, "2 refused");
    EXPECT_EQ(besideTheHome(), beside);
    EXPECT_EQ(temporaryFiles(), QStringList());
}

TEST(HostExit, AReadOnlyRegistryLeavesItsFileAndNoCopyHoweverItEnds)
{
    const QByteArray content = "<?xml version=\"1.0\"?>\n<registry _runs=\"7\"/>\n";
    const QString path = test::writeFile("host.cfg", content);
    test::writeFile("first.cfg", "");
    const QString loader = test::installProgram(LOADER);

    // Whatever store changed first, its saves at exit run before the read-only one's.
    QStringList ways = endings(true) + threadEndings();
    // Its settings may still save its changes from their thread's loop, after the saves at exit.
    ways << "looping "
         << "looping kept ";
    for (const char* first :
         {"cfg", "tree", "stream", "ini", "system", "settings", "registrystyle", "cache"}) {
        for (const char* ending : {"", "kept ", "saved ", "application ", "worker "})
            ways << QString("first-%1 %2").arg(first, ending);
    }
    for (const QString& ending : qAsConst(ways)) {
        SCOPED_TRACE(ending.toStdString());
        const test::ProcessResult result = test::run(loader, {ONE_STORE, "readonly " + ending});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        ASSERT_EQ(result.err, "");
        ASSERT_EQ(result.out, "7");
        ASSERT_EQ(test::readFile(path), content);
        ASSERT_EQ(temporaryFiles(), QStringList());
    }
}

} // namespace
} // namespace crux
