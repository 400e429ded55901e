#include <crux/compat/filetests.h>

#include "support/testing.h"

#include <QFile>

#include <sched.h>
#include <unistd.h>

namespace {

using namespace crux;

TEST(FileTests, OnlyOneOfThemTellsAFileFromADirectory)
{
    const struct {
        QString path;
        BOOL exists;
        BOOL isFile;
    } cases[] = {
        {test::writeFile(test::homePath("fïle"), ""), 1, 1},
        {test::homePath(), 1, 0},
        {test::homePath("missing"), 0, 0},
        {"", 0, 0},
    };
    for (const auto& [path, exists, isFile] : cases) {
        SCOPED_TRACE(path);
        const std::u16string units = path.toStdU16String();
        for (const auto ask : {_XIsPathExist, _XIsDirExist, _XIsWritableDir, _XIsReadableDir})
            EXPECT_EQ(ask(units.c_str()), exists);
        EXPECT_EQ(_XIsFileExistA(path.toLocal8Bit()), exists);
        EXPECT_EQ(_XIsFileExist(units.c_str()), isFile);
        EXPECT_EQ(_XIsReadOnly(units.c_str()), !exists);
    }
    EXPECT_EQ(_XIsFileExist(nullptr), 0);
    EXPECT_EQ(_XIsFileExistA(nullptr), 0);
}

// In a user namespace of its own the process may write what its permissions allow, whether it
// is the superuser outside or not; mapped to the namespace's superuser, it may write its own files
// whatever their permissions.
bool enterUserNamespace(bool asSuperuser)
{
    const QByteArray uid = QByteArray::number(::getuid()), gid = QByteArray::number(::getgid());
    const auto writes = [](const char* path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    return ::unshare(CLONE_NEWUSER) == 0
           && (!asSuperuser
               || (writes("/proc/self/uid_map", "0 " + uid + " 1")
                   && writes("/proc/self/setgroups", "deny")
                   && writes("/proc/self/gid_map", "0 " + gid + " 1")));
}

TEST(FileTests, AFileIsReadOnlyWhenNobodyMayWriteIt)
{
    if (!test::runForked([] { std::exit(enterUserNamespace(false) ? 0 : 1); }))
        GTEST_SKIP() << "user namespaces are not available";

    const QString path = test::writeFile(test::homePath("file"), "");
    const struct {
        bool asSuperuser;
        QFile::Permissions permissions;
        BOOL readOnly;
    } cases[] = {
        {false, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, 1},
        {false, QFile::ReadOwner | QFile::WriteOwner, 0},
        {false, QFile::ReadOwner | QFile::WriteGroup, 0},
        {false, QFile::ReadOwner | QFile::WriteOther, 0},
        {true, QFile::ReadOwner, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.asSuperuser << " " << each.permissions);
        ASSERT_TRUE(QFile::setPermissions(path, each.permissions));
        EXPECT_TRUE(test::runForked([&] {
            ASSERT_TRUE(enterUserNamespace(each.asSuperuser));
            EXPECT_EQ(_XIsReadOnly(path.toStdU16String().c_str()), each.readOnly);
        }));
    }
}

} // namespace
