#include <crux/compat/filetests.h>

#include "support/testing.h"

#include <QFile>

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

TEST(FileTests, AFileIsReadOnlyWhenNobodyHasWritePermission)
{
    const QString path = test::writeFile(test::homePath("file"), "");
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_EQ(_XIsReadOnly(path.toStdU16String().c_str()), 1);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOther);
    EXPECT_EQ(_XIsReadOnly(path.toStdU16String().c_str()), 0);
}

} // namespace
