#include "runtime/cache/format.h"

#include "base/cryptopp.h"

#include <QDataStream>
#include <QtEndian>

#include <cryptopp/crc.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace crux::cache {
namespace {

class Stream : public QDataStream
{
public:
    template <typename... Arguments>
    explicit Stream(Arguments... arguments) : QDataStream(arguments...)
    {
        setVersion(Qt_5_12);
    }

    bool isGood() const { return status() == Ok; }
};

struct Extent {
    qint64 begin;
    qint64 end;
    Index::iterator entry;
};

// Those that lie before the file's start, or hold no bytes, are damaged or empty anyway.
std::vector<Extent> extentsOf(Index& index)
{
    std::vector<Extent> extents;
    for (auto entry = index.begin(); entry != index.end(); ++entry) {
        if (entry->offset < 0 || entry->size <= 0)
            continue;
        const qint64 room = std::numeric_limits<qint64>::max() - entry->offset;
        extents.push_back({entry->offset, entry->offset + std::min(entry->size, room), entry});
    }
    std::sort(extents.begin(), extents.end(),
              [](const Extent& one, const Extent& other) { return one.begin < other.begin; });
    return extents;
}

// In the order of their starts, an extent overlaps one before it when it starts before the
// furthest end so far, and one after it when the next starts before its own end.
void markOverlapsDamaged(Index& index)
{
    const std::vector<Extent> extents = extentsOf(index);
    std::vector<Index::iterator> damaged;
    qint64 furthestEnd = std::numeric_limits<qint64>::min();
    for (std::size_t at = 0; at < extents.size(); ++at) {
        const Extent& extent = extents[at];
        const bool overlapsNext = at + 1 < extents.size() && extents[at + 1].begin < extent.end;
        if (extent.begin < furthestEnd || overlapsNext)
            damaged.push_back(extent.entry);
        furthestEnd = std::max(furthestEnd, extent.end);
    }
    for (const Index::iterator& entry : damaged)
        *entry = kDamagedEntry;
}

} // namespace

qint32 checksum(const QByteArray& record)
{
    prepareCryptoPP();
    CryptoPP::byte digest[CryptoPP::CRC32::DIGESTSIZE];
    CryptoPP::CRC32 crc;
    crc.Update(reinterpret_cast<const CryptoPP::byte*>(record.constData()), record.size());
    crc.Final(digest);
    return ~qFromLittleEndian<qint32>(digest);
}

QByteArray encodeRecord(const QVariant& value)
{
    QByteArray record;
    Stream stream(&record, QIODevice::WriteOnly);
    stream << value;
    return record;
}

VariantReading decodeRecord(const QByteArray& record)
{
    return readBoundedVariantWithOutcome(record, QDataStream::Qt_5_12);
}

// Last entry first, as Qt 5.12 streams a hash. A reader sees no difference.
QByteArray encodeIndex(const Index& index)
{
    QByteArray bytes;
    Stream stream(&bytes, QIODevice::WriteOnly);
    stream << static_cast<quint32>(index.size());
    const QList<QString> keys = index.keys();
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        const KeyEntry entry = index.value(*key);
        stream << *key << entry.offset << entry.size << entry.crc;
    }
    return bytes;
}

// Nothing is reserved for the count, and Qt grows a string only as its bytes arrive.
std::optional<Index> decodeIndex(QIODevice& device)
{
    Stream stream(&device);
    quint32 count = 0;
    stream >> count;

    Index index;
    for (; count > 0 && stream.isGood(); --count) {
        QString key;
        KeyEntry entry;
        stream >> key >> entry.offset >> entry.size >> entry.crc;
        index.insert(key, entry);
    }
    if (!stream.isGood())
        return std::nullopt;
    markOverlapsDamaged(index);
    return index;
}

} // namespace crux::cache
