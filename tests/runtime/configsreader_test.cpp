/*
 * Writes small ini files and reads them back through a reader bound to one file and one starting
 * group. An empty group leaves the section as the whole path to a key. The last two tests put
 * something other than a regular file at the path and expect an answer without a wait.
 */
#include <crux/runtime/configsreader.h>

#include "support/testing.h"

namespace crux {
namespace {

TEST(ConfigsReader, ReadsUtf8BelowGroupAndSection)
{
    const QString file = test::writeFile("a.ini", "[Group]\nkey=Größe\nSection\\key=deep\n");
    KConfigsReader inGroup(file, "Group");
    EXPECT_EQ(inGroup.value("key", ""), "Größe");
    // Group and section are joined before the key, so this finds the line Section\key under
    // [Group].
    EXPECT_EQ(inGroup.value("key", "Section"), "deep");
    EXPECT_FALSE(inGroup.value("absent", "").isValid());
    EXPECT_EQ(KConfigsReader(file, "").value("key", "Group"), "Größe");
}

TEST(ConfigsReader, AnArrayEndsAtItsFirstGap)
{
    // a[3] is missing, so a[4] is not reached, while a[2] is empty but present and counts. Without
    // a b[1], b ends before it starts.
    KConfigsReader reader(test::writeFile("a.ini", "[S]\na[1]=x\na[2]=\na[4]=z\nb[2]=y\n"), "");
    EXPECT_EQ(reader.array("a", "S"), QVariantList({"x", ""}));
    EXPECT_EQ(reader.array("b", "S"), QVariantList());
}

TEST(ConfigsReader, AnythingButARegularFileReadsAsAnEmptyOne)
{
    for (const QString& kind : test::kNonRegularFiles) {
        const QString path = test::putNonRegularFile("a.ini", kind);
        EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
            KConfigsReader reader(path, "");
            EXPECT_FALSE(reader.value("key", "S").isValid());
            EXPECT_EQ(reader.array("a", "S"), QVariantList());
        })) << kind;
    }
}

// The file is opened once, without waiting, and what was opened is looked at: a FIFO that takes
// its place after any look holds no reader up.
TEST(ConfigsReader, AFifoSwappedInAtTheFileKeepsNoReaderWaiting)
{
    const QString path = test::exePath("mui/de_DE/lang.conf");
    const int waiting = test::readersKeptWaitingBySwappedFifo(
        path, "[Language]\nName=de\n", [&] { KConfigsReader(path, "").value("Name", "Language"); });
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(KConfigsReader(path, "").value("Name", "Language"), "de");
}

} // namespace
} // namespace crux
