#include "tool/componentmode.h"
#include "tool/tooltesting.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>

namespace crux::tool {
namespace {

using test::click;
using test::shownDialog;

constexpr char kWindowMode[] = "-showallinone";
constexpr char kClassic[] = "-showswitchtoclassicinterface";
constexpr char kModeKey[] = "6.0/zilrudezo/Application Settings/AppComponentMode";

// A button's name, or null for the Escape key.
void answerAlert(const char* button)
{
    test::later([button] {
        QDialog* alert = shownDialog("KProcessExistsAlertDlg");
        if (button)
            click(alert, button);
        else
            QTest::keyClick(alert, Qt::Key_Escape);
    });
}

void choose(const char* radioButton, const char* answer = "retry_pushButton")
{
    QDialog* dialog = shownDialog("KSwitchAllInOneDlg");
    click(dialog, radioButton);
    answerAlert(answer);
    click(dialog, "switch_pushButton");
}

void chooseAllInOne()
{
    choose("allInOne_radioButton");
}

void chooseMultiModule()
{
    choose("multiComponent_radioButton");
}

void answerClassic(const char* answer)
{
    answerAlert(answer);
    click(shownDialog("KSwitchToClassicInterfaceDlg"), "OKPushButton");
}

void chooseClassic()
{
    answerClassic("retry_pushButton");
}

QVariantMap settingsOf(const QString& mode)
{
    QVariantMap settings{{kModeKey, mode}, {kModeKey + QString("Install"), mode}};
    if (mode == "classical") {
        settings["6.0/ub/uifile"] = "res/ubclassics.nui";
        settings["6.0/zil/uifile"] = "res/zilclassics.nui";
        settings["6.0/dro/uifile"] = "res/droclassics.nui";
    }
    return settings;
}

QStringList withRestarts(const QString& script)
{
    return {script, "dro -forcequit", "ub -forcequit", "zil -forcequit"};
}

// xmain() is for one call in a process, so each case of a table gets its own.
void inFreshProcess(const QString& storedMode, const std::function<void()>& body)
{
    QFile::remove(test::userSettingsPath());
    EXPECT_TRUE(test::runForked([&] {
        test::storeMode(storedMode);
        body();
    }));
}

TEST(ComponentMode, StoredModeDecidesAndOtherwiseTheProduct)
{
    for (const bool supported : {false, true}) {
        test::writeOemConfig(supported ? "[Support]\nVantarel=true" : "");
        const std::pair<const char*, bool> cases[] = {
            {"vanta_fushion", false},      {"vanta_independ", true},  {"classical", true},
            {"Vanta_Fushion", !supported}, {"Classical", !supported}, {"", !supported}};
        for (const auto& row : cases) {
            SCOPED_TRACE(testing::Message() << row.first << ", supported: " << supported);
            inFreshProcess(row.first, [&] { EXPECT_EQ(isIndependentComponentMode(), row.second); });
        }
    }
}

TEST(ModeSwitch, RunsTheScriptStoresTheModeAndRestartsOnlyIndependentComponents)
{
    const QString fusion = "ZilChangeDesktop.sh fusion";
    const QString independ = "ZilChangeDesktop.sh independ";
    const struct {
        QString from, to;
        const char* toolSwitch;
        void (*user)();
        QStringList started;
    } cases[] = {
        {"vanta_independ", "vanta_fushion", kWindowMode, chooseAllInOne, withRestarts(fusion)},
        {"vanta_fushion", "vanta_independ", kWindowMode, chooseMultiModule, {independ}},
        {"vanta_independ", "classical", kClassic, chooseClassic, withRestarts(independ)},
        {"vanta_fushion", "classical", kClassic, chooseClassic, {independ}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.from + " to " + row.to);
        inFreshProcess(row.from, [&] {
            test::installStandIns("exit 3");
            EXPECT_EQ(test::runTool({row.toolSwitch}, row.user), 0);
            EXPECT_EQ(test::storedSettings(), settingsOf(row.to));
            EXPECT_EQ(test::startedPrograms(), row.started);
        });
    }
}

TEST(ModeSwitch, NeedsNoScriptAndKeepsOtherSettingsDespiteAStrayLine)
{
    test::writeUserSettings("[6.0]\nub\\uifile=kept\nstray line\n");

    EXPECT_EQ(test::runTool({kWindowMode}, chooseAllInOne), 0);
    QVariantMap expected = settingsOf("vanta_fushion");
    expected["6.0/ub/uifile"] = "kept";
    EXPECT_EQ(test::storedSettings(), expected);
}

TEST(ModeSwitch, DecliningChangesNothing)
{
    const std::pair<const char*, void (*)()> cases[] = {
        {kWindowMode, [] { click(shownDialog("KSwitchAllInOneDlg"), "switch_pushButton"); }},
        {kWindowMode, [] { click(shownDialog("KSwitchAllInOneDlg"), "close_pushButton"); }},
        {kWindowMode, [] { choose("allInOne_radioButton", "cancel_pushButton"); }},
        {kWindowMode, [] { choose("allInOne_radioButton", nullptr); }},
        {kClassic, [] { click(shownDialog("KSwitchToClassicInterfaceDlg"), "closePushButton"); }},
        {kClassic, [] { answerClassic("close_pushButton"); }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        inFreshProcess("classical", [&] {
            test::installStandIns();
            EXPECT_EQ(test::runTool({row.first}, row.second), 0);
            EXPECT_EQ(test::storedSettings(), QVariantMap({{kModeKey, "classical"}}));
            EXPECT_EQ(test::startedPrograms(), QStringList());
        });
    }
}

// Where no settings object can be had, the warning still names the file that the mode belongs in.
void spoilSettings(const QString& how)
{
    const QString folder = test::homePath(".config/Tallowin");
    test::removeNonRegularFile(folder);
    if (how == "file for folder")
        test::writeFile(folder, "a file where the folder should be");
    else
        test::putNonRegularFile(test::userSettingsPath(), how);
}

TEST(ModeSwitch, UnwritableSettingsFailWithOneWarningAndNoRestart)
{
    for (const QString& how : QStringList{"file for folder"} + test::kNonRegularFiles) {
        spoilSettings(how);
        for (const auto& row :
             {std::pair(kWindowMode, &chooseAllInOne), {kClassic, chooseClassic}}) {
            SCOPED_TRACE(how + ", " + row.first);
            EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
                test::installStandIns();
                const test::WarningLog log;
                EXPECT_EQ(test::runTool({row.first}, row.second), -1);
                EXPECT_EQ(test::startedPrograms().size(), 1) << "the script and no more";
                EXPECT_EQ(log.messages().filter(test::userSettingsPath()).size(), 1)
                    << log.messages().join(" / ");
            }));
        }
    }
}

TEST(ModeSwitch, AFileSizeLimitThatLeavesRoomStillStoresTheMode)
{
    test::writeUserSettings("[Other]\nkept=" + QByteArray(10'000, 'x') + '\n');
    EXPECT_TRUE(test::runForked([] {
        test::installStandIns();
        test::limitFileSize(100 * 1024);
        EXPECT_EQ(test::runTool({kClassic}, chooseClassic), 0);
        EXPECT_EQ(test::storedSettings().value(kModeKey), "classical");
    }));
}

// The worker's end is queued, so it cannot be handled before this returns.
void tryToInterrupt(const QString& expectedTitle)
{
    QDialog* progress = shownDialog("KSwitchAllInOneDlg");
    const auto* title = progress->findChild<QLabel*>("switchingTitle_label");
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->text(), expectedTitle);
    EXPECT_FALSE(progress->findChild<QWidget*>("close_pushButton")->isEnabled());

    for (QWidget* window = progress; window; window = window->parentWidget()) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(window, &escape);
        window->close();
        EXPECT_TRUE(window->isVisible());
    }
    QApplication::exit(7);
}

TEST(ModeSwitch, NothingInterruptsTheWorker)
{
    const std::pair<const char*, void (*)()> cases[] = {
        {kWindowMode,
         [] {
             chooseAllInOne();
             tryToInterrupt("Switching ZIL 2019 to All-in-One Mode");
         }},
        {kClassic,
         [] {
             chooseClassic();
             tryToInterrupt("Switching to Classic Interface");
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.first);
        inFreshProcess("vanta_independ", [&] {
            test::installStandIns("sleep 0.2");
            EXPECT_EQ(test::runTool({row.first}, row.second), 7);
            EXPECT_EQ(test::startedPrograms().size(), 4);
        });
    }
}

} // namespace
} // namespace crux::tool
