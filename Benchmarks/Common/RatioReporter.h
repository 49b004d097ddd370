#pragma once
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// Benchmarks come in pairs named "<figure>/Orlen" and "<figure>/<kind>:<name>", where the kind says
// what Orlen is measured against: "Peer" (other code doing the same work), "Floor" (less than the
// same work, such as copying the bytes the work produces: a bound no implementation reaches) or
// "Budget" (a time to keep within, such as a frame at 30 fps). The reporter prints Google
// Benchmark's usual table, then one line per figure: the median of Orlen's times per iteration
// divided by the median of the other side's (below 1 means Orlen is faster), and the lowest and
// highest ratio of the repetitions paired in order, all measured in this run; floors and budgets
// are named as such on the line. A figure measured at several sizes (registered with the size as
// its argument, "<figure>/<kind>/<size>") also gets a line in a scaling table: its ratio at the
// smallest and the largest size and how much that ratio grows a doubling of the size. Where both
// sides report their peak resident memory (the "peak_MiB" counter), the line has the memory's
// ratios and growth too. A line whose growth a doubling exceeds kScalingGoalDoubling in time or
// in memory, and whose ratio at the largest size exceeds kScalingGoalRatio, is marked as missing
// the goal; one that grows faster but meets the goal by its ratio alone is marked so too (a larger
// size would show it). A benchmark named otherwise is in Google Benchmark's table alone.
inline constexpr double kScalingGoalDoubling = 2.3;
inline constexpr double kScalingGoalRatio = 10.0;
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Figure
    {
        std::vector<double> orlenNanoseconds;
        std::vector<double> peerNanoseconds;
        std::string peerName; // with "floor: " or "budget: " before it when it is no peer
        std::vector<double> orlenPeakMebibytes;
        std::vector<double> peerPeakMebibytes;
    };
    // The median of Orlen's times over the median of the other side's; 0 for an incomplete pair.
    static double MedianRatio(const Figure& figure);
    // The same of the peak memory; 0 where a side did not report it.
    static double MedianMemoryRatio(const Figure& figure);
    void PrintScalingTable();

    std::map<std::string, Figure> m_Figures;
    std::vector<std::string> m_Order;
};

// The main of every benchmark executable: every benchmark runs on at least the foundation level of
// the test environment (Runtime/Testing/Foundation/TestEnvironment.h); one that needs a higher level
// asks for it before it builds its data.
int RunBenchmarksWithRatios(int argc, char** argv);

#define ORLEN_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return RunBenchmarksWithRatios(argc, argv); }
