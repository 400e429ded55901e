#include "runtime/cache/format.h"

#include "base/boundedvariant.h"

#include <QDataStream>
#include <QtEndian>

#include <cryptopp/crc.h>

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

} // namespace

qint32 checksum(const QByteArray& record)
{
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

std::optional<QVariant> decodeRecord(const QByteArray& record)
{
    return readBoundedVariant(record, QDataStream::Qt_5_12);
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
    return stream.isGood() ? std::optional(index) : std::nullopt;
}

} // namespace crux::cache
