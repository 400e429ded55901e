#include "tool/tooltesting.h"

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

} // namespace
} // namespace crux
