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

// `walked` holds the directories seen so far, so that links can lead to each only once.
bool checkFileTimes(const QFileInfo& file, const QDateTime& limit, QSet<QString>& walked)
{
    if (!file.isDir())
        return limit.isValid() && file.lastModified() <= limit;

    const QString dir = file.canonicalFilePath();
    if (dir.isEmpty()) // It has just gone, and QDir would list the working directory.
        return false;
    if (walked.contains(dir))
        return true;
    walked.insert(dir);

    // Newest first, because that is where a change shows.
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
    return std::all_of(entries.begin(), entries.end(), [&](const QFileInfo& entry) {
        return isLeftByUpdater(entry.fileName()) || checkFileTimes(entry, limit, walked);
    });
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
