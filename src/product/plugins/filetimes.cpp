#include "product/plugins/filetimes.h"

#include "product/plugins/pluginfiles.h"
#include "product/plugins/plugininfo.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace crux {
namespace {

bool isLeftByUpdater(const QString& fileName)
{
    return fileName.compare(QLatin1String("download.7z"), Qt::CaseInsensitive) == 0
           || fileName.compare(kAttributeFileName, Qt::CaseInsensitive) == 0;
}

// A user can shape the tree at will, and links can chain folders without end, so the walk keeps
// its own list of what is still to be seen rather than one stack frame per folder. `walked` holds
// the folders reached so far, so that links lead to each only once.
bool checkFileTimes(const QFileInfo& top, const QDateTime& limit, QSet<QString>& walked)
{
    QFileInfoList pending{top};
    while (!pending.isEmpty()) {
        const QFileInfo file = pending.takeLast();
        if (!file.isDir()) {
            if (!limit.isValid() || file.lastModified() > limit)
                return false;
            continue;
        }
        const QString dir = file.canonicalFilePath();
        if (dir.isEmpty()) // It has just gone, and QDir would list the working directory.
            return false;
        if (walked.contains(dir))
            continue;
        walked.insert(dir);

        // Newest first, because that is where a change shows: the list is taken from its end.
        const QFileInfoList entries = QDir(dir).entryInfoList(
            QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
            if (!isLeftByUpdater(entry->fileName()))
                pending.append(*entry);
        }
    }
    return true;
}

} // namespace

bool checkPluginFiles(const QString& dir, const QString& time, const QString& fileList)
{
    if (fileList.compare(QLatin1String("<none>"), Qt::CaseInsensitive) == 0)
        return true;

    const QDateTime limit = parsePluginTime(time).addSecs(1);
    QSet<QString> walked;
    if (fileList == QLatin1String("*.*"))
        return checkFileTimes(QFileInfo(dir), limit, walked);

    const QStringList names = fileList.split(u';');
    return std::all_of(names.begin(), names.end(), [&](const QString& name) {
        const QFileInfo file(dir + u'/' + name);
        return !file.exists() || checkFileTimes(file, limit, walked);
    });
}

} // namespace crux
