#include "product/plugins/filetimes.h"

#include "support/testing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace crux {
namespace {

constexpr char kInstalled[] = "2020-06-01 15:00:00";

void writeModifiedAt(const QString& relative, const QString& time)
{
    QFile file(test::writeFile(test::scratchPath(relative), ""));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromString(time, Qt::ISODateWithMs),
                                 QFile::FileModificationTime));
}

bool passes(const QString& fileList, const QString& time = kInstalled)
{
    return checkPluginFiles(test::scratchPath("plugin"), time, fileList);
}

TEST(PluginFileTimes, AFileMayBeOneSecondNewerThanTheLocalTimeRecorded)
{
    qputenv("TZ", "XXX-8");
    writeModifiedAt("plugin/a", "2020-06-01T07:00:01.000Z");
    EXPECT_TRUE(passes("a"));
    EXPECT_FALSE(passes("a", "2030-06-01"));
    EXPECT_TRUE(passes("missing", "2030-06-01"));
    writeModifiedAt("plugin/a", "2020-06-01T07:00:01.001Z");
    EXPECT_FALSE(passes("a"));
}

TEST(PluginFileTimes, TheListChoosesWhatIsTested)
{
    for (const char* old : {"plugin/old", "plugin/clean/old", "plugin/changed/old"})
        writeModifiedAt(old, "2020-01-01T00:00:00Z");
    for (const char* fresh : {"plugin/clean/Download.7z", "plugin/clean/deep/__ATTR.plg",
                              "plugin/changed/deep/.hidden"}) {
        writeModifiedAt(fresh, "2021-01-01T00:00:00Z");
    }

    for (const char* fileList : {"<NONE>", "old;missing;clean", "changed/old", "*.* ", " changed"})
        EXPECT_TRUE(passes(fileList)) << fileList;
    for (const char* fileList : {"*.*", "old;", "old;changed", "clean/Download.7z"})
        EXPECT_FALSE(passes(fileList)) << fileList;
}

TEST(PluginFileTimes, LinksCountAsTheirTargetsAndMayFormCycles)
{
    writeModifiedAt("plugin/sub/old", "2020-01-01T00:00:00Z");
    writeModifiedAt("outside/file", "2020-01-01T00:00:00Z");
    // Followed until the system gives up, the cycles alone would make 3^40 paths.
    for (const auto& [link, target] : {std::pair("plugin/self", "."),
                                       {"plugin/again", "."},
                                       {"plugin/sub/up", ".."},
                                       {"plugin/knot", "knot"},
                                       {"plugin/dir", "../outside"},
                                       {"plugin/file", "dir/file"}}) {
        ASSERT_TRUE(QFile::link(target, link)) << link;
    }
    EXPECT_TRUE(passes("*.*"));

    writeModifiedAt("outside/file", "2021-01-01T00:00:00Z");
    EXPECT_FALSE(passes("file"));
    EXPECT_FALSE(passes("dir"));
}

TEST(PluginFileTimes, AChainOfLinkedFoldersIsWalkedWithoutDeepening)
{
    // Each folder links to the next by a short name, so no path grows long: only a walk that
    // takes a stack frame per folder would fail. It walks on a small stack, which such a walk
    // would overflow long before the end.
    constexpr int kFolders = 10'000;
    constexpr uint kStackBytes = 512 * 1024;
    writeModifiedAt("chain/0/old", "2020-01-01T00:00:00Z");
    ASSERT_TRUE(QDir::setCurrent(test::scratchPath("chain")));
    for (int folder = 1; folder <= kFolders; ++folder) {
        const QByteArray name = QByteArray::number(folder);
        ASSERT_EQ(mkdir(name, 0755), 0);
        ASSERT_EQ(symlink("../" + name, QByteArray::number(folder - 1) + "/next"), 0);
    }
    writeModifiedAt("plugin/old", "2020-01-01T00:00:00Z");
    ASSERT_TRUE(QFile::link("../chain/0", test::scratchPath("plugin/chain")));
    const auto passesOnASmallStack = [](const QString& fileList) {
        bool passed = false;
        const std::unique_ptr<QThread> walker(QThread::create([&] { passed = passes(fileList); }));
        walker->setStackSize(kStackBytes);
        walker->start();
        walker->wait();
        return passed;
    };
    EXPECT_TRUE(passesOnASmallStack("*.*"));

    writeModifiedAt(QStringLiteral("chain/%1/new").arg(kFolders), "2021-01-01T00:00:00Z");
    EXPECT_FALSE(passesOnASmallStack("chain"));
}

} // namespace
} // namespace crux
