#include "tool/instancelock.h"

#include "support/testing.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>

namespace crux::tool {
namespace {

constexpr char kPath[] = "tmp/key.lock";

mode_t permissions(const char* path)
{
    struct stat status = {};
    ::stat(path, &status);
    return status.st_mode & ALLPERMS;
}

TEST(InstanceLock, KeepsOtherProcessesOutUntilItIsClosed)
{
    {
        const FileDescriptor lock = acquireInstanceLock("key");
        ASSERT_TRUE(lock);
        EXPECT_TRUE(::fcntl(lock.get(), F_GETFD) & FD_CLOEXEC);
        EXPECT_TRUE(test::runForked([] {
            EXPECT_FALSE(acquireInstanceLock("key"));
            EXPECT_TRUE(acquireInstanceLock("another key"));
        }));
    }
    EXPECT_EQ(permissions(kPath), 0666u);
    EXPECT_TRUE(test::runForked([] { EXPECT_TRUE(acquireInstanceLock("key")); }));
}

TEST(InstanceLock, PlantedLinksOpenUpNoFile)
{
    ASSERT_EQ(::symlink("../secret", kPath), 0);
    EXPECT_FALSE(acquireInstanceLock("key"));
    EXPECT_FALSE(QFile::exists("secret"));

    test::writeFile("secret", "private");
    ::chmod("secret", 0600);
    EXPECT_FALSE(acquireInstanceLock("key"));

    ::unlink(kPath);
    ASSERT_EQ(::link("secret", kPath), 0);
    EXPECT_TRUE(acquireInstanceLock("key"));
    EXPECT_EQ(permissions("secret"), 0600u);
    EXPECT_EQ(test::readFile("secret"), "private");
}

TEST(InstanceLock, FifoIsRefusedWithOrWithoutAReader)
{
    ASSERT_EQ(::mkfifo(kPath, 0600), 0);
    EXPECT_FALSE(acquireInstanceLock("key"));

    const FileDescriptor reader(::open(kPath, O_RDONLY | O_NONBLOCK));
    EXPECT_FALSE(acquireInstanceLock("key"));
    EXPECT_EQ(permissions(kPath), 0600u);
}

} // namespace
} // namespace crux::tool
