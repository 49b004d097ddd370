// The soak table: every repeated action of PlayerSoakRows.h played N and 4N times, each count in a
// player run of its own (the two side by side), and what the player holds at the end of each
// compared. Every run ends the same way: the action's last repetition, frames in which nothing is
// made (a soak behaviour's SettleFrames, the menu's or the AR scene's settle below), the same scene
// as at the start, then the player's "-memoryreport": a full managed collection whose finalizers
// run, and the line with the resident sizes, the C heap's, the engine allocators' and the managed
// heap's bytes in use (PlayerMemoryReport.h). The peak resident size is the one wait4 gives. A row
// is a MISS where the 4N run holds more than the N run by over 1 MiB + 2 % of N's figure in any of
// peak resident memory, the C heap, the engine allocators or the managed heap. The table is
// printed after the benchmarks, as Markdown (docs/Status.md keeps it).
#include "Benchmarks/Common/RatioReporter.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "Benchmarks/Common/ProgramRunner.h"
#include "Benchmarks/PlayerSoakRows.h"
#include "Runtime/Player/Executable/PlayerMemoryReport.h"
#include "Runtime/Testing/Platform/FreeUdpPort.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Testing/Player/XServer.h"
#include "Samples/SampleApp/SampleApp.h"

namespace
{
// A visit: the Start button tapped once the menu's splash has faded, the AR scene shown and tracking
// for kVisitArFrames, the Back button; each load takes the tap's frame, the panel's fade-in and the
// load itself. After the last visit the menu settles.
constexpr int kStartTapAfterMenuFrames = SampleApp::kStartTapFrame - 1;
constexpr int kLoadFrames = 1 + SampleApp::kFramesPerSecond + 2;
constexpr int kVisitArFrames = 5 * SampleApp::kFramesPerSecond;
constexpr int kMenuSettleFrames = 2 * SampleApp::kFramesPerSecond;
// The AR scene after the lost-and-found feed's last frame, as long as a soak behaviour's settle.
constexpr int kArSettleFrames = 30;
// A script row's frames at most: a repetition that takes longer is a row that does not finish.
constexpr int kScriptFramesPerRepetition = 60;
constexpr int kScriptFramesBeyond = 600;

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kMissBytes = kMiB;
constexpr double kMissShare = 0.02;

// What one run held at its end.
struct SoakSide
{
    double seconds = 0.0;
    double peakResidentBytes = 0.0; // from wait4
    PlayerMemoryReading reading;
};

struct SoakResult
{
    const SoakRow* row = nullptr;
    SoakSide sides[2]; // N, 4N
    std::string error;
};

std::vector<SoakResult>& Results()
{
    static std::vector<SoakResult> s_Results;
    return s_Results;
}

// The measures the table compares, as bytes of a side.
struct SoakMeasure
{
    const char* heading;
    double (*bytes)(const SoakSide& side);
};
constexpr SoakMeasure kSoakMeasures[] = {
    {"peak resident", [](const SoakSide& side) { return side.peakResidentBytes; }},
    {"C heap in use", [](const SoakSide& side) { return double(side.reading.heapInUseBytes); }},
    {"engine allocators in use", [](const SoakSide& side) { return double(side.reading.engineInUseBytes); }},
    {"managed heap in use", [](const SoakSide& side) { return double(side.reading.managedUsedBytes); }},
};

bool Misses(const SoakMeasure& measure, const SoakResult& result)
{
    const double n = measure.bytes(result.sides[0]);
    return measure.bytes(result.sides[1]) - n > kMissBytes + kMissShare * n;
}

// The X server the window rows play on, started when first asked for.
const ScopedXServer& XServer()
{
    static ScopedXServer s_Server;
    return s_Server;
}

// One run of a row at a count: its bundle, its player's command line and what its output must say.
class SoakRun
{
public:
    SoakRun(const SoakRow& row, int repetitions, const std::filesystem::path& folder)
        : m_Row(row), m_Repetitions(repetitions), m_Name(std::string(row.name) + "-" + std::to_string(repetitions)),
          m_Bundle(ORLEN_SAMPLE_APP_PATH), m_Log((folder / (m_Name + ".log")).string())
    {
        if (row.action != SoakAction::kVisit)
            m_Bundle = (folder / m_Name).string();
        else
            m_Touches = (folder / (m_Name + "-touches.txt")).string();
        if (HasPeer())
        {
            m_PeerBundle = (folder / (m_Name + "-peer")).string();
            m_PeerLog = (folder / (m_Name + "-peer.log")).string();
            m_Port = FreeUdpPort();
        }
    }

    // Starts the sample-data program on the run's bundle; 0 when the run needs none (a visit plays
    // the build's app) or it could not be started.
    // A peer's writer is started beside it and waited for before the players start.
    pid_t StartWriter()
    {
        if (m_Row.action == SoakAction::kVisit)
            return 0;
        if (HasPeer())
        {
            if (m_Port == 0)
                return 0;
            m_PeerWriter = StartProgram(WriterArguments(m_PeerBundle, m_Row.peer), m_PeerLog + ".writer");
        }
        return StartProgram(WriterArguments(m_Bundle, m_Row.name), m_Log + ".writer");
    }

    // The player on the run's bundle; 0 when it could not be started (the touches not written).
    pid_t StartPlayer()
    {
        std::vector<std::string> arguments = {ORLEN_PLAYER_PATH, "-bundle", m_Bundle, "-memoryreport", "-frames", std::to_string(Frames())};
        if (m_Row.action == SoakAction::kVisit)
        {
            if (!WriteVisitTouches())
                return 0;
            arguments.insert(arguments.end(), {"-touches", m_Touches});
        }
        else if (!m_Row.menu)
            arguments.insert(arguments.end(), {"-level", "1"});
        std::istringstream options(m_Row.playerOptions);
        for (std::string option; options >> option;)
            arguments.push_back(option);
        std::vector<std::string> environment;
        if (m_Row.InWindow())
            environment.push_back("DISPLAY=" + XServer().Display());
        if (HasPeer())
        {
            if (m_PeerWriter == 0 || !WaitForProgram(m_PeerWriter))
                m_PeerProblem = "the peer's app could not be written (see " + m_PeerLog + ".writer)";
            else
                m_Peer = StartProgram(PeerPlayerArguments(arguments), m_PeerLog, environment);
            if (m_Peer == 0)
                return 0;
        }
        m_StartedAt = MonotonicSeconds();
        return StartProgram(arguments, m_Log, environment);
    }

    // What the player held, read from its end and its output (the run's bundle goes then); empty, or
    // why the run is not one the row asked for.
    std::string Finish(const ProgramEnd& end, SoakSide& side) const
    {
        side.seconds = end.endedAt - m_StartedAt;
        side.peakResidentBytes = end.peakMebibytes * kMiB;
        const std::string output = ReadFileDirectly(m_Log);
        const bool read = FindPlayerMemoryReport(output, side.reading);
        if (m_Row.action != SoakAction::kVisit)
        {
            std::error_code ignored;
            std::filesystem::remove_all(m_Bundle, ignored);
        }
        std::string problem;
        if (!end.succeeded)
            problem = "the player failed";
        else if (!read)
            problem = "the player printed no memory report";
        else if (m_Row.InWindow() && output.find("Window layer up on the x11 video driver") == std::string::npos)
            problem = "the player opened no window";
        else if (m_Row.action == SoakAction::kScript &&
                 output.find("Soak " + std::string(m_Row.name) + ": " + std::to_string(m_Repetitions) + " repetitions done") == std::string::npos)
            problem = "the soak did not finish its repetitions within its frames";
        else if (m_Row.action == SoakAction::kVisit && Occurrences(output, "Installing the AR behaviour component factory") != m_Repetitions)
            problem = "not every visit reached the AR scene";
        else if (m_Row.action == SoakAction::kLostAndFound && output.find("Player ran " + std::to_string(Frames()) + " frames") == std::string::npos)
            problem = "the player did not play the whole feed";
        // A peer that never started explains the player that did not either.
        const std::string peerProblem = FinishPeer();
        if (!peerProblem.empty() && (problem.empty() || !m_PeerProblem.empty()))
            return peerProblem;
        return problem.empty() ? problem : problem + " (see " + m_Log + ")";
    }

private:
    bool HasPeer() const { return m_Row.action == SoakAction::kScript && m_Row.peer[0] != '\0'; }

    // The sample-data program's command for the app with the soak behaviour into the bundle (the
    // lost-and-found feed instead for that row).
    std::vector<std::string> WriterArguments(const std::string& bundle, const std::string& soak) const
    {
        const std::string managed = std::string(ORLEN_SAMPLE_APP_PATH) + "/Data/Managed/";
        std::vector<std::string> arguments = {ORLEN_SAMPLE_DATA_PATH, bundle, "-app"};
        if (m_Row.action == SoakAction::kLostAndFound)
            arguments.insert(arguments.end(), {"-lostandfound", std::to_string(m_Repetitions)});
        else
            arguments.insert(arguments.end(), {"-feedfrom", ORLEN_SAMPLE_APP_PATH, m_Row.menu ? "-menusoak" : "-soak", soak,
                                               std::to_string(m_Repetitions), "-assembly", ORLEN_SOAK_SCRIPTS_ASSEMBLY_PATH});
        if (HasPeer())
            arguments.insert(arguments.end(), {"-soakport", std::to_string(m_Port)});
        for (const char* assembly : SampleApp::kAppAssemblies)
            arguments.insert(arguments.end(), {"-assembly", managed + assembly});
        return arguments;
    }

    // The row's player command on the peer's bundle, without the memory report.
    std::vector<std::string> PeerPlayerArguments(std::vector<std::string> arguments) const
    {
        std::replace(arguments.begin(), arguments.end(), m_Bundle, m_PeerBundle);
        arguments.erase(std::remove(arguments.begin(), arguments.end(), std::string("-memoryreport")), arguments.end());
        return arguments;
    }

    // Empty, or why the peer did not play its part.
    std::string FinishPeer() const
    {
        if (!HasPeer())
            return std::string();
        if (!m_PeerProblem.empty())
            return m_PeerProblem;
        const bool succeeded = WaitForProgramEnd(m_Peer).succeeded;
        std::error_code ignored;
        std::filesystem::remove_all(m_PeerBundle, ignored);
        const std::string done = "Soak " + std::string(m_Row.peer) + ": " + std::to_string(m_Repetitions) + " repetitions done";
        if (!succeeded || ReadFileDirectly(m_PeerLog).find(done) == std::string::npos)
            return "the peer " + std::string(m_Row.peer) + " did not play its part (see " + m_PeerLog + ")";
        return std::string();
    }

    // The menu's first frame before visit `visit` (after the last, the settle's first).
    static int VisitMenuFirstFrame(int visit)
    {
        return 1 + visit * (kStartTapAfterMenuFrames + kLoadFrames + kVisitArFrames + kLoadFrames);
    }

    int Frames() const
    {
        switch (m_Row.action)
        {
        case SoakAction::kVisit:
            return VisitMenuFirstFrame(m_Repetitions) + kMenuSettleFrames;
        case SoakAction::kLostAndFound:
            // The first frame is the menu's; the AR scene replaces it and its feed starts in the next.
            return 1 + SampleApp::LostAndFoundFeedFrames(m_Repetitions) + kArSettleFrames;
        case SoakAction::kScript:
            break;
        }
        return m_Repetitions * kScriptFramesPerRepetition + kScriptFramesBeyond;
    }

    bool WriteVisitTouches() const
    {
        std::ofstream touches(m_Touches);
        touches << "# the soak's visits: Start, the AR scene, Back\n";
        for (int visit = 0; visit < m_Repetitions; ++visit)
        {
            const int start = VisitMenuFirstFrame(visit) + kStartTapAfterMenuFrames;
            const int back = start + kLoadFrames + kVisitArFrames;
            touches << start << ' ' << 2 * visit + 1 << " began " << SampleApp::kStartButtonX << ' ' << SampleApp::kStartButtonY << '\n'
                    << start + 1 << ' ' << 2 * visit + 1 << " ended " << SampleApp::kStartButtonX << ' ' << SampleApp::kStartButtonY << '\n'
                    << back << ' ' << 2 * visit + 2 << " began " << SampleApp::kBackButtonX << ' ' << SampleApp::kBackButtonY << '\n'
                    << back + 1 << ' ' << 2 * visit + 2 << " ended " << SampleApp::kBackButtonX << ' ' << SampleApp::kBackButtonY << '\n';
        }
        return touches.good();
    }

    const SoakRow& m_Row;
    int m_Repetitions;
    std::string m_Name;
    std::string m_Bundle;
    std::string m_Log;
    std::string m_Touches;
    double m_StartedAt = 0.0;
    // The peer: its bundle, log, writer and player, and the port both ends use.
    std::string m_PeerBundle;
    std::string m_PeerLog;
    uint16_t m_Port = 0;
    pid_t m_PeerWriter = 0;
    pid_t m_Peer = 0;
    std::string m_PeerProblem;
};

std::filesystem::path SoakFolder()
{
    static TemporaryFolder s_Temporary{"player-soak-bench"};
    return std::filesystem::path(s_Temporary.Path());
}

// The row at N and 4N, side by side: both bundles written, then both players run.
SoakResult PlaySoakRow(const SoakRow& row)
{
    SoakResult result;
    result.row = &row;
    if (row.InWindow() && !XServer().Started())
    {
        result.error = "no X server for the window: " + XServer().Error();
        return result;
    }
    SoakRun runs[2] = {{row, row.repetitions, SoakFolder()}, {row, 4 * row.repetitions, SoakFolder()}};
    pid_t writers[2] = {runs[0].StartWriter(), runs[1].StartWriter()};
    for (pid_t writer : writers)
        if (writer != 0 && !WaitForProgram(writer))
            result.error = "the sample app with the soak could not be written (see " + SoakFolder().string() + "/*.log.writer)";
    if (row.action != SoakAction::kVisit && (writers[0] == 0 || writers[1] == 0))
        result.error = "the sample-data program could not be started";
    if (!result.error.empty())
        return result;
    pid_t players[2] = {runs[0].StartPlayer(), runs[1].StartPlayer()};
    for (int i = 0; i < 2; ++i)
    {
        const std::string problem = runs[i].Finish(WaitForProgramEnd(players[i]), result.sides[i]);
        if (result.error.empty())
            result.error = problem;
    }
    return result;
}

void MeasureSoakRow(benchmark::State& state, const SoakRow& row)
{
    for (auto _ : state)
    {
        const SoakResult result = PlaySoakRow(row);
        Results().push_back(result);
        if (!result.error.empty())
        {
            state.SkipWithError(result.error.c_str());
            return;
        }
        state.SetIterationTime(std::max(result.sides[0].seconds, result.sides[1].seconds));
        for (const SoakMeasure& measure : kSoakMeasures)
        {
            std::string counter = std::string(measure.heading) + " +MiB";
            for (char& letter : counter)
                letter = letter == ' ' ? '_' : letter;
            state.counters[counter] = (measure.bytes(result.sides[1]) - measure.bytes(result.sides[0])) / kMiB;
        }
    }
}

void PrintSoakTable()
{
    if (Results().empty())
        return;
    std::printf("\nSoak table: what the player holds at the end after N and 4N repetitions, in MiB (N -> 4N, +difference); MISS where "
                "4N holds more than N by over 1 MiB + 2 %% of N's figure in any of these\n\n| row | N, 4N |");
    for (const SoakMeasure& measure : kSoakMeasures)
        std::printf(" %s |", measure.heading);
    std::printf(" |\n|---|---|");
    for (size_t i = 0; i < std::size(kSoakMeasures); ++i)
        std::printf("---|");
    std::printf("---|\n");
    for (const SoakResult& result : Results())
    {
        std::printf("| %s | %d, %d |", result.row->name, result.row->repetitions, 4 * result.row->repetitions);
        if (!result.error.empty())
        {
            std::printf(" %s |", result.error.c_str());
            for (size_t i = 1; i < std::size(kSoakMeasures); ++i)
                std::printf(" |");
            std::printf(" not measured |\n");
            continue;
        }
        bool missed = false;
        for (const SoakMeasure& measure : kSoakMeasures)
        {
            const bool misses = Misses(measure, result);
            missed = missed || misses;
            const double n = measure.bytes(result.sides[0]) / kMiB;
            const double fourN = measure.bytes(result.sides[1]) / kMiB;
            std::printf(misses ? " %.1f -> %.1f (**%+.1f**) |" : " %.1f -> %.1f (%+.1f) |", n, fourN, fourN - n);
        }
        std::printf(" %s |\n", missed ? "MISS" : "ok");
    }
    std::fflush(stdout);
}

const bool s_Registered = [] {
    for (const SoakRow& row : kSoakRows)
        benchmark::RegisterBenchmark((std::string("Soak/") + row.name).c_str(), [&row](benchmark::State& state) { MeasureSoakRow(state, row); })
            ->Iterations(1)
            ->Repetitions(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    return true;
}();
} // namespace

int main(int argc, char** argv)
{
    const int status = RunBenchmarksWithRatios(argc, argv);
    PrintSoakTable();
    return status;
}
