// What the soak benchmark plays, at a few repetitions: the app written with a soak behaviour
// repeats its pair, settles and quits with the player's memory report, from the scene it was
// placed in; the lost-and-found feed loses and finds the poster as often as asked; and the writer
// refuses a soak it cannot place.
#include <gtest/gtest.h>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>
#include "Runtime/Player/Executable/PlayerMemoryReport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Platform/FreeUdpPort.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Samples/SampleApp/SampleApp.h"
#include "Samples/SampleApp/SampleAppFeed.h"
#include "Samples/SampleApp/Tests/SampleAppRunCommand.h"

namespace
{
constexpr int kRepetitions = 2;
// Far more than a few repetitions take: a soak that does not quit by itself is seen running to it.
constexpr int kFrameCap = 1000;
// The same in real time (60 frames a second), with room for the other end's start in a second player
// on a loaded machine: the soaks quit by themselves, so the cap is reached only by a run that hangs.
constexpr int kRealTimeFrameCap = 12000;

// The soak behaviours' assembly, which the writer takes beside the app's to place a soak.
constexpr const char* kSoakAssembly = ORLEN_SOAK_SCRIPTS_ASSEMBLY_PATH;

bool HasMemoryReport(const std::string& output)
{
    PlayerMemoryReading reading;
    return FindPlayerMemoryReport(output, reading) && reading.residentBytes > 0;
}

int FramesRun(const std::string& output)
{
    const size_t at = output.find("Player ran ");
    return at == std::string::npos ? -1 : std::atoi(output.c_str() + at + 11);
}
} // namespace

TEST(SampleAppSoak, ASoakRepeatsItsPairSettlesAndQuitsWithTheMemoryReportFromItsScene)
{
    const struct
    {
        const char* name;
        bool menu;
    } soaks[] = {{"InstantiateFigure", false}, {"Coroutines", true}};
    for (const auto& soak : soaks)
    {
        SCOPED_TRACE(soak.name);
        TemporaryFolder bundle;
        const ProgramRun written = RunProgram(SampleDataCommand(bundle.Path(), std::string("-app -feedfrom '") + ORLEN_SAMPLE_APP_PATH + "' " +
                                                                                  (soak.menu ? "-menusoak " : "-soak ") + soak.name + " " +
                                                                                  std::to_string(kRepetitions),
                                                                 kSoakAssembly));
        ASSERT_EQ(written.status, 0) << written.output;
        const std::string play = "-bundle '" + bundle.Path() + "' -memoryreport -frames " + std::to_string(kFrameCap);
        const ProgramRun run = RunProgram(ShellPlayerCommand(play + (soak.menu ? "" : " -level 1")));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("Soak ") + soak.name + ": " + std::to_string(kRepetitions) + " repetitions done"),
                  std::string::npos)
            << run.output;
        const int frames = FramesRun(run.output);
        EXPECT_GT(frames, kRepetitions + 30) << "the settle's frames after the repetitions";
        EXPECT_LT(frames, kFrameCap) << "the soak quits by itself";
        EXPECT_TRUE(HasMemoryReport(run.output)) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("the scene has no"), std::string::npos) << run.output;

        // In the other scene there is none: the run goes on to its last frame.
        const ProgramRun elsewhere = RunProgram(ShellPlayerCommand("-bundle '" + bundle.Path() + "' -frames 60" + (soak.menu ? " -level 1" : "")));
        ASSERT_EQ(elsewhere.status, 0) << elsewhere.output;
        EXPECT_EQ(FramesRun(elsewhere.output), 60) << elsewhere.output;
        EXPECT_EQ(elsewhere.output.find("repetitions done"), std::string::npos) << elsewhere.output;
    }
}

// The sound, particle, UI, AR-session and network soaks at a few repetitions: each plays its pair
// and quits without a complaint of its own (a line that starts with its name), the network soak
// against its other end in a second player on one free port (-soakport), which plays its part too.
TEST(SampleAppSoak, EachScriptSoakPlaysItsPairWithoutAComplaint)
{
    const struct
    {
        const char* name;
        bool menu;
        const char* peer; // the other end's soak, in a second player
    } soaks[] = {{"AudioClips", false, nullptr},      {"AudioPlayedOut", true, nullptr}, {"ParticlesPlayed", false, nullptr},
                 {"TextCounter", true, nullptr},      {"UIElements", true, nullptr},     {"ArCameraRestart", false, nullptr},
                 {"NetworkClient", true, "NetworkServer"}};
    const std::string count = std::to_string(kRepetitions);
    for (const auto& soak : soaks)
    {
        SCOPED_TRACE(soak.name);
        TemporaryFolder folder;
        const std::string bundle = folder.Join("app"), peerBundle = folder.Join("peer");
        const std::string port = soak.peer != nullptr ? " -soakport " + std::to_string(FreeUdpPort()) : std::string();
        const std::string placed = std::string(" -feedfrom '") + ORLEN_SAMPLE_APP_PATH + "' " + (soak.menu ? "-menusoak " : "-soak ");
        const ProgramRun written = RunProgram(SampleDataCommand(bundle, "-app" + placed + soak.name + " " + count + port, kSoakAssembly));
        ASSERT_EQ(written.status, 0) << written.output;
        const std::string frames = " -frames " + std::to_string(soak.peer != nullptr ? kRealTimeFrameCap : kFrameCap);
        std::string command = ShellPlayerCommand("-bundle '" + bundle + "'" + frames + (soak.menu ? "" : " -level 1"));
        if (soak.peer != nullptr)
        {
            const ProgramRun peerWritten = RunProgram(SampleDataCommand(peerBundle, "-app" + placed + soak.peer + " " + count + port, kSoakAssembly));
            ASSERT_EQ(peerWritten.status, 0) << peerWritten.output;
            // Both in real time, as two players on one machine run; the run's status is both's.
            command = "(" + ShellPlayerCommand("-bundle '" + peerBundle + "' -realtime" + frames) + ") > '" + folder.Join("peer.log") +
                      "' 2>&1 & " + command + " -realtime; status=$?; wait $! || status=1; exit $status";
        }
        const ProgramRun run = RunProgram(command);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("Soak ") + soak.name + ": " + count + " repetitions done"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find(std::string("\n") + soak.name + ": "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        if (soak.peer == nullptr)
            continue;
        const std::string peerOutput = ReadFileDirectly(folder.Join("peer.log"));
        EXPECT_NE(peerOutput.find(std::string("Soak ") + soak.peer + ": " + count + " repetitions done"), std::string::npos) << peerOutput;
        EXPECT_EQ(peerOutput.find(std::string("\n") + soak.peer + ": "), std::string::npos) << peerOutput;
    }
}

namespace
{
// The object counts the unloads of unused assets reported, in order.
std::vector<int> LoadedObjectCounts(const std::string& output)
{
    static const std::string kCount = "Loaded Objects now: ";
    std::vector<int> counts;
    for (size_t at = output.find(kCount); at != std::string::npos; at = output.find(kCount, at + kCount.size()))
        counts.push_back(std::atoi(output.c_str() + at + kCount.size()));
    return counts;
}
} // namespace

// The soaks of objects a script makes and of loads, played in the menu: each does its repetitions
// without an error, and every unload after a load leaves as many objects loaded as the one before
// (what a repetition loaded went with it). The soak's own scene and resource are in the app only
// when a soak is placed.
TEST(SampleAppSoak, MadeObjectAndLoadSoaksGiveBackWhatEachRepetitionTook)
{
    // Three, so that two unloads follow the first.
    constexpr int kLoadRepetitions = 3;
    const struct
    {
        const char* name;
        bool unloads;
    } soaks[] = {{"Textures", false}, {"Meshes", false}, {"Materials", false}, {"RenderTextures", false},
                 {"TemporaryRenderTextures", false}, {"AdditiveScene", true}, {"ResourcesLoad", true}};
    for (const auto& soak : soaks)
    {
        SCOPED_TRACE(soak.name);
        TemporaryFolder bundle;
        const ProgramRun written = RunProgram(SampleDataCommand(bundle.Path(), std::string("-app -feedfrom '") + ORLEN_SAMPLE_APP_PATH +
                                                                                  "' -menusoak " + soak.name + " " + std::to_string(kLoadRepetitions),
                                                                 kSoakAssembly));
        ASSERT_EQ(written.status, 0) << written.output;
        EXPECT_TRUE(PathExistsDirectly(bundle.Join("Data/level1")));
        EXPECT_TRUE(PathExistsDirectly(bundle.Join("Data/resources.assets")));
        const ProgramRun run = RunProgram(ShellPlayerCommand("-bundle '" + bundle.Path() + "' -frames " + std::to_string(kFrameCap)));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(std::string("Soak ") + soak.name + ": " + std::to_string(kLoadRepetitions) + " repetitions done"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("has no"), std::string::npos) << run.output;
        const std::vector<int> counts = LoadedObjectCounts(run.output);
        if (!soak.unloads)
            continue;
        ASSERT_EQ(int(counts.size()), kLoadRepetitions) << run.output;
        for (int count : counts)
            EXPECT_EQ(count, counts.front()) << run.output;
    }
    EXPECT_FALSE(PathExistsDirectly(std::string(ORLEN_SAMPLE_APP_PATH) + "/Data/level1"));
    EXPECT_FALSE(PathExistsDirectly(std::string(ORLEN_SAMPLE_APP_PATH) + "/Data/resources.assets"));
}

// The truth of the feed says the poster leaves the view as often as asked, and the AR scene over
// it loses the poster and finds it again each time.
TEST(SampleAppSoak, TheLostAndFoundFeedLosesAndFindsThePosterAsOftenAsAsked)
{
    TemporaryFolder bundle;
    const ProgramRun written = RunProgram(SampleDataCommand(bundle.Path(), "-app -lostandfound " + std::to_string(kRepetitions)));
    ASSERT_EQ(written.status, 0) << written.output;
    std::vector<SampleFeedTruth> truth;
    ASSERT_TRUE(ReadSampleFeedTruth(bundle.Join("Data/" + std::string(SampleApp::kFeedTruthFile)), truth));
    ASSERT_EQ(int(truth.size()), SampleApp::LostAndFoundFeedFrames(kRepetitions));
    int departures = 0;
    for (size_t frame = 1; frame < truth.size(); ++frame)
        departures += truth[frame - 1].inView && !truth[frame].inView ? 1 : 0;
    EXPECT_EQ(departures, kRepetitions);
    EXPECT_TRUE(truth.front().inView);
    EXPECT_TRUE(truth.back().inView);

    const std::string log = bundle.Join("tracking.txt");
    const int frames = 1 + int(truth.size()) + 10;
    const ProgramRun run = RunProgram(ShellPlayerCommand("-bundle '" + bundle.Path() + "' -level 1 -frames " + std::to_string(frames) +
                                                         " -arlog '" + log + "'"));
    ASSERT_EQ(run.status, 0) << run.output;
    // "frame target status pose...": a found poster is detected once, then tracked, until it is lost.
    int detections = 0, losses = 0;
    bool found = false;
    std::istringstream lines(ReadFileDirectly(log));
    for (std::string line; std::getline(lines, line);)
    {
        std::istringstream fields(line);
        int frame = 0, status = 0;
        std::string target;
        if (!(fields >> frame >> target >> status) || target != SampleApp::kPosterName)
            continue;
        const bool now = status == 2 || status == 3 || status == 4;
        detections += status == 2 ? 1 : 0;
        losses += found && !now ? 1 : 0;
        found = now;
    }
    EXPECT_EQ(detections, kRepetitions + 1);
    EXPECT_EQ(losses, kRepetitions);
    EXPECT_TRUE(found) << "in view at the end";
}

TEST(SampleAppSoak, TheWriterRefusesASoakItCannotPlace)
{
    TemporaryFolder bundle;
    const std::string feed = std::string(" -feedfrom '") + ORLEN_SAMPLE_APP_PATH + "'";
    const struct
    {
        std::string options;
        bool soakAssembly;
        int status;
        const char* message;
    } cases[] = {
        {"-soak InstantiateFigure 2", true, 2, "-soak, -menusoak and -lostandfound need -app: only the app plays them"},
        {"-lostandfound 2", true, 2, "-soak, -menusoak and -lostandfound need -app"},
        {"-app -soakport 4000" + feed, true, 2, "-soakport sets a soak's port: it needs -soak or -menusoak"},
        {"-app -menusoak Coroutines 2 -soakport 4000" + feed, true, 1, "No field port on Coroutines"},
        {"-app -lostandfound 2" + feed, true, 2, "-lostandfound makes a feed of its own, which -feedfrom would replace"},
        {"-app -soak InstantiateFigure 2" + feed, false, 1, "A soak needs OrlenSoakScripts.dll among the assemblies"},
        {"-app -menusoak NoSuchSoak 2" + feed, true, 1, "No soak behaviour named NoSuchSoak in OrlenSoakScripts.dll"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.options);
        const ProgramRun run = RunProgram(SampleDataCommand(bundle.Path(), c.options, c.soakAssembly ? kSoakAssembly : ""));
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}
