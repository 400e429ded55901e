#pragma once

// Qt reads a serialised QVariant by recursion, one level of its stack for each list or map that
// lies inside another, and it trusts what the bytes claim: how many elements follow, how large an
// image is, which file holds a time's zone. Every value read from outside bytes goes through
// readBoundedVariant, which first walks those same bytes with a loop of its own and looks over
// each form that Qt would trust:
//
//     const std::optional<QVariant> value = readBoundedVariant(bytes, QDataStream::Qt_5_12);
//     if (!value)
//         ...; // refused: treat it as damaged
//
// A store that outlives the process, and that other processes share, asks why a value was refused:
// a pixmap is damage nowhere, but unreadable in a process without a GUI.

#include <QByteArray>
#include <QDataStream>
#include <QVariant>

#include <optional>

namespace crux {

/// The QVariant at the start of `bytes`, read by Qt in the stream form of `version` (Qt 4.0 or
/// later), or an invalid one when they hold no whole value that this process can read.
///
/// Every type that Qt Core, Gui and Widgets write is followed, inside lists, maps and text formats
/// too, and so is a type of the host's own that is registered in this process with stream
/// operators: the host's operator reads it, and sees only the bytes of this value, but what it
/// reads inside, the check cannot look over.
///
/// Nothing, and Qt reads none of it, when the value is damaged or over its budget:
/// - it nests lists and maps more than kMaxNestingDepth levels deep (base/bounds.h), or claims
///   more elements than its bytes could hold, for which Qt would reserve room at once;
/// - an image is not a whole PNG file, or would decode to more than base/imagebudget.h allows;
/// - a time names a zone by anything but a zone's name whose file is a regular one, or is of a
///   kind that Qt does not know (base/timezoneids.h);
/// - a custom easing curve carries the address of its function, which only the process that wrote
///   it has; a curve of one of Qt's own types is read with this process's function for its type;
/// - an image inside a pen, brush, icon or cursor does not decode, or ends elsewhere than its
///   file does, so that Qt would read what follows it from other bytes;
/// - an icon names an engine other than Qt's own two, or a file that Qt would then load; a region
///   is other than the list of at most 8192 rectangles that Qt writes;
/// - it holds a pixmap, bitmap, icon or cursor, and this is not the thread of a QGuiApplication,
///   where alone Qt can make one;
/// - it holds a type that Qt never writes: one that has no stream form, or is unknown here;
/// - Qt, or the check, runs out of memory while reading it.
///
/// One refusal costs this value alone. Any thread may call it.
std::optional<QVariant> readBoundedVariant(const QByteArray& bytes, QDataStream::Version version);

/// What readBoundedVariantWithOutcome made of a value.
struct VariantReading {
    enum class Outcome {
        Read,            ///< `value` is what readBoundedVariant gives, invalid ones too
        NotReadableHere, ///< refused only because it holds a pixmap, bitmap, icon or cursor, whose
                         ///< form passed, and this is not the thread of a QGuiApplication
        Damaged,         ///< refused for any other reason listed at readBoundedVariant
    };

    Outcome outcome = Outcome::Damaged;
    QVariant value; ///< invalid unless the outcome is Read
};

/// Reads as readBoundedVariant does, and says why it refused. A value that is not readable here
/// is damage nowhere: a process with a GUI may read the same bytes. The check stops at the first
/// such part, so what follows it is looked over only where it can be read; Qt reads none of it.
/// Any thread may call it.
VariantReading readBoundedVariantWithOutcome(const QByteArray& bytes, QDataStream::Version version);

} // namespace crux
