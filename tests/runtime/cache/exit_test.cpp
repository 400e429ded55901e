#include "fixture.h"

#include <crux/runtime/identity.h>

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>

#include <memory>
#include <thread>

namespace crux::cache {
namespace {

using CacheExit = CacheTest;

TEST_F(CacheExit, QueuedValuesReachTheFilesHoweverTheProcessEnds)
{
    // Enough to leave a flush event undelivered.
    static const auto write = [](const char* key) {
        for (int count = 0; count < 10; ++count)
            set(key, true);
    };
    const QMap<QString, void (*)()> endings{
        {"no application", [] { write("no application"); }},
        {"application gone",
         [] {
             const QCoreApplication application(test::argc, test::argv);
             write("application gone");
         }},
        {"application alive",
         [] {
             const QCoreApplication application(test::argc, test::argv);
             write("application alive");
             std::exit(EXIT_SUCCESS);
         }},
        {"cleared first",
         [] {
             const QCoreApplication application(test::argc, test::argv);
             write("cleared first");
             clear();
             QCoreApplication::processEvents();
         }},
        {"cleared last",
         [] {
             std::atexit(clear);
             const QCoreApplication application(test::argc, test::argv);
             write("cleared last");
         }},
        {"thread gone", [] { std::thread(write, "thread gone").join(); }},
        {"first use at exit", [] { std::atexit([] { write("first use at exit"); }); }},
        {"after the last flush",
         [] {
             std::atexit([] { write("after the last flush"); });
             const QCoreApplication application(test::argc, test::argv);
             write("early");
         }},
    };
    init("Tallowin", "Rudezo", "6.0", "writer");
    for (const QString& ending : endings.keys()) {
        EXPECT_TRUE(test::runForked(endings[ending])) << ending;
        EXPECT_TRUE(stored().contains(ending)) << ending;
    }
}

TEST_F(CacheExit, AnImageIsSavedAfterTheApplicationIsGone)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (const QString key : {"at exit", "cleared"}) {
        ASSERT_TRUE(test::runForked([&] {
            init("Tallowin", "Rudezo", "6.0", "writer");
            if (key == "cleared")
                std::atexit(clear);
            const QCoreApplication application(test::argc, test::argv);
            // Qt makes its image plug-in loader after this, and destroys it before the last flush.
            set("first", 1);
            set("flushed", image);
            flush();
            set(key, image);
        }));
    }

    EXPECT_EQ(get("at exit").value<QImage>(), image);
    EXPECT_EQ(get("cleared").value<QImage>(), image);
}

// A forked child saves the values that it queued, and leaves those of its parent to it.
TEST_F(CacheExit, AChildSavesOnlyTheValuesThatItQueued)
{
    set("parent's", 1);
    ASSERT_TRUE(test::runForked([] { set("child's", 2); }));
    EXPECT_EQ(stored(), QVariantMap({{"child's", 2}}));
    flush();
    EXPECT_EQ(stored(), QVariantMap({{"child's", 2}, {"parent's", 1}}));
}

// A rewrite of damaged files from memory moves the bytes of each value, never the value: a copy of
// a cursor needs its application object, which is gone by then.
TEST_F(CacheExit, DamagedFilesAreRewrittenWithACursorOnceItsApplicationIsGone)
{
    qputenv("QT_QPA_PLATFORM", "minimal");
    ASSERT_TRUE(test::runForked([] {
        init("Tallowin", "Rudezo", "6.0", "writer");
        auto application = std::make_unique<QGuiApplication>(test::argc, test::argv);
        set("cursor", QCursor(Qt::WaitCursor));
        application.reset();
        test::writeFile(keysPath(), QByteArray::fromHex("ffffffff"));
        set("after", 1);
        flush();
    }));

    EXPECT_EQ(get("after"), 1);
    // The key of the cursor, as a stream writes it.
    EXPECT_TRUE(
        test::readFile(keysPath()).contains(QByteArray::fromHex("0063007500720073006f0072")));
}

} // namespace
} // namespace crux::cache
