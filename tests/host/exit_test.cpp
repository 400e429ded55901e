#include "support/testing.h"

#include <QDir>
#include <QRegularExpression>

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

class HostExit : public testing::TestWithParam<const char*>
{
};

INSTANTIATE_TEST_SUITE_P(Each, HostExit,
                         testing::Values("settings", "registrystyle", "cache", "cfg", "tree",
                                         "stream", "ini", "system"),
                         [](const auto& info) { return std::string(info.param); });

// Each run prints what the last one left, and stores one more; one run after all checks the last.
TEST_P(HostExit, EveryWayOfEndingKeepsTheLastChange)
{
    test::writeFile("host.cfg", "");
    const QString loader = test::installProgram(LOADER);
    const QString store = GetParam();
    QStringList ways = endings(!store.contains("settings") && store != "cache") << QString();
    // A host's stream must outlive the registry, and one in a module that is gone does not.
    if (store == "stream")
        ways = ways.filter(QRegularExpression("^(?!.*dlclose.*kept)"));

    for (int run = 0; run < ways.size(); ++run) {
        SCOPED_TRACE(ways.at(run).toStdString());
        const test::ProcessResult result =
            test::run(loader, {ONE_STORE, store + ' ' + ways.at(run)});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        ASSERT_EQ(result.err, "");
        ASSERT_EQ(result.out, QByteArray::number(run));
    }
    EXPECT_EQ(QDir(test::scratchPath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

TEST(HostExit, AReadOnlyRegistryLeavesItsFileAndNoCopyHoweverItEnds)
{
    const QByteArray content = "<?xml version=\"1.0\"?>\n<registry _runs=\"7\"/>\n";
    const QString path = test::writeFile("host.cfg", content);
    const QString loader = test::installProgram(LOADER);

    for (const QString& ending : endings(true)) {
        SCOPED_TRACE(ending.toStdString());
        const test::ProcessResult result = test::run(loader, {ONE_STORE, "readonly " + ending});
        ASSERT_EQ(result.exitCode, 0) << result.err.constData();
        ASSERT_EQ(result.err, "");
        ASSERT_EQ(result.out, "7");
        ASSERT_EQ(test::readFile(path), content);
    }
    EXPECT_EQ(QDir(test::scratchPath("tmp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
}

} // namespace
} // namespace crux
