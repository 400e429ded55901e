#include "comparison.h"

#include <crux/runtime/identity.h>

#include "support/scratch.h"

#include <QCoreApplication>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace crux::bench {
namespace {

struct Row {
    std::string job;
    std::string peerName;
    double goal;

    std::string ourBenchmark() const { return job + "/ours"; }
    std::string peerBenchmark() const { return job + "/peer"; }
};

std::vector<Row>& rows()
{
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
        return QString::number(value, 'f', value < 100 ? 1 : 0).toStdString() + unit;
    };
    if (nanoseconds >= 1e6)
        return text(nanoseconds / 1e6, " ms");
    return nanoseconds >= 1e3 ? text(nanoseconds / 1e3, " us") : text(nanoseconds, " ns");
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
            if (run.aggregate_name == "median")
                m_nanoseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        std::puts("| job | ours | peer | peer's time | ratio | goal | |");
        std::puts("|---|--:|---|--:|--:|--:|---|");
        for (const Row& row : rows()) {
            const double ours = m_nanoseconds[row.ourBenchmark()];
            const double peer = m_nanoseconds[row.peerBenchmark()];
            if (ours == 0 || peer == 0)
                continue; // left out by --benchmark_filter
            std::printf("| %s | %s | `%s` | %s | %.2f | %.2f | %s |\n", row.job.c_str(),
                        readableTime(ours).c_str(), row.peerName.c_str(),
                        readableTime(peer).c_str(), ours / peer, row.goal,
                        ours / peer <= row.goal ? "met" : "missed");
        }
    }

private:
    std::map<std::string, double> m_nanoseconds;
};

} // namespace

Comparison::Comparison(const char* job, Workload ours, const char* peerName, Workload peer,
                       double goal)
{
    const Row& row = rows().emplace_back(Row{job, peerName, goal});
    benchmark::RegisterBenchmark(row.ourBenchmark().c_str(), ours);
    benchmark::RegisterBenchmark(row.peerBenchmark().c_str(), peer);
}

Preparation::Preparation(void (*prepare)())
{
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
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int argumentCount = static_cast<int>(arguments.size());
    benchmark::Initialize(&argumentCount, arguments.data());

    const QCoreApplication application(argc, argv);
    crux::init("Tallowin", "Rudezo", "6.0", "bench");
    crux::bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
