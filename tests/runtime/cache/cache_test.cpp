#include "fixture.h"

#include <crux/runtime/dirs.h>

#include "runtime/cache/cache_p.h"
#include "runtime/cache/format.h"

#include <QColor>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFont>

#include <csignal>

namespace crux::cache {
namespace {

using Cache = CacheTest;

// Counts the flush events that the event loop delivers.
class FlushCounter : public QObject
{
public:
    FlushCounter() { QCoreApplication::instance()->installEventFilter(this); }

    int deliver()
    {
        m_count = 0;
        QCoreApplication::processEvents();
        return m_count;
    }

private:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == QEvent::UpdateRequest;
        return false;
    }

    int m_count = 0;
};

TEST_F(Cache, SourcesWithOneIdShareTheirValues)
{
    Source first(1), twin(1), other(2);
    EXPECT_TRUE(setValue(&first, "key", "old"));
    EXPECT_TRUE(setValue(&first, "key", "new"));
    EXPECT_EQ(value(&twin, "key", "def"), "new");
    EXPECT_EQ(value(&twin, "KEY", "def"), "def");
    EXPECT_EQ(value(&other, "key", "def"), "def");
    EXPECT_EQ(QDir(dirs::cache()).entryList(QDir::Files),
              QStringList({"1.keys", "1.values", "2.keys", "2.values"}));
}

TEST_F(Cache, ValuesComeBackFromTheFiles)
{
    const QVariantMap values{
        {"", 1.5},
        {"invalid", QVariant()},
        {"größe 😀", QStringList{"a", ""}},
        {"nested", QVariantMap{{"date", QDate(2020, 2, 29)}, {"colour", QColor(1, 2, 3)}}},
        {"large", QByteArray(100'000, 'x')},
    };
    setInAnotherProcess(values);
    for (const QString& key : values.keys())
        EXPECT_EQ(get(key), values[key]) << key;
}

TEST_F(Cache, TheFilesHaveTheFormatThatOtherProcessesRead)
{
    EXPECT_EQ(static_cast<quint32>(checksum("abc")), 0xCADBBE3D);

    // Later versions of the stream give a font more fields.
    const QVariant font = QFont("Serif", 12);
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream.setVersion(18);
    stream << font;
    EXPECT_EQ(encodeRecord(font), record);

    // The index lists its entries last to first, as Qt streams a hash.
    const Index index{{"a", {1, 2, 3}}, {"b", {4, 5, 6}}, {"c", {7, 8, 9}}};
    QByteArray keys;
    QDataStream keysStream(&keys, QIODevice::WriteOnly);
    keysStream << quint32{3};
    std::vector<Index::const_iterator> entries;
    for (auto entry = index.cbegin(); entry != index.cend(); ++entry)
        entries.insert(entries.begin(), entry);
    for (const auto& entry : entries)
        keysStream << entry.key() << entry->offset << entry->size << entry->crc;
    EXPECT_EQ(encodeIndex(index), keys);

    // Each write appends a record of the latest value, and the index names the last.
    set("k", 1);
    set("k", 258);
    flush();
    EXPECT_EQ(test::readFile(valuesPath()),
              QByteArray::fromHex("00000002 00 00000102").repeated(2));
    EXPECT_EQ(test::readFile(keysPath()),
              QByteArray::fromHex("00000001 00000002 006b 0000000000000009 0000000000000009"
                                  "a32b1a37"));
}

TEST_F(Cache, EveryTenthWritePostsOneFlush)
{
    const QCoreApplication application(test::argc, test::argv);
    FlushCounter flushes;
    const auto write = [](int times, const char* value) {
        while (times-- > 0)
            set("key", value);
    };

    write(9, "a");
    EXPECT_EQ(flushes.deliver(), 0);
    write(2, "b");
    EXPECT_EQ(test::readFile(keysPath()) + test::readFile(valuesPath()), "");
    EXPECT_EQ(flushes.deliver(), 1);

    write(9, "c");
    EXPECT_EQ(flushes.deliver(), 0);
    EXPECT_EQ(stored(), QVariantMap({{"key", "b"}}));
    write(1, "d");
    EXPECT_EQ(flushes.deliver(), 1);
    EXPECT_EQ(stored(), QVariantMap({{"key", "d"}}));

    // After a flush that failed, the very next write posts another.
    write(10, "e");
    limitFileSize(0, SIG_IGN);
    const int failedFlushes = flushes.deliver();
    limitFileSize(-1, SIG_DFL);
    EXPECT_EQ(failedFlushes, 1);
    write(1, "f");
    EXPECT_EQ(flushes.deliver(), 1);
    EXPECT_EQ(stored(), QVariantMap({{"key", "f"}}));
}

TEST_F(Cache, InaccessibleFilesAreTriedAgainOnEveryCall)
{
    Source source(kSourceId);
    for (const QString& path : {keysPath(), valuesPath()}) {
        SCOPED_TRACE(path);
        QFile::remove(path);
        QDir().mkpath(path);
        EXPECT_FALSE(setValue(&source, "key", "refused"));
        EXPECT_EQ(get("key"), "def");

        QDir().rmdir(path);
        EXPECT_EQ(get("key"), "def");
        EXPECT_TRUE(QFile::exists(path));
        clearEngines();
    }
    EXPECT_FALSE(setValue(nullptr, "key", "refused"));
}

TEST_F(Cache, AFailedWriteKeepsTheQueue)
{
    // The semaphores are files of 32 bytes.
    constexpr int kLimit = 64;
    const QString tooLong(kLimit, 'x');
    const QVariantMap cases[] = {{{"values file is full", tooLong}}, {{tooLong, "keys"}}};
    for (const QVariantMap& values : cases) {
        clearEngines();
        QFile::remove(keysPath());
        QFile::remove(valuesPath());
        set(values.firstKey(), values.first());
        limitFileSize(kLimit, SIG_IGN);
        flush();
        limitFileSize(-1, SIG_DFL);
        EXPECT_EQ(std::max(QFile(keysPath()).size(), QFile(valuesPath()).size()), kLimit);

        flush();
        EXPECT_EQ(stored(), values);
    }
}

TEST_F(Cache, NeitherFileChangesWhenOneCannotBeOpened)
{
    set("first", 1);
    flush();
    set("second", 2);
    for (const QString& path : {keysPath(), valuesPath()}) {
        SCOPED_TRACE(path);
        QFile::rename(path, "aside");
        QDir().mkpath(path);
        flush();
        QDir().rmdir(path);
        QFile::rename("aside", path);
        EXPECT_EQ(stored(), QVariantMap({{"first", 1}}));
        EXPECT_EQ(test::readFile(valuesPath()), encodeRecord(1));
    }
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"first", 1}, {"second", 2}}));
}

} // namespace
} // namespace crux::cache
