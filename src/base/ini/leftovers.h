#pragma once

// What a writer killed in the middle of a save leaves beside a settings file: Qt's copy of the new
// file under a name of its own, "<name>.XXXXXX" with six random letters, and a lock file that it
// made and died before it could fill. Under Qt's lock no other process writes the file, so a copy
// found then is left over; an empty lock file that stays empty longer than any writer needs to
// fill it is stale, and Qt would wait half a minute before it takes it.

#include <QString>

class QFileDevice;

namespace crux::ini {

/// Removes the copies that killed saves left beside `path`, but not `saving`'s own. Call it under
/// Qt's lock of the file, from a write function.
void removeLeftoverCopies(const QString& path, const QFileDevice& saving);

/// Removes the lock file of `path` when it has stayed empty for a second. Waits two seconds at
/// most for one that a writer has just made. Call it before Qt syncs the settings.
void removeStaleLock(const QString& path);

} // namespace crux::ini
