/*
 * Collects the benchmarks that static objects in other files declare, runs them and prints one
 * Markdown table. The constructor of a comparison adds a Row and registers benchmarks named after
 * its job; the reporter stores medians under the same names and joins them to the rows when the
 * run is over. main enters the scratch installation, then runs the preparations, and only then
 * starts Qt, the runtime and the benchmarks. Sizes travel the same way as times, as a counter
 * instead of a duration.
 */
#include "comparison.h"

#include <crux/runtime/identity.h>

#include "support/scratch.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crux::bench {
namespace {

constexpr char kBytesCounter[] = "bytes";

// The job name joins a row to its medians, so two rows must not share one. The meaning of `goal`
// depends on `print`: a highest ratio, or a number of bytes.
struct Row {
    std::string job;
    std::string peerName;
    double goal;
    void (*print)(const Row& row, double ours, double peer);

    std::string ourBenchmark() const { return job + "/ours"; }
    std::string peerBenchmark() const { return job + "/peer"; }
};

std::vector<Row>& rows()
{
    // Created on first call, so it exists for the constructors of static objects in other files,
    // whatever order those files are initialised in.
    static std::vector<Row> all;
    return all;
}

std::vector<void (*)()>& preparations()
{
    static std::vector<void (*)()> all;
    return all;
}

std::string readableTime(double nanoseconds)
{
    const auto text = [](double value, const char* unit) {
        // One decimal below 100 and none from there on: 1234 ns gives "1.2 us" and 250 ns gives
        // "250 ns".
        return QString::number(value, 'f', value < 100 ? 1 : 0).toStdString() + unit;
    };
    if (nanoseconds >= 1e6)
        return text(nanoseconds / 1e6, " ms");
    return nanoseconds >= 1e3 ? text(nanoseconds / 1e3, " us") : text(nanoseconds, " ns");
}

void printTimes(const Row& row, double ours, double peer)
{
    std::printf("| %s | %s | `%s` | %s | %.2f | %.2f | %s |\n", row.job.c_str(),
                readableTime(ours).c_str(), row.peerName.c_str(), readableTime(peer).c_str(),
                ours / peer, row.goal, ours / peer <= row.goal ? "met" : "missed");
}

void printSizes(const Row& row, double ours, double peer)
{
    constexpr double kMegabyte = 1e6;
    std::printf("| %s | %.2f MB ", row.job.c_str(), ours / kMegabyte);
    // Without a peer its three cells stay empty and `peer` is 0, so the test below compares our
    // whole size with the allowance.
    if (row.peerName.empty()) {
        std::printf("| | | | %.2f MB ", row.goal / kMegabyte);
    } else {
        std::printf("| `%s` | %.2f MB | %+.2f MB | %+.2f MB ", row.peerName.c_str(),
                    peer / kMegabyte, (ours - peer) / kMegabyte, row.goal / kMegabyte);
    }
    std::printf("| %s |\n", ours - peer <= row.goal ? "met" : "missed");
}

void printRatioOfSizes(const Row& row, double ours, double peer)
{
    constexpr double kMegabyte = 1e6;
    std::printf("| %s | %.2f MB | `%s` | %.2f MB | %.2f | %.2f | %s |\n", row.job.c_str(),
                ours / kMegabyte, row.peerName.c_str(), peer / kMegabyte, ours / peer, row.goal,
                ours / peer <= row.goal ? "met" : "missed");
}

// A figure in kB of /proc/self/status, in bytes. Read without the heap, whose growth it may be
// measuring.
double statusBytes(const char* name)
{
    constexpr double kKiB = 1024;
    std::FILE* const status = std::fopen("/proc/self/status", "r");
    if (!status)
        qFatal("no /proc/self/status");
    const std::size_t length = std::strlen(name);
    char line[256];
    long kilobytes = -1;
    while (kilobytes < 0 && std::fgets(line, sizeof line, status)) {
        // The name is passed with its colon, as in "VmRSS:". strtol skips the blanks after it and
        // stops at the unit.
        if (std::strncmp(line, name, length) == 0)
            kilobytes = std::strtol(line + length, nullptr, 10);
    }
    std::fclose(status);
    if (kilobytes < 0)
        qFatal("no %s in /proc/self/status", name);
    return static_cast<double>(kilobytes) * kKiB;
}

// As a benchmark, a size is filtered and repeated like a time.
void registerSize(const std::string& name, ByteCount count)
{
    // One iteration for each repetition, because the counter keeps just the last figure and a
    // count may take long.
    benchmark::RegisterBenchmark(name.c_str(), [count](benchmark::State& state) {
        for ([[maybe_unused]] auto iteration : state)
            state.counters[kBytesCounter] = count();
    })->Iterations(1);
}

// Prints one Markdown table from the medians of the repetitions.
class TableReporter : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                qFatal("%s: %s", run.benchmark_name().c_str(), run.error_message.c_str());
            // Single runs and the other aggregates are passed over. The library computes medians
            // only from two repetitions up, so with one repetition the table has no rows.
            if (run.aggregate_name != "median")
                continue;
            const auto bytes = run.counters.find(kBytesCounter);
            // function_name is the name as registered, without suffixes such as "/real_time" or
            // "/iterations:1" that the library appends; with them the lookups in Finalize would
            // fail.
            m_medians[run.run_name.function_name] =
                bytes == run.counters.end() ? run.GetAdjustedRealTime() : bytes->second.value;
        }
    }

    void Finalize() override
    {
        std::puts("| job | ours | peer | peer's | ratio | goal | |");
        std::puts("|---|--:|---|--:|--:|--:|---|");
        for (const Row& row : rows()) {
            // operator[] gives 0 for a benchmark that did not run, which the test below relies on.
            const double ours = m_medians[row.ourBenchmark()];
            const double peer = m_medians[row.peerBenchmark()];
            // Otherwise --benchmark_filter left it out.
            if (ours > 0 && (peer > 0 || row.peerName.empty()))
                row.print(row, ours, peer);
        }
    }

private:
    std::map<std::string, double> m_medians;
};

} // namespace

Comparison::Comparison(const char* job, Workload ours, const char* peerName, Workload peer,
                       double goal)
{
    // The reference holds only until the next emplace_back, which may move the rows.
    const Row& row = rows().emplace_back(Row{job, peerName, goal, printTimes});
    benchmark::RegisterBenchmark(row.ourBenchmark().c_str(), ours)->UseRealTime();
    benchmark::RegisterBenchmark(row.peerBenchmark().c_str(), peer)->UseRealTime();
}

Footprint::Footprint(const char* job, ByteCount ours, const char* peerName, ByteCount peer,
                     double allowance)
{
    const Row& row = rows().emplace_back(Row{job, peerName, allowance, printSizes});
    registerSize(row.ourBenchmark(), ours);
    if (peer)
        registerSize(row.peerBenchmark(), peer);
}

Footprint::Footprint(const char* job, ByteCount ours, double allowance)
    : Footprint(job, ours, "", nullptr, allowance)
{}

Proportion::Proportion(const char* job, ByteCount ours, const char* peerName, ByteCount peer,
                       double goal)
{
    const Row& row = rows().emplace_back(Row{job, peerName, goal, printRatioOfSizes});
    registerSize(row.ourBenchmark(), ours);
    registerSize(row.peerBenchmark(), peer);
}

double residentGrowth(void (*work)())
{
    int channel[2] = {-1, -1};
    if (::pipe(channel) != 0)
        return 0;
    // Output still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const double before = statusBytes("VmRSS:");
        work();
        const double grown = statusBytes("VmRSS:") - before;
        // A double fits in the pipe's buffer, so this write does not wait for the reader. _exit
        // then skips the exit handlers and static destructors that the child inherited.
        const bool isSent = ::write(channel[1], &grown, sizeof grown) == sizeof grown;
        ::_exit(isSent ? 0 : 1);
    }
    ::close(channel[1]);
    double grown = 0;
    // The parent has closed its own writing end, so a child that dies without writing causes an
    // end of file here instead of an endless wait, and the result is 0.
    if (::read(channel[0], &grown, sizeof grown) != sizeof grown)
        grown = 0;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return grown;
}

// Freed memory goes back first, so that one run cannot lend the next what it left.
double peakGrowth(void (*work)())
{
    ::malloc_trim(0);
    // Writing 5 here makes the kernel lower VmHWM to the present resident size. The later reading
    // is then the peak since this point: 100 MB before and a peak of 130 MB give 30 MB.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        qFatal("the peak of resident memory cannot be reset");
    reset.close();
    const double before = statusBytes("VmRSS:");
    work();
    return statusBytes("VmHWM:") - before;
}

Preparation::Preparation(void (*prepare)())
{
    // Only stored here, since static objects are built before main has entered the scratch
    // installation.
    preparations().push_back(prepare);
}

} // namespace crux::bench

int main(int argc, char** argv)
{
    crux::test::enterScratchInstallation(argc, argv);
    for (const auto prepare : crux::bench::preparations())
        prepare();

    // Many short repetitions in random order let both sides meet the same noise.
    char repetitions[] = "--benchmark_repetitions=15";
    char duration[] = "--benchmark_min_time=0.05";
    char shuffled[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments{argv[0], repetitions, duration, shuffled};
    // The user's arguments come after the defaults, so that a flag given twice takes the user's
    // value.
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());

    const QCoreApplication application(argc, argv);
    crux::init("Tallowin", "Rudezo", "6.0", "bench");
    crux::bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
