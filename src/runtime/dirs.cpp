/*
 * Works out the directories the program uses, from two starting points: the folder of the running
 * executable and a data folder below the user's home. Several paths are kept after their first
 * use, and some of these have their directory created at that moment. The functions for places
 * that do not exist here return an empty string whatever their argument. `makeDir` and
 * `isDirWritePermission` work on a caller's path instead and go to the file system on each call.
 */
#include <crux/runtime/dirs.h>

#include <crux/runtime/identity.h>
#include <crux/runtime/settings.h>

#include "base/once.h"
#include "runtime/dirs_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <climits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace crux::dirs {
namespace {

QString siblingOfExeDir(const char* name)
{
    return QFileInfo(exeDir() + QLatin1String("/../") + QLatin1String(name)).absoluteFilePath();
}

QString noSuchPlace()
{
    return QStringLiteral("");
}

bool isDirectory(const char* path)
{
    // stat() follows links, so a link to a directory counts as a directory.
    struct stat status = {};
    return ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

bool makeOneDir(const char* path, mode_t mode)
{
    // A directory that is already there keeps its mode; only one made here gets `mode`.
    if (isDirectory(path))
        return true;
    // The umask narrows the mode given to mkdir(), but not the one given to chmod().
    if (::mkdir(path, mode) == 0)
        return ::chmod(path, mode) == 0;
    // Another process may have been quicker.
    return errno == EEXIST && isDirectory(path);
}

} // namespace

QString exeDir()
{
    static OnceNonEmpty<QString> kept;
    return kept.get([] {
        char target[PATH_MAX];
        // readlink() writes no terminating zero, so the string is built from the length it
        // returns. Unlike `app()`, this needs no QCoreApplication object.
        const ssize_t length = ::readlink("/proc/self/exe", target, sizeof target);
        if (length <= 0)
            return QString();
        return QFileInfo(QString::fromUtf8(target, static_cast<int>(length))).absolutePath();
    });
}

QString userDataRoot()
{
    static Once<QString> kept;
    return kept.get([] { return QDir::homePath() + QLatin1String("/.local/share/Tallowin"); });
}

QString rudezoHomeDir()
{
    static Once<QString> kept;
    return kept.get([] { return userDataRoot() + QLatin1String("/daruvi6"); });
}

QString besideExecutable(const QString& name)
{
    return QDir(exeDir()).absoluteFilePath(name);
}

QString created(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

QString app()
{
    return QCoreApplication::applicationDirPath();
}

QString rudezo()
{
    return exeDir();
}

QString rudezoConfigs()
{
    return exeDir() + QLatin1String("/cfgs");
}

QString rudezoOemInfo()
{
    return rudezoConfigs() + QLatin1String("/oeminfo");
}

QString utility()
{
    return siblingOfExeDir("utility");
}

QString ztoolex()
{
    return siblingOfExeDir("ztoolex");
}

QString rudezoInstallRoot()
{
    static OnceNonEmpty<QString> kept;
    return kept.get([] {
        const auto rootIn = [](QSettings::Scope scope) {
            return settings::queryCommonRegValue(scope, QStringLiteral("InstallRoot"), {})
                .toString();
        };
        // The user's own entry wins, and the system-wide one is asked only when that is empty.
        const QString users = rootIn(QSettings::UserScope);
        return users.isEmpty() ? rootIn(QSettings::SystemScope) : users;
    });
}

QString launchPath()
{
    static OnceNonEmpty<QString> kept;
    return kept.get([] { return QDir(exeDir()).absolutePath(); });
}

QString compactLaunchExePath()
{
    static OnceNonEmpty<QString> kept;
    return kept.get([] { return besideExecutable(QStringLiteral("veklaunch")); });
}

QString backgroundHostName()
{
    return QStringLiteral("zilcloudsvr");
}

QString backgroundHostExePath()
{
    static Once<QString> kept;
    return kept.get([] { return besideExecutable(backgroundHostName()); });
}

QString tallowinHome()
{
    return userDataRoot();
}

QString localTallowinHome()
{
    return userDataRoot();
}

QString rudezoHome()
{
    return rudezoHomeDir();
}

QString templates(const QString& lang)
{
    // The product name stands in for an empty application name. With the application `writer` and
    // the language `en_US` the path ends in `/templates/writer/en_US`.
    const QString owner = appName().isEmpty() ? productName() : appName();
    return rudezoHomeDir() + QLatin1String("/templates/") + owner + u'/' + lang;
}

QString downloadTemplates()
{
    static Once<QString> kept;
    return kept.get([] { return rudezoHomeDir() + QLatin1String("/templates/download"); });
}

QString dicts()
{
    static Once<QString> kept;
    return kept.get([] { return created(rudezoHomeDir() + QLatin1String("/dicts")); });
}

QString cache()
{
    static Once<QString> kept;
    return kept.get([] { return created(rudezoHomeDir() + QLatin1String("/cache")); });
}

QString rudezoData(bool)
{
    static Once<QString> kept;
    return kept.get([] { return created(rudezoHomeDir() + QLatin1String("/data")); });
}

QString backup()
{
    static Once<QString> kept;
    return kept.get([] { return created(rudezoData() + QLatin1String("/backup")); });
}

QString appData(bool)
{
    return noSuchPlace();
}

QString tallowinData(bool)
{
    return noSuchPlace();
}

QString documents(bool)
{
    return noSuchPlace();
}

QString rudezoDataInDocuments(bool)
{
    return noSuchPlace();
}

QString rudezoDataInTallowinData(bool)
{
    return noSuchPlace();
}

QChar separator()
{
    return QDir::separator();
}

QString longPath(const QString& path)
{
    return path;
}

bool makeDir(const char* path, unsigned int mode)
{
    std::string chain = path ? path : "";
    // The closing slash lets the loop below find the last name too: `/a/b` becomes `/a/b/`, and
    // the loop makes `/a` and then `/a/b`. A null or empty path becomes `/`, in which the loop
    // finds nothing to make, so the result is true.
    if (chain.empty() || chain.back() != '/')
        chain += '/';
    if (chain.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return false;
    }
    // The search starts at 1 to skip the slash of an absolute path. Missing parents get the same
    // mode as the last directory, so the mode must let the owner write and search, or an ordinary
    // user cannot make the next level.
    for (auto end = chain.find('/', 1); end != chain.npos; end = chain.find('/', end + 1)) {
        if (!makeOneDir(chain.substr(0, end).c_str(), mode))
            return false;
    }
    return true;
}

bool isDirWritePermission(const QString& dir)
{
    if (dir.isEmpty() || !QFileInfo::exists(dir))
        return false;
    // Creating a file tests what permission bits alone do not tell, such as a file system mounted
    // read-only. The fresh UUID in the name keeps the probe from opening, and then removing, a
    // file that somebody else owns.
    QFile probe(dir + QLatin1String("/.") + QUuid::createUuid().toString());
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

} // namespace crux::dirs
