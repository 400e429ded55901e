#include "tool/tooltesting.h"

#include <crux/tool/xmain.h>

#include "base/suite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace crux::test {
namespace {

[[maybe_unused]] const bool s_fontsAreFixed = qputenv("FONTCONFIG_FILE", FONT_CONFIGURATION);

// Every program that the tool starts inherits the writing end, detached or not. So the end of the
// data tells for certain that no more is to come.
int s_record[2];

std::function<void()> s_user;

void writeScript(const QString& path, const QByteArray& end)
{
    const QByteArray record = "/proc/self/fd/" + QByteArray::number(s_record[1]);
    writeFile(path, "#!/bin/sh\necho \"${0##*/} $*\" >" + record + '\n' + end + '\n');
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

void installStandIns(const QByteArray& scriptEnd)
{
    ASSERT_EQ(::pipe(s_record), 0);
    writeScript(exePath("resource/config/ZilChangeDesktop.sh"), scriptEnd);
    for (const char* component : {"zil", "ub", "dro"})
        writeScript(exePath(component), {});
}

QStringList startedPrograms()
{
    ::close(s_record[1]);
    QFile record;
    record.open(s_record[0], QIODevice::ReadOnly, QFile::AutoCloseHandle);
    QStringList programs = QString(record.readAll()).split('\n', Qt::SkipEmptyParts);
    programs.sort();
    return programs;
}

QVariantMap storedSettings()
{
    // From a copy, since Qt shares unsaved values between the objects on one file.
    QTemporaryFile copy;
    copy.open();
    const QSettings settings(writeFile(copy.fileName(), readFile(userSettingsPath())),
                             QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values[key] = settings.value(key);
    return values;
}

void storeMode(const QString& mode)
{
    suite::settings().setValue("6.0/zilrudezo/Application Settings/AppComponentMode", mode);
}

int runTool(const QByteArrayList& arguments, const std::function<void()>& user)
{
    static QByteArrayList texts;
    static std::vector<char*> vector;
    texts = QByteArrayList{"/opt/suite/launcher", "-auxtool"} + arguments;
    for (QByteArray& text : texts)
        vector.push_back(text.data());
    vector.push_back(nullptr);

    s_user = user;
    if (user)
        qAddPreRoutine([] { later(s_user); });
    return xmain(texts.size(), vector.data());
}

QDialog* shownDialog(const char* className)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && qstrcmp(window->metaObject()->className(), className) == 0)
            return static_cast<QDialog*>(window);
    }
    qFatal("No %s is shown", className);
}

void click(QWidget* dialog, const char* buttonName)
{
    auto* button = dialog->findChild<QAbstractButton*>(buttonName);
    ASSERT_TRUE(button && button->isVisible()) << buttonName;
    // Near the left, since a radio button may be far wider than its text.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
}

void later(const std::function<void()>& action)
{
    QTimer::singleShot(0, action);
}

void startDisplay(int dpi)
{
    const QByteArray dotsPerInch = QByteArray::number(dpi);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    if (::fork() == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::dup2(ready[1], STDOUT_FILENO);
        // It complains of every display that is taken.
        ::dup2(::open("/dev/null", O_WRONLY), STDERR_FILENO);
        ::execlp("Xvfb", "Xvfb", "-displayfd", "1", "-screen", "0", "1920x1080x24", "-dpi",
                 dotsPerInch.constData(), "-noreset", nullptr);
        ::_exit(EXIT_FAILURE);
    }
    ::close(ready[1]);
    QFile output;
    output.open(ready[0], QIODevice::ReadOnly, QFile::AutoCloseHandle);
    const QByteArray display = output.readLine().trimmed();
    if (display.isEmpty())
        qFatal("Xvfb did not start");
    qputenv("DISPLAY", ':' + display);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The dialogs paint without OpenGL. Mesa's software driver, which Qt's xcb platform would
    // otherwise load, leaks at unload and so fails the leak checker.
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    // Qt would otherwise join the user's session bus, or launch one for the new display.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace crux::test
