/*
 * Checks how files are read, replaced and opened when the path holds something unexpected. The
 * first test puts other kinds of file at the path and expects refusal without harm. The second
 * covers links, creation and cutting. The last covers the size limit of readWholeFile(), also for
 * system files that report no size.
 */
#include "base/files/regularfile.h"
#include "base/files/wholefile.h"

#include "support/testing.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace crux {
namespace {

// Uses lstat(), so a link counts as a link and not as its target. The result is 0 when nothing is
// there, which matches no file type.
mode_t typeAt(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

TEST(RegularFiles, AnythingElseReadsAsMissingAndIsLeftAlone)
{
    for (const QString& kind : test::kNonRegularFiles) {
        const QString path = test::putNonRegularFile(test::homePath("file"), kind);
        const mode_t type = typeAt(path);
        EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
            EXPECT_EQ(readWholeFile(path), std::nullopt);
            EXPECT_FALSE(replaceFile(path, "new"));
            // Even the flags that create and cut must not get such a file opened.
            EXPECT_FALSE(openRegularFile(QFile::encodeName(path), O_RDWR | O_CREAT | O_TRUNC));
        })) << kind;
        // The same type as before shows that no call removed the file or put a regular one in its
        // place.
        EXPECT_EQ(typeAt(path), type) << kind;
    }
}

TEST(RegularFiles, LinksAreFollowedAndOnlyARegularFileIsCreatedOrCut)
{
    const QString target = test::writeFile(test::homePath("target"), "content");
    ASSERT_TRUE(QFile::link(target, test::homePath("link")));
    EXPECT_EQ(readWholeFile(test::homePath("link")), "content");
    EXPECT_EQ(openRegularFile("", O_RDONLY).get(), -1);

    const QByteArray created = QFile::encodeName(test::homePath("created"));
    // Without O_CREAT a missing file stays missing, so the next call is the one that creates it.
    EXPECT_EQ(openRegularFile(created, O_RDONLY).get(), -1);
    const FileDescriptor descriptor = openRegularFile(created, O_WRONLY | O_CREAT);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(::write(descriptor.get(), "abc", 3), 3);
    // Once open, it blocks as any descriptor does.
    EXPECT_EQ(::fcntl(descriptor.get(), F_GETFL) & O_NONBLOCK, 0);

    // Nothing is written here; opening with O_TRUNC alone empties the file.
    EXPECT_TRUE(openRegularFile(QFile::encodeName(target), O_WRONLY | O_TRUNC));
    EXPECT_EQ(test::readFile(target), "");
}

TEST(WholeFiles, TheCapIsKeptForFilesOfEveryKindOfSize)
{
    const QString path = test::writeFile(test::homePath("file"), QByteArray(100'000, 'x'));
    EXPECT_EQ(readWholeFile(path)->size(), 100'000);
    // The cap is inclusive: 100,000 bytes pass a cap of 100,000. With 99,999 the result is nothing
    // at all, not a shortened content.
    EXPECT_EQ(readWholeFile(path, 100'000)->size(), 100'000);
    EXPECT_EQ(readWholeFile(path, 99'999), std::nullopt);
    // An empty file under a cap of 0 is a success with empty content, distinct from nullopt.
    EXPECT_EQ(readWholeFile(test::writeFile(test::homePath("empty"), ""), 0), "");

    // The system tells no size for these, and the second is longer than a first read takes.
    const QByteArray commandLine = readWholeFile("/proc/self/cmdline").value_or("");
    // A failed read would also show as empty here, and size() - 1 below would be negative.
    ASSERT_FALSE(commandLine.isEmpty());
    EXPECT_EQ(readWholeFile("/proc/self/cmdline", commandLine.size()), commandLine);
    EXPECT_EQ(readWholeFile("/proc/self/cmdline", commandLine.size() - 1), std::nullopt);
    QFile oracle("/proc/self/maps");
    ASSERT_TRUE(oracle.open(QIODevice::ReadOnly));
    const QList<QByteArray> expected = oracle.readAll().split('\n');
    const QList<QByteArray> mappings = readWholeFile("/proc/self/maps").value_or("").split('\n');
    // Makes sure that the file is long enough to need more than one read.
    ASSERT_GT(expected.size(), 100);
    // Mappings may change between the two reads, so only the tail is compared. Its last piece is
    // the empty one after the final line break.
    EXPECT_EQ(mappings.mid(mappings.size() - 3), expected.mid(expected.size() - 3));
}

} // namespace
} // namespace crux
