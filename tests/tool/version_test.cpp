#include "support/testing.h"

namespace crux {
namespace {

TEST(Version, IsPrintedWithoutADisplay)
{
    test::writeFile(test::exePath("cfgs/setup.cfg"),
                    "[Version]\nMajorVersion=12\nFirstVersion=1\nSecondVersion=0\nVersion=23456\n");
    qunsetenv("QT_QPA_PLATFORM");

    const test::ProcessResult result = test::run(test::installProgram(LAUNCHER), {"-version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "12.1.0.23456\n");
    EXPECT_EQ(result.err, "");
}

} // namespace
} // namespace crux
