#include "base/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace crux {
namespace {

// QSaveFile::commit() overlooks a failure of its own last flush, so that is done here.
bool openAndWrite(QFileDevice& file, const QByteArray& content)
{
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.flush();
}

} // namespace

std::optional<QByteArray> readWholeFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return content;
}

bool replaceFile(const QString& path, const QByteArray& content)
{
    if (path.isEmpty())
        return false;
    // A device or a pipe is written to: renaming a new file over it would destroy it.
    if (const QFileInfo existing(path); existing.exists() && !existing.isFile()) {
        QFile device(path);
        return openAndWrite(device, content);
    }
    QSaveFile file(path);
    return openAndWrite(file, content) && file.commit();
}

} // namespace crux
