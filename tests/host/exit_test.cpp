#include "support/testing.h"

namespace crux {
namespace {

TEST(Host, ExitsCleanlyAndLosesNothingHoweverItEnds)
{
    // Late in the exit Qt has no codecs left, which shows only in a path that is not ASCII.
    qputenv("HOME", test::homePath("Zoë").toUtf8());
    test::writeOemConfig("[Product]\nVersionName=!\n");
    test::writeFile("registry.cfg", "");
    const QString loader = test::installProgram(LOADER);

    int runs = 0;
    for (const QString application : {"application ", ""}) {
        for (const char* ending : {"clear dlclose", "dlclose", "", "clear"}) {
            SCOPED_TRACE(application + ending);
            const test::ProcessResult result =
                test::run(loader, {EVERY_AREA, application + ending});
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
            EXPECT_EQ(result.out, QString("%1 %1 %1 host!").arg(runs++));
        }
    }
}

} // namespace
} // namespace crux
