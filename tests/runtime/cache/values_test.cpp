#include "fixture.h"

#include "runtime/cache/cache_p.h"
#include "runtime/cache/format.h"
#include "support/valuekinds.h"

#include <QBitmap>
#include <QCursor>
#include <QEasingCurve>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

namespace crux::cache {
namespace {

// The form that the cache stores; Qt writes a font's families only from 5.13 on.
constexpr auto kForm = QDataStream::Qt_5_12;

class CacheValues : public CacheTest
{
protected:
    // Changes the last byte of the record of `key`, which then fails its checksum.
    static void damageRecordOf(const QString& key)
    {
        QFile keys(keysPath());
        ASSERT_TRUE(keys.open(QIODevice::ReadOnly));
        const KeyEntry entry = decodeIndex(keys).value_or(Index()).value(key);
        ASSERT_GT(entry.size, 0);
        QFile values(valuesPath());
        ASSERT_TRUE(values.open(QIODevice::ReadWrite)
                    && values.seek(entry.offset + entry.size - 1));
        values.write("#");
    }
};

QPixmap pixmapOf(int size, QColor color)
{
    return test::pixmapOf(size, size, color);
}

// Each process of its own, with Qt and the library loaded elsewhere: what holds only in the
// process that wrote a value, such as the address of a curve's function, is not carried over. The
// writer saves at exit, once its application has gone.
TEST_F(CacheValues, EveryKindOfValueComesBackInTheNextProcess)
{
    const QGuiApplication app(test::argc, test::argv);
    test::registerHostType();
    const std::vector<test::ValueKind> kinds = test::valueKinds();
    if (test::currentStep() == "write") {
        for (const test::ValueKind& kind : kinds)
            set(kind.name, kind.make());
        return;
    }
    ASSERT_TRUE(test::runStep("write"));
    for (const test::ValueKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QVariant value = kind.make();
        const QVariant read = get(kind.name);
        EXPECT_EQ(read.userType(), value.userType());
        EXPECT_EQ(test::comparable(read, kForm), test::comparable(value, kForm));
    }
    EXPECT_EQ(get("hostType").value<test::HostPoint>().y, 4);
    EXPECT_EQ(get("curve").toEasingCurve(), QEasingCurve(QEasingCurve::InOutQuad));
}

// What only a process with a GUI can make, made anew in each process that compares them.
QVariantMap valuesThatNeedAGui()
{
    QIcon icon;
    icon.addPixmap(pixmapOf(16, Qt::darkGreen));
    return {
        {"pixmap", pixmapOf(24, Qt::cyan)},
        {"bitmap", QBitmap(pixmapOf(9, Qt::white))},
        {"icon", icon},
        {"cursor", QCursor(pixmapOf(16, Qt::black), 2, 3)},
        {"listed", QVariantList{7, pixmapOf(8, Qt::red)}},
    };
}

// A process without a GUI misses these values, and leaves them stored, whole, for one with a
// GUI: when it only adds a value, and when it rewrites the files from memory after damage.
TEST_F(CacheValues, ValuesThatNeedAGuiStayStoredThroughAProcessWithoutOne)
{
    for (const bool rewrites : {false, true}) {
        SCOPED_TRACE(rewrites ? "rewritten" : "added to");
        clearEngines();
        QFile::remove(keysPath());
        QFile::remove(valuesPath());
        EXPECT_TRUE(test::runForked([] {
            const QGuiApplication app(test::argc, test::argv);
            const QVariantMap values = valuesThatNeedAGui();
            for (auto value = values.begin(); value != values.end(); ++value)
                set(value.key(), *value);
            set("unread", 1);
            set("damaged", "intact");
            flush();
        }));
        if (rewrites)
            damageRecordOf("damaged");

        for (const char* key : {"pixmap", "bitmap", "icon", "cursor", "listed"})
            EXPECT_EQ(get(key), "def") << key;
        EXPECT_EQ(get("damaged"), rewrites ? QVariant("def") : QVariant("intact"));
        set("new", 2);
        flush();

        EXPECT_TRUE(test::runForked([&] {
            const QGuiApplication app(test::argc, test::argv);
            clearEngines();
            const QVariantMap values = valuesThatNeedAGui();
            for (auto value = values.begin(); value != values.end(); ++value)
                EXPECT_EQ(test::comparable(get(value.key())), test::comparable(*value))
                    << value.key();
            EXPECT_EQ(get("new"), 2);
            EXPECT_EQ(get("unread"), rewrites ? QVariant("def") : QVariant(1));
        }));
    }

    // This process reads them too, once it has a GUI.
    const QGuiApplication app(test::argc, test::argv);
    const QVariantMap values = valuesThatNeedAGui();
    for (auto value = values.begin(); value != values.end(); ++value)
        EXPECT_EQ(test::comparable(get(value.key())), test::comparable(*value)) << value.key();
}

// Written without the library: four PNG files of 20,000 by 20,000 pixels, which deflate shrinks
// a thousandfold, in one record, and a number in another; both with honest checksums.
constexpr char kImageRecordsWriter[] = R"(
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
row, packer = bytes(1 + 20000 // 4), zlib.compressobj(9)
pixels = b"".join(packer.compress(row) for _ in range(20000)) + packer.flush()
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 20000, 20000, 2, 0, 0, 0, 0))
       + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))
records = {"bomb": struct.pack(">IBI", 9, 0, 4) + b"".join(struct.pack(">IBi", 70, 0, 1) + png for _ in range(4)),
           "number": struct.pack(">IBi", 2, 0, 7)}
keys, values = struct.pack(">I", len(records)), b""
for name, record in records.items():
    key = name.encode("utf-16-be")
    crc = ~zlib.crc32(record) & 0xFFFFFFFF
    keys += struct.pack(">I", len(key)) + key + struct.pack(">qqI", len(values), len(record), crc)
    values += record
open(sys.argv[1], "wb").write(keys)
open(sys.argv[2], "wb").write(values)
)";

TEST_F(CacheValues, ARecordOfImagesOverTheirBudgetIsAMiss)
{
    get("none"); // makes the files
    clearEngines();
    const test::ProcessResult written =
        test::run("python3", {"-c", kImageRecordsWriter, keysPath(), valuesPath()});
    ASSERT_EQ(written.exitCode, 0) << written.err.constData();
    ASSERT_LT(QFileInfo(valuesPath()).size(), 400'000);

    EXPECT_EQ(get("bomb"), "def");
    EXPECT_EQ(get("number"), 7);
}

} // namespace
} // namespace crux::cache
