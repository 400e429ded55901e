#pragma once

// Qt reads a serialised QVariant by recursion, one level of its stack for each list or map that
// lies inside another, so bytes from outside could nest deep enough to overflow it. Every value
// read from outside bytes goes through readBoundedVariant, which first walks those same bytes
// with a loop of its own:
//
//     const std::optional<QVariant> value = readBoundedVariant(bytes, QDataStream::Qt_5_12);
//     if (!value)
//         ...; // refused: treat it as damaged

#include <QByteArray>
#include <QDataStream>
#include <QVariant>

#include <optional>

namespace crux {

/// The QVariant at the start of `bytes`, read by Qt in the stream form of `version` (Qt 4.0 or
/// later), or an invalid one when they hold no whole value that this process can read.
///
/// Nothing, and Qt reads none of it, when the value nests lists and maps more than
/// kMaxNestingDepth levels deep, claims more elements than its bytes could hold, or holds what
/// the check does not follow: a type of the host's own, one with counts or values inside that Qt
/// trusts, an image in any form but Qt's own, or a time that Qt could not write again.
std::optional<QVariant> readBoundedVariant(const QByteArray& bytes, QDataStream::Version version);

} // namespace crux
