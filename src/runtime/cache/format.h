#pragma once

// The bytes of a cache's two files. Both are in QDataStream's form of Qt 5.12, without a header.
//
//     ID.values   records, each one QVariant, and nothing between them
//     ID.keys     a count, then for each key: QString key, qint64 offset, qint64 size, qint32 crc

#include "base/values/boundedvariant.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>

class QIODevice;

namespace crux::cache {

/// Where a key's record lies in the values file. Read from a file, it may hold anything.
struct KeyEntry {
    qint64 offset = 0;
    qint64 size = 0;
    qint32 crc = 0;
};

using Index = QHash<QString, KeyEntry>;

/// Where an entry that was read as damaged points: nowhere, so that a lookup of it finds damage.
constexpr KeyEntry kDamagedEntry{-1, 0, 0};

/// The CRC-32 register after `record`, without the usual final inversion.
qint32 checksum(const QByteArray& record);

QByteArray encodeRecord(const QVariant& value);

/// The value that `record` holds, read as an outside value (base/boundedvariant.h): invalid
/// unless the record holds a whole value of a type that this process knows. A record that fails
/// the check, or holds a pixmap, icon or cursor that only a process with a GUI can read, is a miss
/// for its key; it is no damage to the files, whose checksums say what was written.
VariantReading decodeRecord(const QByteArray& record);

QByteArray encodeIndex(const Index& index);

/// Nothing when the bytes are torn or corrupt. Of two entries for a key, the later one counts.
/// Entries whose records overlap are damaged, each of them: a writer gives every key a record of
/// its own, and many keys that name one large record would have it read and kept many times.
std::optional<Index> decodeIndex(QIODevice& device);

} // namespace crux::cache
