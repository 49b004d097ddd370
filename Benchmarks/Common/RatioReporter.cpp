#include "Benchmarks/Common/RatioReporter.h"
#include <algorithm>
#include <cstdio>
#include "Runtime/Testing/Foundation/TestEnvironment.h"

namespace
{
// What a side other than Orlen's is called on the ratio line; empty for a side of no known kind.
std::string OtherSideName(const std::string& side)
{
    if (side.rfind("Peer:", 0) == 0)
        return side.substr(5);
    if (side.rfind("Floor:", 0) == 0)
        return "floor: " + side.substr(6);
    if (side.rfind("Budget:", 0) == 0)
        return "budget: " + side.substr(7);
    return std::string();
}
} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        // The name as registered: what Google Benchmark appends ("/iterations:1", "/manual_time") is
        // not part of the figure, its arguments are.
        const std::string& name = run.run_name.function_name;
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string figureName = name.substr(0, slash) + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        const std::string side = name.substr(slash + 1);
        if (m_Figures.find(figureName) == m_Figures.end())
            m_Order.push_back(figureName);
        Figure& figure = m_Figures[figureName];
        const double nanoseconds = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                   benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (side == "Orlen")
            figure.orlenNanoseconds.push_back(nanoseconds);
        else if (const std::string other = OtherSideName(side); !other.empty())
        {
            figure.peerNanoseconds.push_back(nanoseconds);
            figure.peerName = other;
        }
    }
}

namespace
{
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}
} // namespace

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nRatios (median Orlen time / median peer time, same run; below 1.00 means Orlen is faster;\n"
                "range: the lowest and highest ratio of the repetitions paired in order; a floor is less than\n"
                "the same work, a budget a time to keep within, neither a peer):\n");
    for (const std::string& name : m_Order)
    {
        const Figure& figure = m_Figures[name];
        const double peerMedian = figure.peerNanoseconds.empty() ? 0.0 : Median(figure.peerNanoseconds);
        if (figure.orlenNanoseconds.empty() || peerMedian <= 0.0)
        {
            std::printf("  %-50s (incomplete pair)\n", name.c_str());
            continue;
        }
        const size_t pairs = std::min(figure.orlenNanoseconds.size(), figure.peerNanoseconds.size());
        double lowest = 0.0;
        double highest = 0.0;
        for (size_t i = 0; i < pairs; ++i)
        {
            const double ratio = figure.peerNanoseconds[i] > 0.0 ? figure.orlenNanoseconds[i] / figure.peerNanoseconds[i] : 0.0;
            lowest = i == 0 ? ratio : std::min(lowest, ratio);
            highest = i == 0 ? ratio : std::max(highest, ratio);
        }
        std::printf("  %-50s %6.2fx  range %.2f-%.2f over %zu  vs %s\n", name.c_str(),
                    Median(figure.orlenNanoseconds) / peerMedian, lowest, highest, pairs, figure.peerName.c_str());
    }
    std::fflush(stdout);
}

int RunBenchmarksWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    EnsureFoundationTestEnvironment(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
