#include "tool/tooltesting.h"

#include <crux/tool/xmain.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

namespace crux {
namespace {

using test::shownDialog;

void installTranslation(const QString& language, const QMap<QString, QString>& texts)
{
    test::writeTranslations(test::installLanguage(language) + "/auxtool.qm", "KSwitchAllInOneDlg",
                            texts);
}

// Waits for the window of that title, and clicks at a point in it.
void clickInWindow(const QString& title, int x, int y)
{
    const QStringList command{
        "search",   "--sync", "--onlyvisible",    "--name",           title,   "mousemove",
        "--window", "%1",     QString::number(x), QString::number(y), "click", "1"};
    ASSERT_EQ(test::run("xdotool", command).exitCode, 0);
}

TEST(Xmain, UnknownSwitchesAreLoggedAndFail)
{
    test::startDisplay();
    const test::ProcessResult result =
        test::run(test::installProgram(LAUNCHER), {"-version", "-SHOWALLINONE", "é"});
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "-auxtool\n-version\n-SHOWALLINONE\né\n");
}

TEST(Xmain, TheProgramBecomesMiscBesideTheLauncher)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"/opt/suite/launcher", "/opt/suite/misc"},
        {"launcher", "launcher/misc"},
        {"", "/misc"},
        {QByteArray(), "/misc"},
        {"/opt/caf\xc3\xa9/launcher", "/opt/caf\xe9/misc"},
        {"/opt/\xe2\x82\xac/launcher", "/opt/?/misc"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.first.constData());
        EXPECT_TRUE(test::runForked([&] {
            QByteArray program = row.first;
            char toolSwitch[] = "-none";
            char* argv[] = {program.isNull() ? nullptr : program.data(), toolSwitch, nullptr};
            EXPECT_EQ(xmain(2, argv), -1);
            EXPECT_EQ(QByteArray(argv[0]), row.second);
        }));
    }
}

TEST(Xmain, WindowModeWinsOverOtherSwitchesAndTheApplicationOutlivesTheCall)
{
    const QByteArrayList arguments{"-zilprint_warning", "-showswitchtoclassicinterface",
                                   "-showallinone"};
    const auto user = [] {
        QDialog* dialog = shownDialog("KSwitchAllInOneDlg");
        EXPECT_FALSE(dialog->windowIcon().pixmap(48).isNull());
        dialog->close();
    };
    EXPECT_EQ(test::runTool(QByteArrayList{"-style", "windows"} + arguments, user), 0);
    EXPECT_EQ(qApp->applicationName(), "auxtool");
    EXPECT_EQ(qApp->arguments().join(' '), "/opt/suite/misc -auxtool " + arguments.join(' '));
    EXPECT_EQ(QDir("tmp").entryList(QDir::Files), QStringList("__#_ALL_IN_ONE_KEY_#__.lock"));
}

TEST(Xmain, PrintWarningReturnsOneForOkOnly)
{
    const std::pair<void (*)(QDialog*), int> cases[] = {
        {[](QDialog* dialog) { test::click(dialog, "ok_pushButton"); }, 1},
        {[](QDialog* dialog) { test::click(dialog, "close_pushButton"); }, 0},
        {[](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        EXPECT_TRUE(test::runForked([&] {
            const auto user = [&] { row.first(shownDialog("KPrintWarningDlg")); };
            EXPECT_EQ(test::runTool({"-zilprint_warning"}, user), row.second);
        }));
    }
}

TEST(Xmain, FirstLanguageWinsAndTheNextFillsItsGaps)
{
    qputenv("LANGUAGE", "de_DE");
    installTranslation("de_DE", {{"Switch window manage mode", "Fenstermodus"}});
    installTranslation("default", {{"Switch window manage mode", "Mode"}, {"OK", "Go"}});

    test::runTool({"-showallinone"}, [] {
        QDialog* dialog = shownDialog("KSwitchAllInOneDlg");
        EXPECT_EQ(dialog->windowTitle(), "Fenstermodus");
        EXPECT_EQ(dialog->findChild<QObject*>("switch_pushButton")->property("text"), "Go");
        dialog->close();
    });
}

TEST(Xmain, LauncherSwitchesTheModeOnARealDisplayAndRefusesASecondInstance)
{
    test::startDisplay();
    test::installStandIns();
    const QString launcher = test::installProgram(LAUNCHER);
    QProcess tool;
    tool.start(launcher, {"-showallinone"});

    clickInWindow("Switch window manage mode", 112, 152); // All-in-One Mode
    const test::ProcessResult second = test::run(launcher, {"-showallinone"});
    EXPECT_EQ(second.exitCode, 255);
    EXPECT_EQ(second.err, "-auxtool\n-showallinone\n");
    clickInWindow("Switch window manage mode", 300, 390); // OK
    clickInWindow("Restart ZIL to see changes", 30, 10);
    test::run("xdotool", {"key", "Return"});

    ASSERT_TRUE(tool.waitForFinished());
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_EQ(tool.readAllStandardError(), "-auxtool\n-showallinone\n");
    EXPECT_EQ(test::storedSettings().values(), QVariantList({"vanta_fushion", "vanta_fushion"}));
    EXPECT_EQ(test::startedPrograms(), QStringList({"ZilChangeDesktop.sh fusion", "dro -forcequit",
                                                    "ub -forcequit", "zil -forcequit"}));
}

TEST(Xmain, LauncherWarnsAndOffersTheClassicInterfaceOnARealDisplay)
{
    test::startDisplay();
    test::installStandIns();
    const QString launcher = test::installProgram(LAUNCHER);
    const auto expectCleanExit = [](QProcess& tool, int exitCode) {
        ASSERT_TRUE(tool.waitForFinished());
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(tool.exitCode(), exitCode);
    };

    QProcess warning;
    warning.start(launcher, {"-zilprint_warning"});
    clickInWindow("Restart ZIL to see changes", 200, 157); // OK
    expectCleanExit(warning, 1);

    // With no mode stored, this product has independent windows, so the components restart.
    QProcess classic;
    classic.start(launcher, {"-showswitchtoclassicinterface"});
    clickInWindow("Switch to Classic Interface", 250, 204); // OK
    clickInWindow("Restart ZIL to see changes", 30, 10);
    test::run("xdotool", {"key", "Return"});
    expectCleanExit(classic, 0);
    EXPECT_EQ(test::storedSettings().value("6.0/zilrudezo/Application Settings/AppComponentMode"),
              "classical");
    EXPECT_EQ(test::storedSettings().value("6.0/dro/uifile"), "res/droclassics.nui");
    EXPECT_EQ(test::startedPrograms(),
              QStringList({"ZilChangeDesktop.sh independ", "dro -forcequit", "ub -forcequit",
                           "zil -forcequit"}));
}

} // namespace
} // namespace crux
