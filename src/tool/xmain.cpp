#include <crux/tool/xmain.h>

#include <crux/product/info.h>
#include <crux/runtime/identity.h>

#include "base/once.h"
#include "base/suite.h"

#include <QCoreApplication>

#include <cstdio>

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

int run(int argc, char** argv)
{
    static Once<Process> kept;
    Process& process = kept.get();
    process.argc = argc;
    process.programPath = toolPathBeside(argv[0]);
    argv[0] = process.programPath.data();
    process.application = new QCoreApplication(process.argc, argv);

    QCoreApplication::setApplicationName(QStringLiteral("auxtool"));
    init(suite::kOrganization, suite::kProduct, suite::kVersion, QString());

    if (!asksForVersion(process.argc, argv))
        return kFailure;
    printVersion();
    return 0;
}

} // namespace
} // namespace crux::tool

int xmain(int argc, char** argv)
{
    return crux::tool::run(argc, argv);
}
