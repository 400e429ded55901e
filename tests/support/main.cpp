// The main() of every test program. It runs each selected test as a process of its own, whose
// working directory is a new scratch tree; so a test also fails when that process exits badly.

#include "support/scratch.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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

// Brief output leaves out skips, so a test that could not run here would pass in silence. This line
// says why it was skipped, and it is the one that CTest counts as a skip.
class SkipReporter : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo& test) override
    {
        const testing::TestResult& result = *test.result();
        if (!result.Skipped())
            return;
        std::string reason;
        for (int p = 0; p < result.total_part_count(); ++p) {
            if (const testing::TestPartResult& part = result.GetTestPartResult(p); part.skipped())
                reason = part.message();
        }
        std::printf("[  SKIPPED ] %s.%s: %s\n", test.test_suite_name(), test.name(),
                    reason.empty() ? "no reason given" : reason.c_str());
        std::fflush(stdout);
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
    testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
    if (crux::test::isInScratchInstallation()) {
        QDir::setCurrent(crux::test::scratchPath());
        listeners.Append(new SkipReporter);
    } else {
        listeners.Append(new ProcessPerTest);
    }
    return RUN_ALL_TESTS();
}
