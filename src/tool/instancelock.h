#pragma once

#include "base/files/filedescriptor.h"

#include <QString>

namespace crux::tool {

/// Locks the file "<key>.lock" in the temporary directory, which all users share, until the
/// descriptor is closed. The file itself stays.
///
/// Never waits. The descriptor is invalid when another process has the lock, when the file cannot
/// be opened, or when a link or anything but a regular file has its name.
FileDescriptor acquireInstanceLock(const QString& key);

} // namespace crux::tool
