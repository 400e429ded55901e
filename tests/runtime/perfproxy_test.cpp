/*
 * Starts and stops a small tracing library through PerfProxy and compares the calls that reach it
 * with the file "trace". A start returns the number of starts less stops before it, or the
 * library's own answer of -7 when it loads the library at a count of zero. The count lasts as long
 * as the process, so the tests that trace first replace their process image and begin again from
 * zero.
 */
#include <crux/runtime/perfproxy.h>

#include <crux/runtime/l10n.h>

#include "runtime/tracescope.h"
#include "support/testing.h"

#include <QFile>

#include <clocale>

#include <unistd.h>

namespace PerfProxy {
namespace {

namespace test = crux::test;

// The command line cannot be changed, so the test starts over with the switch inside an argument,
// beside one that the locale cannot spell: the switch is found in the bytes, whatever they mean.
void askForTracing()
{
    // The process that execl starts runs this same test again and returns here, so the rest of the
    // test body runs with the switch in place.
    if (test::readFile("/proc/self/cmdline").contains("x-PerfToolx")) {
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
        return;
    }
    const testing::TestInfo* current = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + current->test_suite_name() + '.' + current->name();
    ::execl("/proc/self/exe", "test", "--gtest_brief=1", filter.c_str(), "x-PerfToolx", "caf\xe9",
            nullptr);
    FAIL() << "Cannot start over";
}

void installTool(const char* library, const QString& directory = test::exePath())
{
    test::writeFile(directory + "/libperftool.so", test::readFile(library));
}

TEST(PerfProxy, NothingIsLoadedWithoutTheSwitch)
{
    installTool(PERFTOOL);
    EXPECT_EQ(PerfEnvInitImpl({}), 0);
    EXPECT_EQ(PerfEnvInitImpl({}), 1);
    EXPECT_FALSE(g_perfToolEnabled);
    EXPECT_EQ(KEnvState("name", "").nameId, 0);
    EXPECT_EQ(PerfToolGetBeginPerfCount(), 0);
    PerfLogBegin(1, 2, 3);
    PerfEnvTermForce();
    EXPECT_FALSE(QFile::exists("trace"));
}

TEST(PerfProxy, ScopesAreTracedBetweenTheFirstStartAndTheLastStop)
{
    askForTracing();
    installTool(PERFTOOL);
    {
        const crux::TraceScope tooEarly("early");
        EXPECT_EQ(PerfEnvInitImpl({}), -7);
    }
    EXPECT_EQ(PerfEnvInitImpl({}), 1);
    // Two starts less one stop leave a count of 1, so the library stays loaded and the next call
    // is still traced.
    PerfEnvTermImpl();
    crux::l10n::translateHotKey("x");
    {
        const crux::TraceScope dynamic("dynamic");
    }
    EXPECT_EQ(PerfEnvGetLogFilePath(nullptr, 0), 0); // which the library lacks
    PerfEnvTermImpl();
    crux::l10n::translateHotKey("x");

    // An id is 100 plus the length of its text, so 115 stands for 15 characters and 100 for none.
    // The scope opened before the start leaves neither a begin nor an end.
    EXPECT_EQ(test::readFile("trace"),
              "init begin(1,115,100) end(1,115,100) dynamic end(1,8,9) term ");
    EXPECT_EQ(PerfToolGetBeginPerfCount(), 1L << 40);
}

TEST(PerfProxy, AForcedStopUnloadsAndLeavesTheCount)
{
    askForTracing();
    const std::wstring directory = test::homePath().toStdWString();
    installTool(PERFTOOL_WITHOUT_TERM, test::homePath());
    EXPECT_EQ(PerfEnvInitImpl(directory), -7);
    PerfEnvTermForce();
    EXPECT_EQ(PerfToolGetBeginPerfCount(), 0);
    // The forced stop left the count at 1, so this start loads nothing and makes it 2. The two
    // plain stops below bring it back to 0.
    EXPECT_EQ(PerfEnvInitImpl(directory), 1);
    EXPECT_FALSE(g_perfToolEnabled);

    PerfEnvTermImpl();
    PerfEnvTermImpl();
    EXPECT_EQ(PerfEnvInitImpl(directory), -7);
    EXPECT_EQ(test::readFile("trace"), "init force init ");
}

TEST(PerfProxy, AStopWithoutAStartIsCountedAndDelaysTheLoad)
{
    askForTracing();
    installTool(PERFTOOL);
    PerfEnvTermImpl();
    // The early stop made the count -1, so this start only brings it to 0 and the next one loads.
    EXPECT_EQ(PerfEnvInitImpl({}), -1);
    EXPECT_FALSE(g_perfToolEnabled);
    EXPECT_EQ(PerfEnvInitImpl({}), -7);
    EXPECT_TRUE(g_perfToolEnabled);
    EXPECT_EQ(test::readFile("trace"), "init ");
}

} // namespace
} // namespace PerfProxy
