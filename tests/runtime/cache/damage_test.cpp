#include "fixture.h"

#include "base/bounds.h"
#include "runtime/cache/cache_p.h"
#include "runtime/cache/format.h"

#include <QFile>

#include <limits>

#include <sys/resource.h>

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
    const KeyEntry read{0, record.size(), checksum(record)};
    const KeyEntry unread{record.size(), record.size(), read.crc};
    // Where the bad entries point, so that they overlap neither of the good ones.
    const qint64 bad = 2 * record.size();
    const KeyEntry cases[] = {
        {bad, read.size, read.crc + 1}, {bad + 1, read.size, read.crc},
        {-1, read.size, read.crc},      {bad, -1, checksum({})},
        {kMax, read.size, read.crc},    {bad + 1, kMax, read.crc},
        {-kMax, kMax, read.crc},        {bad, read.size + (qint64{1} << 32), read.crc},
    };
    for (const KeyEntry& entry : cases) {
        SCOPED_TRACE(QString("%1 bytes at %2").arg(entry.size).arg(entry.offset));
        const QByteArray keys = encodeIndex({{"bad", entry}, {"read", read}, {"unread", unread}});
        startWith(keys, record.repeated(3));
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

// A writer gives each key a record of its own. Of entries that share bytes, none can be trusted.
TEST_F(CacheDamage, EntriesThatShareBytesAreDamagedAndTheirNeighboursAreNot)
{
    const QByteArray record = encodeRecord("good");
    const qint64 size = record.size();
    const qint32 crc = checksum(record);
    startWith(encodeIndex({{"first", {0, size, crc}},
                           {"adjacent", {size, size, crc}},
                           {"twin", {2 * size, size, crc}},
                           {"twin too", {2 * size, size, crc}},
                           {"outer", {3 * size, 2 * size, checksum(record.repeated(2))}},
                           {"inner", {4 * size, size, crc}},
                           {"last", {5 * size, size, crc}}}),
              record.repeated(6));
    for (const char* key : {"twin", "twin too", "outer", "inner"})
        EXPECT_EQ(get(key), "def") << key;
    for (const char* key : {"first", "adjacent", "last"})
        EXPECT_EQ(get(key), "good") << key;
}

// Such an entry would share bytes with what is appended after it.
TEST_F(CacheDamage, AValueAppendedAfterAnEntryThatReachesPastTheEndIsReadBack)
{
    const QByteArray record = encodeRecord("kept");
    const KeyEntry kept{0, record.size(), checksum(record)};
    startWith(encodeIndex({{"kept", kept}, {"beyond", {record.size(), 1000, kept.crc}}}), record);
    set("new", 1);
    flush();
    clearEngines();
    EXPECT_EQ(get("new"), 1);
    EXPECT_EQ(get("kept"), "kept");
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

// A refused value is a miss for its own key: the files keep every record as it was.
TEST_F(CacheDamage, AValueNestedBeyondTheBoundIsAMissForItsKeyAlone)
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

    const QByteArray values = test::readFile(valuesPath());
    set("new", 1);
    flush();
    QFile keys(keysPath());
    ASSERT_TRUE(keys.open(QIODevice::ReadOnly));
    QStringList stored = decodeIndex(keys).value_or(Index()).keys();
    QStringList expected{deepest, tooDeep, "40000", "new"};
    stored.sort();
    expected.sort();
    EXPECT_EQ(stored, expected);
    EXPECT_TRUE(test::readFile(valuesPath()).startsWith(values));
}

// Written without the library: a sparse record of zeros, which `count` keys name, and after it a
// small one of its own.
constexpr char kLargeRecordWriter[] = R"(
import struct, sys, zlib
keys_path, values_path, size, count = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
def entry(key, offset, record_size, crc):
    name = key.encode("utf-16-be")
    return struct.pack(">I", len(name)) + name + struct.pack(">qqI", offset, record_size, ~crc & 0xFFFFFFFF)
header = struct.pack(">IBI", 12, 0, size - 9)
crc, zeros, left = zlib.crc32(header), memoryview(bytes(1 << 20)), size - 9
while left:
    step = min(left, len(zeros))
    crc, left = zlib.crc32(zeros[:step], crc), left - step
small = struct.pack(">IBi", 2, 0, 7)
entries = [entry("large%d" % n, 0, size, crc) for n in range(count)]
entries.append(entry("small", size, len(small), zlib.crc32(small)))
with open(values_path, "wb") as values:
    values.write(header)
    values.seek(size)
    values.write(small)
open(keys_path, "wb").write(struct.pack(">I", len(entries)) + b"".join(entries))
)";

#if defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST_F(CacheDamage, NoRecordEndsTheProcessForWantOfMemory)
{
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows";
    constexpr rlim_t kAddressSpace = rlim_t{1} << 30;
    const struct {
        qint64 size;
        int keys;
    } cases[] = {
        {300 << 20, 4},      // one large record that several keys name
        {(1 << 30) - 64, 1}, // one record that the address space has no room for
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(QString("%1 keys of %2 bytes").arg(each.keys).arg(each.size));
        startWith({}, {});
        const test::ProcessResult written =
            test::run("python3", {"-c", kLargeRecordWriter, keysPath(), valuesPath(),
                                  QString::number(each.size), QString::number(each.keys)});
        ASSERT_EQ(written.exitCode, 0) << written.err.constData();

        Child reader([&] {
            const rlimit limit{kAddressSpace, kAddressSpace};
            ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
            for (int key = 0; key < each.keys; ++key)
                EXPECT_EQ(get(QString("large%1").arg(key)), "def") << key;
            EXPECT_EQ(get("small"), 7);
        });
        EXPECT_TRUE(reader.succeeds());
    }
}

// Written without the library: a sparse record of a list of `count` byte arrays of zeros, each of
// `size` bytes, and after it a small one of its own.
constexpr char kListRecordWriter[] = R"(
import struct, sys, zlib
keys_path, values_path, count, size = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
def entry(key, offset, record_size, crc):
    name = key.encode("utf-16-be")
    return struct.pack(">I", len(name)) + name + struct.pack(">qqI", offset, record_size, ~crc & 0xFFFFFFFF)
head, zeros = struct.pack(">IBI", 12, 0, size), bytes(size)
crc = zlib.crc32(struct.pack(">IBI", 9, 0, count))
for _ in range(count):
    crc = zlib.crc32(zeros, zlib.crc32(head, crc))
length = 9 + count * (len(head) + size)
small = struct.pack(">IBi", 2, 0, 7)
with open(values_path, "wb") as values:
    values.write(struct.pack(">IBI", 9, 0, count))
    for n in range(count):
        values.seek(9 + n * (len(head) + size))
        values.write(head)
    values.seek(length)
    values.write(small)
keys = [entry("list", 0, length, crc), entry("small", length, len(small), zlib.crc32(small))]
open(keys_path, "wb").write(struct.pack(">I", len(keys)) + b"".join(keys))
)";

// The address space that this process takes now, as the kernel counts it against the limit.
rlim_t addressSpaceInUse()
{
    for (const QByteArray& line : test::readFile("/proc/self/status").split('\n')) {
        if (line.startsWith("VmSize:")) // in kB
            return rlim_t{line.mid(7).trimmed().split(' ').value(0).toULongLong()} << 10;
    }
    return 0;
}

// The check holds one piece of a value at a time, and Qt's reader then the whole of it.
TEST_F(CacheDamage, ARecordWhoseWholeValueTheMemoryCannotHoldIsAMiss)
{
    if (kSanitized)
        GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows";
    constexpr int kPieces = 32;
    constexpr qint64 kPieceSize = 8 << 20;
    constexpr rlim_t kRecordSize = rlim_t{kPieces} * kPieceSize;
    startWith({}, {});
    const test::ProcessResult written =
        test::run("python3", {"-c", kListRecordWriter, keysPath(), valuesPath(),
                              QString::number(kPieces), QString::number(kPieceSize)});
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();

    Child reader([&] {
        // Room for the record and half of its value again, but not for the whole value.
        const rlim_t room = addressSpaceInUse() + kRecordSize + kRecordSize / 2;
        const rlimit limit{room, room};
        ASSERT_EQ(::setrlimit(RLIMIT_AS, &limit), 0);
        EXPECT_EQ(get("list"), "def");
        EXPECT_EQ(get("small"), 7);
    });
    EXPECT_TRUE(reader.succeeds());
}

} // namespace
} // namespace crux::cache
