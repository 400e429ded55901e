#include "base/wholefile.h"

#include "base/regularfile.h"

#include <QFile>
#include <QSaveFile>

#include <fcntl.h>

namespace crux {

std::optional<QByteArray> readWholeFile(const QString& path)
{
    const FileDescriptor descriptor = openRegularFile(QFile::encodeName(path), O_RDONLY);
    QFile file;
    if (!descriptor || !file.open(descriptor.get(), QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        return std::nullopt;
    return content;
}

// A device or a pipe at the path is left alone: renaming a new file over it would destroy it, and
// writing into it would not save anything.
bool replaceFile(const QString& path, const QByteArray& content)
{
    if (path.isEmpty() || holdsNonRegularFile(path))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && writeWhole(file, content) && file.commit();
}

bool writeWhole(QFileDevice& file, const QByteArray& content)
{
    return file.write(content) == content.size() && file.flush();
}

} // namespace crux
