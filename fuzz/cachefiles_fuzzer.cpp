// The input is a cache's keys file, then "|values|", then its values file.

#include "fuzzing.h"

#include <crux/runtime/cache.h>
#include <crux/runtime/dirs.h>

#include "runtime/cache/cache_p.h"
#include "runtime/cache/format.h"

#include <QBuffer>
#include <QFile>

namespace crux::fuzz {
namespace {

using namespace cache;

class Source : public KCacheSource
{
    bool isChanged() override { return false; }
    uint id() override { return 1; }
};

void plant(const char* name, const QByteArray& content)
{
    // A new file is much faster than a truncated one, which the file system writes out at once.
    const QString path = dirs::cache() + '/' + name;
    QFile::remove(path);
    test::writeFile(path, content);
}

Index indexIn(QByteArray keys)
{
    QBuffer buffer(&keys);
    buffer.open(QIODevice::ReadOnly);
    return decodeIndex(buffer).value_or(Index());
}

void checkEntry(Source& source, const QString& key, const KeyEntry& entry, const QByteArray& values)
{
    const auto fits = [&](qint64 number) { return number >= 0 && number <= values.size(); };
    const bool inside = !values.isEmpty() && fits(entry.offset) && fits(entry.size)
                        && fits(entry.offset + entry.size);
    const QByteArray record = inside ? values.mid(entry.offset, entry.size) : QByteArray();

    const QVariant def = true;
    if (!inside || checksum(record) != entry.crc) {
        require(value(&source, key, def).type() == def.type(), "a bad entry is a miss");
    } else if (record.startsWith(encodeRecord(QString()).left(4))) {
        // Only strings: with a forged checksum, other types would fuzz Qt's decoders and not ours.
        const VariantReading read = decodeRecord(record);
        require(value(&source, key, def)
                    == (read.outcome == VariantReading::Outcome::Read ? read.value : def),
                "a good entry is a hit");
    }
}

} // namespace

void fuzzOne(const QByteArray& input)
{
    const QByteArray separator = "|values|";
    const QByteArray keys = (input + separator).left((input + separator).indexOf(separator));
    const QByteArray values = input.mid(keys.size() + separator.size());
    plant("1.keys", keys);
    plant("1.values", values);

    Source source;
    const Index index = indexIn(keys);
    for (auto entry = index.cbegin(); entry != index.cend(); ++entry)
        checkEntry(source, entry.key(), *entry, values);

    require(setValue(&source, "new", "stored"), "the files are accessible");
    clearEngines();
    require(value(&source, "new", {}) == "stored", "a flush gets past any damage");
    clearEngines();
}

} // namespace crux::fuzz
