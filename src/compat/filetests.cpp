/*
 * Answers questions about paths by asking a fresh QFileInfo on each call.
 */
#include <crux/compat/filetests.h>

#include <QFileInfo>

namespace {

QFileInfo infoOf(const WCHAR* path)
{
    // The path is read up to its NUL.
    return QFileInfo(QStringView(path).toString());
}

} // namespace

BOOL _XIsPathExist(const WCHAR* path)
{
    return infoOf(path).exists();
}

BOOL _XIsDirExist(const WCHAR* path)
{
    return _XIsPathExist(path);
}

BOOL _XIsFileExistA(const char* path)
{
    // The bytes are taken in the encoding of the locale.
    return QFileInfo(QString::fromLocal8Bit(path)).exists();
}

BOOL _XIsFileExist(const WCHAR* path)
{
    const QFileInfo info = infoOf(path);
    // Links are followed, so one whose target is gone does not exist.
    return info.exists() && !info.isDir();
}

// A path that does not exist has no permissions and counts as read-only.
BOOL _XIsReadOnly(const WCHAR* path)
{
    // WriteUser is the caller's own right, so the superuser finds no existing file read-only.
    return !(infoOf(path).permissions()
             & (QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
}

BOOL _XIsWritableDir(const WCHAR* path)
{
    return infoOf(path).isWritable();
}

BOOL _XIsReadableDir(const WCHAR* path)
{
    return infoOf(path).isReadable();
}
