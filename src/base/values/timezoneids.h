#pragma once

// Qt finds a time zone by opening the file that its id names below the system's zone folder, and
// an id from outside bytes may name any file, a device or a FIFO too. So a serialised time names
// its zone only by an id that the system lists.

#include <QByteArray>

namespace crux {

/// Whether `id` is one of the zones that Qt lists as available, or the id that Qt gives a zone of
/// a fixed offset from UTC ("UTC+01", "UTC-05:30"): ids that name no file outside the system's
/// zone folder.
///
/// The list is taken from Qt on the first call and kept, never destroyed, so later calls need
/// nothing of Qt's, even while the process exits. Thread-safe.
bool isKnownTimeZone(const QByteArray& id);

} // namespace crux
