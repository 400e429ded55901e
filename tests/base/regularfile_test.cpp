/*
 * Runs readWholeFile, replaceFile and openRegularFile on entries that are not regular files, then
 * on links, missing names and the flags that create or cut. The type of an entry before and after
 * shows whether it was replaced.
 */
#include "base/regularfile.h"
#include "base/wholefile.h"

#include "support/testing.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace crux {
namespace {

// Uses lstat, so a link reports its own type and not its target's; 0 stands for a failed lookup.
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
        // A child process with a guard against hanging, because opening some entries, such as a
        // FIFO without a writer, can block.
        EXPECT_TRUE(test::runForkedUnlessItHangs([&] {
            EXPECT_EQ(readWholeFile(path), std::nullopt);
            EXPECT_FALSE(replaceFile(path, "new"));
            EXPECT_FALSE(openRegularFile(QFile::encodeName(path), O_RDWR | O_CREAT | O_TRUNC));
        })) << kind;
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
    // Without O_CREAT a missing file is an error; the next call adds the flag and makes it.
    EXPECT_EQ(openRegularFile(created, O_RDONLY).get(), -1);
    const FileDescriptor descriptor = openRegularFile(created, O_WRONLY | O_CREAT);
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(::write(descriptor.get(), "abc", 3), 3);
    // Once open, it blocks as any descriptor does.
    EXPECT_EQ(::fcntl(descriptor.get(), F_GETFL) & O_NONBLOCK, 0);

    EXPECT_TRUE(openRegularFile(QFile::encodeName(target), O_WRONLY | O_TRUNC));
    EXPECT_EQ(test::readFile(target), "");
}

} // namespace
} // namespace crux
