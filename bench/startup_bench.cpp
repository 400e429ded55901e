#include "comparison.h"

#include "support/scratch.h"

#include <QFileInfo>

#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crux::bench {
namespace {

constexpr double kKiB = 1024;

// The benchmarks run on one core, but a process starts as it would anywhere, on any core.
class OnEveryCore
{
public:
    OnEveryCore()
    {
        ::sched_getaffinity(0, sizeof m_pinned, &m_pinned);
        cpu_set_t every;
        CPU_ZERO(&every);
        for (long core = 0; core < ::sysconf(_SC_NPROCESSORS_ONLN); ++core)
            CPU_SET(core, &every);
        ::sched_setaffinity(0, sizeof every, &every);
    }
    ~OnEveryCore() { ::sched_setaffinity(0, sizeof m_pinned, &m_pinned); }
    Q_DISABLE_COPY_MOVE(OnEveryCore)

private:
    cpu_set_t m_pinned;
};

// QProcess would fork this large process first, and add the same long time to both sides.
void run(std::vector<const char*> command)
{
    const OnEveryCore everywhere;
    command.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int status = -1;
    if (::posix_spawnp(&child, command.front(), &actions, nullptr,
                       const_cast<char**>(command.data()), environ)
        == 0) {
        ::waitpid(child, &status, 0);
    }
    ::posix_spawn_file_actions_destroy(&actions);
    if (status != 0)
        qFatal("%s failed", command.front());
}

void timeVersion(benchmark::State& state, const char* program)
{
    for ([[maybe_unused]] auto iteration : state)
        run({program, "-version"});
}

// The kernel's figure for a child of ours would include our own memory; `time` is small.
double peakMemory(const char* program)
{
    const QString report = test::scratchPath("tmp/peak");
    run({"time", "--format=%M", "--output", qPrintable(report), program, "-version"});
    return test::readFile(report).trimmed().toDouble() * kKiB;
}

double strippedSize()
{
    const QString stripped = test::scratchPath("tmp/stripped.so");
    run({"strip", "-o", qPrintable(stripped), CRUX_LIBRARY});
    return static_cast<double>(QFileInfo(stripped).size());
}

const Comparison startup(
    "-version process", [](benchmark::State& state) { timeVersion(state, LAUNCHER); },
    "QCoreApplication", [](benchmark::State& state) { timeVersion(state, BARE_PROGRAM); }, 1.15);
const Footprint memory(
    "-version peak memory", [] { return peakMemory(LAUNCHER); }, "QCoreApplication",
    [] { return peakMemory(BARE_PROGRAM); }, 2048 * kKiB);
const Footprint size("stripped library", strippedSize, 2.5e6);

} // namespace
} // namespace crux::bench
