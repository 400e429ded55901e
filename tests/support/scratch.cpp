#include "support/scratch.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <semaphore.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crux::test {
namespace {

constexpr char kRootVariable[] = "CRUX_SCRATCH_ROOT";
constexpr char kExeDir[] = "installation/bin";

// Runs `program` with `arguments` and `environment`, sharing our standard streams, and returns its
// exit code; 1, and a line that names the signal, when a signal ended it. A test that hangs must
// not outlive the runner that gave up on it.
int runDependentProcess(const QString& program, const QStringList& arguments,
                        const QStringList& environment)
{
    // Everything that the child needs is made before the fork, which copies this thread alone.
    std::vector<QByteArray> texts{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    const std::size_t argumentCount = texts.size();
    for (const QString& variable : environment)
        texts.push_back(variable.toLocal8Bit());
    std::vector<char*> pointers;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (index == argumentCount)
            pointers.push_back(nullptr);
        pointers.push_back(texts[index].data());
    }
    pointers.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0)
        qFatal("Cannot start %s: %s", qPrintable(program), std::strerror(errno));
    if (child == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::execve(pointers[0], pointers.data(), pointers.data() + argumentCount + 1);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            qFatal("Cannot wait for %s: %s", qPrintable(program), std::strerror(errno));
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    const int signal = WTERMSIG(status);
    std::fprintf(stderr, "%s: ended by signal %d, %s\n", qPrintable(QFileInfo(program).fileName()),
                 signal, ::strsignal(signal));
    return EXIT_FAILURE;
}

QString below(const QString& directory, const QString& relative)
{
    return relative.isEmpty() ? directory : directory + '/' + relative;
}

// A symbolic link would not do: "/proc/self/exe" names its target.
QString linkInto(const QString& directory, const QString& program)
{
    QString link = below(directory, QFileInfo(program).fileName());
    if (::link(QFile::encodeName(program), QFile::encodeName(link)) != 0)
        QFile::copy(program, link);
    return link;
}

QProcessEnvironment environmentFor(const QString& root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : environment.keys()) {
        if (name.startsWith("XDG_") || name.startsWith("LC_") || name.startsWith("QT_")
            || name.endsWith("DISPLAY") || name == "LANGUAGE") {
            environment.remove(name);
        }
    }
    environment.insert(kRootVariable, root);
    environment.insert("HOME", below(root, "home"));
    environment.insert("XDG_CONFIG_DIRS", below(root, "xdg"));
    environment.insert("XDG_RUNTIME_DIR", root);
    environment.insert("TMPDIR", below(root, "tmp"));
    environment.insert("LANG", "C.UTF-8");
    environment.insert("TZ", "UTC");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    return environment;
}

// The value caches of the tree name their semaphores after their keys files, and the names outlive
// the tree unless they are removed with it. Tests may move HOME within the tree. A cache of which a
// test has removed both files is not found.
void removeCacheSemaphores(const QString& root)
{
    const QRegularExpression cacheFile(R"(^(\d+)\.(keys|values)$)");
    QDirIterator folders(below(root, "home"),
                         QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QDir folder(folders.next());
        if (!folder.path().endsWith("/Tallowin/daruvi6/cache"))
            continue;
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::System)) {
            const QRegularExpressionMatch match = cacheFile.match(name);
            if (!match.hasMatch())
                continue;
            const QByteArray keysPath =
                folder.absoluteFilePath(match.captured(1) + ".keys").toUtf8();
            const QByteArray suffix =
                QCryptographicHash::hash(keysPath, QCryptographicHash::Sha1).toHex();
            ::sem_unlink("/KCacheEngineWriterSem" + suffix);
            ::sem_unlink("/KCacheEngineReaderSem" + suffix);
        }
    }
}

} // namespace

bool isInScratchInstallation()
{
    return qEnvironmentVariableIsSet(kRootVariable);
}

int runInScratchInstallation(const QStringList& arguments)
{
    // Beside the program, where it can be linked rather than copied.
    const QFileInfo program(QFile::symLinkTarget("/proc/self/exe"));
    const QTemporaryDir root(program.dir().filePath("scratch-XXXXXX"));
    if (!root.isValid())
        qFatal("Cannot make a scratch installation: %s", qPrintable(root.errorString()));
    for (const char* directory : {kExeDir, "home", "xdg", "tmp"})
        QDir(root.path()).mkpath(directory);

    std::fflush(nullptr); // so that what we printed comes before what the test prints
    const int exitCode = runDependentProcess(linkInto(root.filePath(kExeDir), program.filePath()),
                                             arguments, environmentFor(root.path()).toStringList());
    removeCacheSemaphores(root.path());
    return exitCode;
}

void enterScratchInstallation(int argc, char** argv)
{
    if (!isInScratchInstallation())
        std::exit(runInScratchInstallation(QList<QString>(argv + 1, argv + argc)));
}

QString scratchPath(const QString& relative)
{
    if (!isInScratchInstallation())
        qFatal("This process has no scratch installation");
    return below(qEnvironmentVariable(kRootVariable), relative);
}

QString exePath(const QString& relative)
{
    return below(scratchPath(kExeDir), relative);
}

QString homePath(const QString& relative)
{
    return below(scratchPath("home"), relative);
}

QString installProgram(const QString& program)
{
    return linkInto(exePath(), program);
}

QString writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("Cannot write %s: %s", qPrintable(path), qPrintable(file.errorString()));
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace crux::test
