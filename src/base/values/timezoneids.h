#pragma once

// Qt finds a time zone by opening the file that its id names below the system's zone folder, and
// an id from outside bytes may name any file there or beyond it, a device or a FIFO too. So a
// serialised time names its zone only by an id of the zone database's own form, whose file is a
// regular one, or by the id of a fixed offset from UTC, which names no file at all.
//
//     isKnownTimeZone("Europe/Berlin")   // true where the system has that zone
//     isKnownTimeZone("UTC+05:30")       // true anywhere
//     isKnownTimeZone("../../dev/ptmx")  // false

#include <QByteArray>

namespace crux {

/// The longest zone id that is looked for: far more than any name of the zone database.
constexpr int kMaxTimeZoneIdLength = 255;

/// Whether a QTimeZone may be made of `id`: the id that Qt gives a zone of a fixed offset from
/// UTC ("UTC", "UTC+01", "UTC-05:30"), or a name that `zoneFileIn` finds in the first of the
/// system's zone folders that has it, as Qt looks there. Backward links such as "US/Eastern" and
/// the "Etc/" zones count, though Qt does not list them as available.
///
/// Nothing is opened: the files are only looked at. Needs nothing of Qt's. Thread-safe.
bool isKnownTimeZone(const QByteArray& id);

/// What `folder` (without a trailing "/") holds under the name `id`, looked at without opening it.
enum class ZoneFile {
    Regular, ///< a regular file, or a link that leads to one
    Other,   ///< anything else: a folder, a device, a FIFO, a link that leads to one of them
    Missing, ///< nothing, or `id` is not of the form of a zone's name
};

/// Of an id of the zone database's name form, what `folder` holds under it: components of
/// letters, digits and "._+-", separated by single "/", none of them "." or "..", the whole not
/// absolute and at most kMaxTimeZoneIdLength long. Any other id is Missing. Thread-safe.
ZoneFile zoneFileIn(const QByteArray& folder, const QByteArray& id);

} // namespace crux
