#pragma once

// The one way to open a named file. Only a regular file is opened, and never with a wait: a FIFO
// would block its reader until a writer comes, a device need never end, and a folder has no
// bytes. Whatever else stands at a path reads as a missing file. Links are followed, since an
// installation's files and a user's may be links; it is the target that must be a regular file.

#include "base/files/filedescriptor.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace crux {

/// Opens the regular file at `encodedPath` with the flags of `open(2)`: `O_RDONLY`, `O_WRONLY` or
/// `O_RDWR`, and any of `O_CREAT`, `O_EXCL`, `O_TRUNC` and `O_APPEND`. The descriptor is closed on
/// exec and blocks as usual once open. It is invalid when the path holds anything but a regular
/// file, and then nothing there was opened, created or cut.
FileDescriptor openRegularFile(const QByteArray& encodedPath, int flags, mode_t mode = 0666);

/// Whether nothing stands at `path`: it, or a folder on the way, is missing. A link that leads
/// nowhere counts as nothing.
bool isAbsent(const QString& path);

/// Whether something other than a regular file stands at `path`, following links. False when
/// nothing does.
bool holdsNonRegularFile(const QString& path);

} // namespace crux
