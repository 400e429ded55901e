#include "fixture.h"

#include "base/boundeddom.h"
#include "runtime/cache/cache_p.h"
#include "runtime/cache/format.h"

#include <QFile>

#include <limits>

namespace crux::cache {
namespace {

class CacheDamage : public CacheTest
{
protected:
    static void startWith(const QByteArray& keys, const QByteArray& values)
    {
        clearEngines();
        test::writeFile(keysPath(), keys);
        test::writeFile(valuesPath(), values);
    }
};

TEST_F(CacheDamage, ABadEntryIsAMissAndTheNextFlushRewritesTheFilesFromMemory)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const QByteArray record = encodeRecord("good");
    const KeyEntry good{0, record.size(), checksum(record)};
    const KeyEntry cases[] = {
        {0, good.size, good.crc + 1}, {1, good.size, good.crc},
        {-1, good.size, good.crc},    {0, -1, checksum({})},
        {kMax, good.size, good.crc},  {1, kMax, good.crc},
        {-kMax, kMax, good.crc},      {0, good.size + (qint64{1} << 32), good.crc},
    };
    for (const KeyEntry& bad : cases) {
        SCOPED_TRACE(QString("%1 bytes at %2").arg(bad.size).arg(bad.offset));
        const QByteArray keys = encodeIndex({{"bad", bad}, {"read", good}, {"unread", good}});
        startWith(keys, record);
        EXPECT_EQ(get("bad"), "def");
        EXPECT_EQ(get("read"), "good");
        flush();
        EXPECT_EQ(test::readFile(keysPath()), keys) << "nothing was queued";

        set("new", 1);
        flush();
        EXPECT_EQ(stored(), QVariantMap({{"read", "good"}, {"new", 1}}));
        EXPECT_EQ(QFile(valuesPath()).size(), record.size() + 2 * encodeRecord(1).size());
    }
}

TEST_F(CacheDamage, ACorruptKeysFileIsReplacedByTheNextFlush)
{
    const QByteArray record = encodeRecord("old");
    const QByteArray intact = encodeIndex({{"key", {0, record.size(), checksum(record)}}});
    QByteArrayList cases{
        QByteArray::fromHex("ffffffff") + intact.mid(4),          // a count that lies
        QByteArray::fromHex("00000001 7ffffffe") + intact.mid(8), // a key's length that does
        QByteArray::fromHex("00000001 00000005") + intact.mid(8), // half a character
    };
    for (int length = 1; length < intact.size(); ++length)
        cases << intact.left(length);

    for (const QByteArray& keys : cases) {
        SCOPED_TRACE(keys.toHex().constData());
        startWith(keys, record);
        EXPECT_EQ(get("key"), "def");
        EXPECT_EQ(test::readFile(keysPath()), keys) << "a reader does not write";
        set("new", 1);
        flush();
        EXPECT_EQ(stored(), QVariantMap({{"new", 1}}));
        EXPECT_FALSE(test::readFile(valuesPath()).contains(record));
    }
}

TEST_F(CacheDamage, AnEmptiedKeysFileGetsTheIndexBack)
{
    setInAnotherProcess({{"unread", 1}});
    set("new", 2);
    QFile::resize(keysPath(), 0);
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"unread", 1}, {"new", 2}}));
}

TEST_F(CacheDamage, RecordsCutOffOrOverwrittenUnderAReaderAreMisses)
{
    const QByteArray pages(20'000, 'x');
    setInAnotherProcess({{"a", pages}, {"b", pages}, {"c", pages}, {"d", pages}});
    EXPECT_EQ(get("a"), pages);

    QFile::resize(valuesPath(), 50'000);
    EXPECT_EQ(get("c"), "def");
    EXPECT_EQ(get("d"), "def");
    test::writeFile(valuesPath(), encodeRecord(QByteArray(pages.size(), 'y')).repeated(4));
    EXPECT_EQ(get("b"), "def");
    QFile::remove(valuesPath());
    EXPECT_EQ(get("b"), "def");
    EXPECT_EQ(get("a"), pages);

    set("new", 1);
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"a", pages}, {"new", 1}}));
}

TEST_F(CacheDamage, ARecordThatHoldsNoWholeValueIsInvalid)
{
    const QByteArray record = encodeRecord(QDate(2020, 2, 29)).chopped(1);
    startWith(encodeIndex({{"key", {0, record.size(), checksum(record)}}}), record);
    EXPECT_FALSE(get("key").isValid());
}

TEST_F(CacheDamage, OfTwoEntriesForAKeyTheLaterCounts)
{
    const auto entry = [](qint64 offset, const QByteArray& record) {
        return encodeIndex({{"key", {offset, record.size(), checksum(record)}}}).mid(4);
    };
    const QByteArray first = encodeRecord(1);
    const QByteArray second = encodeRecord(2);
    startWith(QByteArray::fromHex("00000002") + entry(0, first) + entry(first.size(), second),
              first + second);
    EXPECT_EQ(get("key"), 2);
}

// Written without the library: the records are lists inside lists, with honest checksums.
constexpr char kNestedRecordsWriter[] = R"(
import struct, sys, zlib
keys_path, values_path, depths = sys.argv[1], sys.argv[2], sys.argv[3:]
keys, values = struct.pack(">I", len(depths)), b""
for depth in depths:
    record = struct.pack(">IBI", 9, 0, 1) * int(depth) + struct.pack(">IBi", 2, 0, 7)
    key = depth.encode("utf-16-be")
    crc = ~zlib.crc32(record) & 0xFFFFFFFF
    keys += struct.pack(">I", len(key)) + key + struct.pack(">qqI", len(values), len(record), crc)
    values += record
open(keys_path, "wb").write(keys)
open(values_path, "wb").write(values)
)";

TEST_F(CacheDamage, AValueNestedBeyondTheBoundIsADamagedRecord)
{
    const QString deepest = QString::number(kMaxNestingDepth);
    const QString tooDeep = QString::number(kMaxNestingDepth + 1);
    startWith({}, {});
    const test::ProcessResult written =
        test::run("python3", {"-c", kNestedRecordsWriter, keysPath(), valuesPath(), deepest,
                              tooDeep, "40000"});
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();

    EXPECT_EQ(get("40000"), "def");
    EXPECT_EQ(get(tooDeep), "def");
    QVariant value = get(deepest);
    for (int level = 0; level < kMaxNestingDepth; ++level)
        value = value.toList().value(0);
    EXPECT_EQ(value, 7);

    set("new", 1);
    flush();
    EXPECT_EQ(stored().keys(), QStringList({deepest, "new"}));
}

} // namespace
} // namespace crux::cache
