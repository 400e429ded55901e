// The main() of every test program. It runs each selected test as a process of its own, whose
// working directory is a new scratch tree; so a test also fails when that process exits badly.

#include "support/scratch.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QStringList selectedTests(const testing::UnitTest& program)
{
    QStringList names;
    for (int s = 0; s < program.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *program.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            if (const testing::TestInfo& test = *suite.GetTestInfo(t); test.should_run())
                names << QString("%1.%2").arg(suite.name(), test.name());
        }
    }
    return names;
}

// Takes over once GoogleTest has applied its filter, and before it runs anything here.
class ProcessPerTest : public testing::EmptyTestEventListener
{
    void OnTestProgramStart(const testing::UnitTest& program) override
    {
        const QStringList names = selectedTests(program);
        int failed = 0;
        for (const QString& name : names) {
            const QStringList arguments{"--gtest_brief=1", "--gtest_filter=" + name};
            if (crux::test::runInScratchInstallation(arguments) != 0) {
                std::printf("FAILED: %s\n", qPrintable(name));
                std::fflush(stdout);
                ++failed;
            }
        }
        std::printf("%d passed, %d failed\n", names.size() - failed, failed);
        std::exit(failed == 0 && !names.isEmpty() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
};

} // namespace

// Qt's offscreen platform, on which the tests run, leaves its screen behind when an application
// ends; the leak checker is told that this is none of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (crux::test::isInScratchInstallation())
        QDir::setCurrent(crux::test::scratchPath());
    else
        testing::UnitTest::GetInstance()->listeners().Append(new ProcessPerTest);
    return RUN_ALL_TESTS();
}
