#include <crux/tool/xmain.h>

#include <crux/product/info.h>
#include <crux/runtime/dirs.h>
#include <crux/runtime/i18n.h>
#include <crux/runtime/identity.h>

#include "base/once.h"
#include "base/suite.h"
#include "runtime/translationfile.h"
#include "tool/instancelock.h"
#include "tool/printwarningdlg.h"
#include "tool/switchallinonedlg.h"
#include "tool/switchtoclassicinterfacedlg.h"

#include <QApplication>
#include <QDebug>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace crux::tool {
namespace {

constexpr int kFailure = -1;

// The application object outlives xmain(), and goes on referring to these.
struct Process {
    int argc = 0;
    QByteArray programPath;
    QCoreApplication* application = nullptr;
};

// The suite knows the tool as the program "misc" beside the launcher.
QByteArray toolPathBeside(const char* launcherPath)
{
    const QString launcher = QString::fromUtf8(launcherPath);
    return launcher.left(launcher.lastIndexOf(u'/')).toLatin1() + "/misc";
}

bool asksForVersion(int argc, char** argv)
{
    return argc == 3 && qstrcmp(argv[2], "-version") == 0;
}

void printVersion()
{
    std::puts(info::version().toUtf8().constData());
}

// Qt asks the translator that was installed last first, so the best language comes last.
void installTranslations()
{
    const QStringList languages = i18n::languages(i18n::StoredNames, true);
    for (auto language = languages.crbegin(); language != languages.crend(); ++language) {
        const QString directory = dirs::language(*language);
        if (directory.isEmpty())
            continue;
        if (std::unique_ptr<QTranslator> translator =
                loadTranslationFile(directory + QLatin1String("/auxtool.qm"))) {
            QCoreApplication::installTranslator(translator.release());
        }
    }
}

// The tool answers a switch it does not know with -1 and shows nothing; the debug log then tells
// what the launcher passed, as Qt left it after taking its own options.
QStringList loggedArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int index = 1; index < argc; ++index) {
        arguments << QString::fromUtf8(argv[index]);
        qDebug().noquote() << arguments.last();
    }
    return arguments;
}

template <typename Dialog>
int showSwitchDialog(const QString& lockKey)
{
    const FileDescriptor lock = acquireInstanceLock(lockKey);
    if (!lock)
        return kFailure;

    Dialog dialog;
    dialog.show();
    const int exitCode = QCoreApplication::exec();
    // Whoever ends the event loop early, a switch that has begun is seen through.
    while (dialog.isSwitching())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return dialog.result() == KModeSwitchDlg::kSwitchFailed ? kFailure : exitCode;
}

int showPrintWarning()
{
    KPrintWarningDlg dialog;
    dialog.raise();
    return dialog.exec();
}

int showDialog(const QStringList& arguments)
{
    if (arguments.contains(u"-showallinone"))
        return showSwitchDialog<KSwitchAllInOneDlg>(QStringLiteral("__#_ALL_IN_ONE_KEY_#__"));
    if (arguments.contains(u"-showswitchtoclassicinterface")) {
        return showSwitchDialog<KSwitchToClassicInterfaceDlg>(
            QStringLiteral("__#_TO_CLASSIC_INTERFACE_KEY_#__"));
    }
    return arguments.contains(u"-zilprint_warning") ? showPrintWarning() : kFailure;
}

int run(int argc, char** argv)
{
    static Once<Process> kept;
    Process& process = kept.get();
    process.argc = argc;
    process.programPath = toolPathBeside(argv[0]);
    argv[0] = process.programPath.data();
    process.application = asksForVersion(argc, argv) ? new QCoreApplication(process.argc, argv)
                                                     : new QApplication(process.argc, argv);

    QCoreApplication::setApplicationName(QStringLiteral("auxtool"));
    init(suite::kOrganization, suite::kProduct, suite::kVersion, QString());

    // By now Qt has taken its own options out of the arguments.
    if (asksForVersion(process.argc, argv)) {
        printVersion();
        return 0;
    }
    installTranslations();
    return showDialog(loggedArguments(process.argc, argv));
}

} // namespace
} // namespace crux::tool

int xmain(int argc, char** argv)
{
    return crux::tool::run(argc, argv);
}
