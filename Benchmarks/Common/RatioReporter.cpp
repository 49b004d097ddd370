/*
 * Gathers the times of both sides of a figure while Google Benchmark runs, then prints their
 * ratios at the end. RunSpecifiedBenchmarks calls ReportRuns as results arrive, which files them
 * in m_Figures under the figure's name, and Finalize once afterwards, which reads them back for
 * the ratio lines and the scaling table. m_Order keeps the order in which figures first appeared,
 * which the map, sorted by name, would lose. A ratio of 0 means there was no usable pair.
 */
#include "Benchmarks/Common/RatioReporter.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include "Runtime/Testing/Foundation/TestEnvironment.h"

namespace
{
// What a side other than Orlen's is called on the ratio line; empty for a side of no known kind.
std::string OtherSideName(const std::string& side)
{
    // rfind with position 0 can match at the start alone, so this is a prefix test: "Peer:zlib"
    // gives "zlib".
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
        // Aggregates such as the mean and the deviation arrive as runs too and would count as
        // extra repetitions; a run that ended in an error has no usable time.
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        // The name as registered: what Google Benchmark appends ("/iterations:1", "/manual_time") is
        // not part of the figure, its arguments are.
        const std::string& name = run.run_name.function_name;
        // The side is what follows the last slash, so a side's own name must not contain one.
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos)
            continue;
        // "Sort/Orlen" and "Sort/Peer:std" with the argument 4096 both become "Sort/4096", which
        // is how the two sides meet in one Figure.
        const std::string figureName = name.substr(0, slash) + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
        const std::string side = name.substr(slash + 1);
        const std::string other = OtherSideName(side);
        // A benchmark of no pair (the soak table's rows) is no figure.
        if (side != "Orlen" && other.empty())
            continue;
        // Checked before the lookup below, which inserts the figure.
        if (m_Figures.find(figureName) == m_Figures.end())
            m_Order.push_back(figureName);
        Figure& figure = m_Figures[figureName];
        // The adjusted time is per iteration, in the unit the benchmark was registered with.
        // Converting it lets sides with different units be compared: 2.5 ms is 2.5 * 1e9 / 1e3 =
        // 2,500,000 ns.
        const double nanoseconds = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                   benchmark::GetTimeUnitMultiplier(run.time_unit);
        const auto peak = run.counters.find("peak_MiB");
        if (side == "Orlen")
        {
            figure.orlenNanoseconds.push_back(nanoseconds);
            if (peak != run.counters.end())
                figure.orlenPeakMebibytes.push_back(peak->second.value);
        }
        else
        {
            figure.peerNanoseconds.push_back(nanoseconds);
            // A figure has room for one other side: the times of a second would join the same
            // list, and its name would replace the first.
            figure.peerName = other;
            if (peak != run.counters.end())
                figure.peerPeakMebibytes.push_back(peak->second.value);
        }
    }
}

namespace
{
// Needs at least one value; callers check for empty lists first. It sorts its own copy, because
// the figure's lists must stay in the order of the repetitions for Finalize to pair them. {4, 1,
// 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}
} // namespace

double RatioReporter::MedianRatio(const Figure& figure)
{
    // An empty list counts as a median of 0, so one test covers both a missing side and a division
    // by zero.
    const double peerMedian = figure.peerNanoseconds.empty() ? 0.0 : Median(figure.peerNanoseconds);
    return figure.orlenNanoseconds.empty() || peerMedian <= 0.0 ? 0.0 : Median(figure.orlenNanoseconds) / peerMedian;
}

double RatioReporter::MedianMemoryRatio(const Figure& figure)
{
    if (figure.orlenPeakMebibytes.empty() || figure.peerPeakMebibytes.empty())
        return 0.0;
    const double peerMedian = Median(figure.peerPeakMebibytes);
    return peerMedian <= 0.0 ? 0.0 : Median(figure.orlenPeakMebibytes) / peerMedian;
}

namespace
{
// A ratio's growth a doubling of the size between two sizes.
double GrowthADoubling(long long smallest, double first, long long largest, double last)
{
    // Takes the root of the total growth by the number of doublings. A ratio of 2 at n = 1000 and
    // 8 at n = 4000 grew fourfold over log2(4) = 2 doublings, so 4^(1/2) = 2 each. The sizes must
    // differ, or the exponent divides by zero.
    return std::pow(last / first, 1.0 / std::log2(double(largest) / double(smallest)));
}

bool MeetsScalingGoal(double doubling, double last)
{
    // Either condition is enough: a growth of 3.0 meets the goal with a last ratio of 8 and misses
    // it with 40.
    return doubling <= kScalingGoalDoubling || last <= kScalingGoalRatio;
}
} // namespace

void RatioReporter::PrintScalingTable()
{
    // The figures with a size after their last slash, by the name before it, smallest size first:
    // the time's ratio and the memory's (0 where not reported).
    std::vector<std::string> order;
    std::map<std::string, std::map<long long, std::pair<double, double>>> sizes;
    for (const std::string& name : m_Order)
    {
        const size_t slash = name.rfind('/');
        const std::string size = slash == std::string::npos ? std::string() : name.substr(slash + 1);
        const double ratio = MedianRatio(m_Figures[name]);
        // Keeps names whose last part is all digits, which std::stoll below relies on. A ratio of
        // 0 is left out because the growth divides by the first ratio.
        if (size.empty() || size.find_first_not_of("0123456789") != std::string::npos || ratio <= 0.0)
            continue;
        // With several arguments the last one is the size: "Fill/8/1024" is the shape "Fill/8" at
        // size 1024.
        const std::string shape = name.substr(0, slash);
        if (sizes.find(shape) == sizes.end())
            order.push_back(shape);
        sizes[shape][std::stoll(size)] = {ratio, MedianMemoryRatio(m_Figures[name])};
    }
    bool headed = false;
    int missed = 0;
    for (const std::string& shape : order)
    {
        const std::map<long long, std::pair<double, double>>& ratios = sizes[shape];
        // One size shows no growth, and the exponent needs two different sizes.
        if (ratios.size() < 2)
            continue;
        if (!headed)
        {
            std::printf("\nScaling (a figure measured at several sizes: its ratio at the smallest and the largest size n,\n"
                        "and the ratio's growth a doubling of n, (r2/r1)^(1/log2(n2/n1)), which is r2/r1 for n and 2n;\n"
                        "m1, m2 and their growth the same of the peak resident memory where both sides report it; the\n"
                        "goal: a growth of at most %.1fx a doubling, or a ratio of at most %.0fx at the largest size, in\n"
                        "time and in memory, \"MISS\" where a row does not meet it, \"met (<=10x only)\" where it grows faster\n"
                        "but stays within the ratio at this size):\n"
                        "  %-50s %8s %8s %8s %8s %11s %7s %7s %11s %s\n",
                        kScalingGoalDoubling, kScalingGoalRatio, "figure", "n1", "r1", "n2", "r2", "a doubling", "m1", "m2", "a doubling",
                        "goal");
            headed = true;
        }
        // The keys are numbers, so the first and last entries are the true extremes; as text, 4096
        // would sort before 512.
        const auto& [smallest, first] = *ratios.begin();
        const auto& [largest, last] = *ratios.rbegin();
        const double doubling = GrowthADoubling(smallest, first.first, largest, last.first);
        bool met = MeetsScalingGoal(doubling, last.first);
        bool grewPastGoal = doubling > kScalingGoalDoubling;
        std::printf("  %-50s %8lld %7.2fx %8lld %7.2fx %10.2fx", shape.c_str(), smallest, first.first, largest, last.first, doubling);
        // Memory counts towards the goal when both ends of the range have it; otherwise dashes
        // fill the columns and time alone decides.
        if (first.second > 0.0 && last.second > 0.0)
        {
            const double memoryDoubling = GrowthADoubling(smallest, first.second, largest, last.second);
            // Time and memory must both meet the goal, so a memory miss turns a row that passed on
            // time into a MISS.
            met = met && MeetsScalingGoal(memoryDoubling, last.second);
            grewPastGoal = grewPastGoal || memoryDoubling > kScalingGoalDoubling;
            std::printf(" %6.2fx %6.2fx %10.2fx", first.second, last.second, memoryDoubling);
        }
        else
            std::printf(" %7s %7s %11s", "-", "-", "-");
        // Met by the ratio alone: a growth past the goal that a larger size would show.
        std::printf(" %s\n", !met ? "MISS" : grewPastGoal ? "met (<=10x only)" : "met");
        missed += met ? 0 : 1;
    }
    if (headed)
        std::printf("  %d %s the goal\n", missed, missed == 1 ? "row misses" : "rows miss");
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    if (m_Order.empty())
        return;
    std::printf("\nRatios (median Orlen time / median peer time, same run; below 1.00 means Orlen is faster;\n"
                "range: the lowest and highest ratio of the repetitions paired in order; a floor is less than\n"
                "the same work, a budget a time to keep within, neither a peer):\n");
    for (const std::string& name : m_Order)
    {
        const Figure& figure = m_Figures[name];
        const double peerMedian = figure.peerNanoseconds.empty() ? 0.0 : Median(figure.peerNanoseconds);
        // Happens when one side was filtered out or ended in an error.
        if (figure.orlenNanoseconds.empty() || peerMedian <= 0.0)
        {
            std::printf("  %-50s (incomplete pair)\n", name.c_str());
            continue;
        }
        // With 5 repetitions on one side and 3 on the other, the range covers the first 3 pairs,
        // while the medians still use all the values.
        const size_t pairs = std::min(figure.orlenNanoseconds.size(), figure.peerNanoseconds.size());
        double lowest = 0.0;
        double highest = 0.0;
        for (size_t i = 0; i < pairs; ++i)
        {
            const double ratio = figure.peerNanoseconds[i] > 0.0 ? figure.orlenNanoseconds[i] / figure.peerNanoseconds[i] : 0.0;
            // The first pair sets both bounds; starting from 0 would hold the lowest at 0.
            lowest = i == 0 ? ratio : std::min(lowest, ratio);
            highest = i == 0 ? ratio : std::max(highest, ratio);
        }
        std::printf("  %-50s %6.2fx  range %.2f-%.2f over %zu  vs %s\n", name.c_str(),
                    Median(figure.orlenNanoseconds) / peerMedian, lowest, highest, pairs, figure.peerName.c_str());
    }
    PrintScalingTable();
    std::fflush(stdout);
}

int RunBenchmarksWithRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken Google Benchmark's own flags out of argv, so anything left
    // besides the program's name ends the run here with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    EnsureFoundationTestEnvironment(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
