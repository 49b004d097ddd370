#include "Benchmarks/Common/RatioReporter.h"
#include <cstdio>
#include "Runtime/Testing/Foundation/TestEnvironment.h"

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
        if (run.run_type != Run::RT_Iteration || run.error_occurred)
            continue;
        const std::string name = run.benchmark_name();
        const size_t slash = name.rfind('/');
        if (slash == std::string::npos)
            continue;
        const std::string figureName = name.substr(0, slash);
        const std::string side = name.substr(slash + 1);
        if (m_Figures.find(figureName) == m_Figures.end())
            m_Order.push_back(figureName);
        Figure& figure = m_Figures[figureName];
        const double nanoseconds = run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                                   benchmark::GetTimeUnitMultiplier(run.time_unit);
        if (side == "Orlen")
            figure.orlenNanoseconds = nanoseconds;
        else if (side.rfind("Peer:", 0) == 0)
        {
            figure.peerNanoseconds = nanoseconds;
            figure.peerName = side.substr(5);
        }
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\nRatios (Orlen time / peer time, same run; below 1.00 means Orlen is faster):\n");
    for (const std::string& name : m_Order)
    {
        const Figure& figure = m_Figures[name];
        if (figure.orlenNanoseconds < 0 || figure.peerNanoseconds <= 0)
        {
            std::printf("  %-50s (incomplete pair)\n", name.c_str());
            continue;
        }
        std::printf("  %-50s %6.2fx  vs %s\n", name.c_str(), figure.orlenNanoseconds / figure.peerNanoseconds,
                    figure.peerName.c_str());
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
