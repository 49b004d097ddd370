#include <gtest/gtest.h>
#include <sys/stat.h>
#include <filesystem>
#include <sstream>
#include <utility>
#include <string>
#include <vector>
#include "Runtime/Player/Executable/PlayerMemoryReport.h"
#include "Runtime/Player/Executable/PlayerProgram.h"
#include "Runtime/Player/Executable/PlayerShellEngine.h"
#include "Samples/SampleApp/SampleScene.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Foundation/ScopedCommandLine.h"

namespace
{
ProgramRun RunPlayer(const std::string& arguments, const std::string& environment = std::string())
{
    return RunProgram(environment + " '" + ORLEN_PLAYER_PROGRAM + "' " + arguments);
}

ProgramRun RunShellPlayer(const std::string& arguments, const std::string& environment = std::string())
{
    return RunProgram(environment + " " + ShellPlayerCommand(arguments));
}
} // namespace

TEST(PlayerProgram, RunsTheSampleBundleHeadlessForTheFramesAskedAndExitsCleanly)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const ProgramRun run = RunPlayer("-batchmode -frames 3 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // Every global manager this build has a class for is in the bundle: none is made from code.
    EXPECT_EQ(MaskThreadIDs(run.output), PlayerStartupOutput() + "Player ran 3 frames\n");
}

TEST(PlayerProgram, FindsTheSoundOfTheBundleItWasGiven)
{
    // The clip's resource lies in the bundle's data folder, not beside the program. The sound's
    // search passes the user's config folder too, which a new user's first run makes, saying so once.
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), "-audio");
    const TemporaryFolder home("home");
    ASSERT_EQ(mkdir(home.Join(".config").c_str(), 0755), 0);
    const ProgramRun run = RunPlayer("-batchmode -frames 3 -bundle '" + folder.Path() + "'", "HOME='" + home.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string startup = PlayerStartupOutput();
    const std::string firstLine = startup.substr(0, startup.find('\n') + 1);
    EXPECT_EQ(MaskThreadIDs(run.output), firstLine + "Creating user config folder: " + home.Join(".config/orlen3d") + "\n" +
                                             startup.substr(firstLine.size()) + "Player ran 3 frames\n");
}

TEST(PlayerProgram, ABundleWithoutMainDataEndsWithStatusOneBeforeAnythingStarts)
{
    TemporaryFolder folder;
    const ProgramRun run = RunPlayer("-batchmode -frames 3 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "No mainData file was found, quitting player!\n   engine intialization failed\n");
}

TEST(PlayerProgram, EachOfTheSixKeyManagersMustBePreloadedInItsOrder)
{
    struct Case
    {
        const char* manager;
        int slot;
        int position;
    };
    for (const Case& c : {Case{"PlayerSettings", 0, 0}, Case{"InputManager", 1, 1}, Case{"BuildSettings", 10, 2},
                          Case{"GraphicsSettings", 6, 3}, Case{"QualitySettings", 11, 4},
                          Case{"RuntimeInitializeOnLoadManager", 18, 5}})
    {
        SCOPED_TRACE(c.manager);
        TemporaryFolder folder;
        WriteSampleBundleWithProgram(folder.Path(), c.manager);
        const ProgramRun run = RunPlayer("-batchmode -frames 1 -bundle '" + folder.Path() + "'");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.output, "PlayerInitEngineNoGraphics settings: Could..... not preload global game manager #" +
                                  std::to_string(c.slot) + "   i=" + std::to_string(c.position) +
                                  "\n   engine intialization failed\n");
    }
}

TEST(PlayerProgram, AManagerMissingAfterTheKeyOnesIsMadeFromCode)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), "TimeManager");
    const ProgramRun run = RunPlayer("-batchmode -frames 2 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("Loading manager failed, creating from code 5\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Player ran 2 frames\n"), std::string::npos);
}

TEST(PlayerProgram, AskedForALevelItReplacesTheFirstSceneAfterTheFirstFrame)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    {
        // Build index 1 is "level0": the first scene's objects are unloaded with it.
        const ProgramRun run = RunPlayer("-batchmode -frames 3 -level 1 -bundle '" + folder.Path() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("UnloadTime: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Player ran 3 frames\n"), std::string::npos) << run.output;
    }
    {
        const ProgramRun run = RunPlayer("-batchmode -frames 3 -level 2 -bundle '" + folder.Path() + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Scene '' (2) couldn't be loaded because it has not been added to the build settings"), std::string::npos)
            << run.output;
        EXPECT_EQ(run.output.find("UnloadTime: "), std::string::npos) << run.output;
    }
}

TEST(PlayerProgram, RefusesBadOptions)
{
    for (const char* arguments : {"", "-batchmode", "-batchmode -bundle /tmp -frames many", "-bundle /tmp -frames -2",
                                  "-batchmode -bundle /tmp -level first", "-bundle /tmp -level -1", "-bundle /tmp -gfxclient sideways"})
    {
        const ProgramRun run = RunPlayer(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("OrlenPlayer: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: OrlenPlayer"), std::string::npos) << run.output;
    }
    // Pairs that cannot go together are refused, not half obeyed.
    const struct
    {
        const char* arguments;
        const char* message;
    } pairs[] = {{"-batchmode -bundle /tmp -touches /dev/null", "-touches plays into the app's window, which -batchmode has none of"},
                 {"-bundle /tmp -realtime -fixedstep", "-realtime and -fixedstep ask for two different clocks"}};
    for (const auto& pair : pairs)
    {
        const ProgramRun run = RunPlayer(pair.arguments);
        EXPECT_EQ(run.status, 2) << pair.arguments;
        EXPECT_NE(run.output.find(pair.message), std::string::npos) << run.output;
    }
    const ProgramRun help = RunPlayer("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("  -fixedstep "), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("  -memoryreport "), std::string::npos) << help.output;
    // Screenshot lists: a frame number, a colon and a plain file name, each entry.
    const struct
    {
        const char* list;
        const char* entry;
    } lists[] = {{"menu.png", "menu.png"},      {"0:menu.png", "0:menu.png"}, {"5:", "5:"},         {":a.png", ":a.png"},
                 {"5x:a.png", "5x:a.png"},      {"5:../a.png", "5:../a.png"}, {"5:..", "5:.."},      {"3:a.png,,4:b.png", ""},
                 {"3:a.png,-1:b.png", "-1:b.png"}};
    for (const auto& bad : lists)
    {
        const ProgramRun run = RunPlayer(std::string("-bundle /tmp -screenshots /tmp -screenshotframes '") + bad.list + "'");
        EXPECT_EQ(run.status, 2) << bad.list;
        EXPECT_NE(run.output.find(std::string("-screenshotframes needs frame:name entries, not '") + bad.entry + "'"), std::string::npos)
            << run.output;
    }
}

// A number option's refusal says what it was given, a value that begins with '-' too, or that it
// was given none; a whole number from 0 is taken.
TEST(PlayerProgramOptions, ANumberOptionSaysWhatItWasGiven)
{
    const struct
    {
        std::vector<const char*> arguments;
        const char* error; // empty: accepted
        int frames;
        int level;
    } cases[] = {
        {{"-level", "-1"}, "-level needs a build index, not '-1'", -1, -1},
        {{"-level", "abc"}, "-level needs a build index, not 'abc'", -1, -1},
        {{"-level", "2x"}, "-level needs a build index, not '2x'", -1, -1},
        {{"-level", ""}, "-level needs a build index, not ''", -1, -1},
        {{"-level"}, "-level needs a build index", -1, -1},
        {{"-level", "-frames", "3"}, "-level needs a build index, not '-frames'", -1, -1},
        {{"-frames", "-2"}, "-frames needs a whole number of frames, not '-2'", -1, -1},
        {{"-frames", "many"}, "-frames needs a whole number of frames, not 'many'", -1, -1},
        {{"-frames", "2000000000"}, "-frames needs a whole number of frames, not '2000000000'", -1, -1},
        {{"-frames"}, "-frames needs a whole number of frames", -1, -1},
        {{"-screenshots", "/tmp", "-screenshotframes", "-1:a.png"}, "-screenshotframes needs frame:name entries, not '-1:a.png'", -1, -1},
        {{"-screenshotframes"}, "-screenshotframes needs frame:name entries", -1, -1},
        {{"-level", "0", "-frames", "7"}, "", 7, 0},
        {{"-frames", "0", "-level", "12"}, "", 0, 12},
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> arguments{"OrlenPlayer", "-bundle", "/tmp"};
        std::string given;
        for (const char* argument : c.arguments)
        {
            arguments.push_back(argument);
            given += std::string(" '") + argument + "'";
        }
        SCOPED_TRACE(given);
        ScopedCommandLine commandLine(arguments);
        PlayerProgramOptions options;
        std::string error;
        const bool accepted = ReadPlayerProgramOptions(options, error);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(accepted, *c.error == '\0');
        if (accepted)
        {
            EXPECT_EQ(options.frames, c.frames);
            EXPECT_EQ(options.level, c.level);
        }
    }
}

TEST(PlayerShellProgram, RunsAsTheShellsProgramAndWritesTheLastPresentedFrame)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const std::string png = folder.Path() + "/last-frame.png";
    const ProgramRun run = RunShellPlayer("-frames 4 -bundle '" + folder.Path() + "' -screenshot '" + png + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // The bundle's built-in resources give the device its error shader, which it builds cleanly.
    EXPECT_EQ(run.output.find("could not be loaded from the resource file"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
    // The life cycle's order, the device on the shell's API, the frames asked for, the shutdown.
    const char* const inOrder[] = {"-> applicationDidFinishLaunching()\n", "-> applicationDidBecomeActive()\n",
                                   "Requesting Native Resolution\n", "GLES:     ", "Initialize engine version: ",
                                   "Player ran 4 frames\n", "Last frame written to "};
    size_t at = 0;
    for (const char* text : inOrder)
    {
        const size_t found = run.output.find(text, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << text << "\n" << run.output;
        at = found;
    }

    ProgramPicture picture;
    ASSERT_TRUE(ReadProgramPicture(png, picture));
    // The headless main screen's size, written as RGB; the scene's camera clears to its colour
    // (what it draws inside is the sample data's tests' business).
    EXPECT_EQ(picture.width, 1280);
    EXPECT_EQ(picture.height, 720);
    EXPECT_EQ(picture.storedChannels, 3);
    const float* clear = SampleScene::kFirstScene.clearColor;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{picture.width - 1, 0}, std::pair{0, picture.height - 1},
                               std::pair{picture.width - 1, picture.height - 1}})
    {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(picture.At(x, y)[c], int(clear[c] * 255.0f + 0.5f), 1) << "pixel " << x << "," << y << " channel " << c;
    }
}

// Every name given for a frame, the last frame's picture among them, is written from that frame's
// one read-back, however the device is driven, and the run ends; a frame the shell renders without
// presenting it (the first, into the view's new surface) gets no file, rather than a later frame's
// picture under its name, while the last frame's picture is the last presented one's.
TEST(PlayerShellProgram, EveryNameGivenForAFrameIsWrittenFromItsOneReadBackAndTheRunEnds)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const struct
    {
        const char* options;
        const char* environment;
    } clients[] = {{"", ""}, {"-gfxclient threaded", ""}, {"-window -fixedstep", "SDL_VIDEODRIVER=offscreen"}};
    ProgramWatch watch;
    watch.deadlineSeconds = 300; // a hang fails here instead of hanging the suite
    for (const auto& client : clients)
    {
        SCOPED_TRACE(*client.options != '\0' ? client.options : "the device itself");
        const TemporaryFolder shots("shots");
        const std::string last = shots.Join("last.png");
        const ProgramRun run = RunProgram(std::string(client.environment) + " " +
                                              ShellPlayerCommand(std::string(client.options) + " -frames 3 -bundle '" + folder.Path() +
                                                                 "' -screenshot '" + last + "' -screenshots '" + shots.Path() +
                                                                 "' -screenshotframes 1:first.png,2:a.png,2:b.png,3:c.png"),
                                          watch);
        ASSERT_FALSE(run.outlivedDeadline) << run.output;
        ASSERT_EQ(run.status, 0) << run.output;
        for (const char* line : {"Frame 2 written to a.png", "Frame 2 written to b.png", "Frame 3 written to c.png"})
        {
            std::string expected = line;
            expected.insert(expected.rfind(' ') + 1, shots.Path() + "/");
            EXPECT_NE(run.output.find(expected + "\n"), std::string::npos) << expected << "\n" << run.output;
        }
        EXPECT_NE(run.output.find("Last frame written to " + last + "\n"), std::string::npos) << run.output;
        ProgramPicture picture;
        ASSERT_TRUE(ReadProgramPicture(shots.Join("a.png"), picture));
        EXPECT_EQ(ReadFileDirectly(shots.Join("b.png")), ReadFileDirectly(shots.Join("a.png")));
        EXPECT_EQ(ReadFileDirectly(shots.Join("c.png")), ReadFileDirectly(last));
        ASSERT_TRUE(ReadProgramPicture(last, picture));
        EXPECT_NE(run.output.find("No frame was written to " + shots.Join("first.png") + "\n"), std::string::npos) << run.output;
        EXPECT_FALSE(PathExistsDirectly(shots.Join("first.png")));

        // With one frame to play, the last presented frame is the one the shell draws after it.
        const std::string only = shots.Join("only.png");
        const ProgramRun single = RunProgram(std::string(client.environment) + " " +
                                                 ShellPlayerCommand(std::string(client.options) + " -frames 1 -bundle '" + folder.Path() +
                                                                    "' -screenshot '" + only + "'"),
                                             watch);
        ASSERT_EQ(single.status, 0) << single.output;
        EXPECT_NE(single.output.find("Last frame written to " + only + "\n"), std::string::npos) << single.output;
        EXPECT_TRUE(ReadProgramPicture(only, picture)) << single.output;
    }
}

// A damaged bundle and a new user's home as the user sees them: each fault is said once, naming
// the file and what is wrong with it, however many frames meet it, and the run plays to its end.
TEST(PlayerShellProgram, ADamagedBundleOrAHomeWithoutConfigIsSaidOnceAndTheRunEnds)
{
    const struct
    {
        const char* label;
        const char* writerOptions;
        const char* damaged; // the data file replaced: by a folder, or by an empty file
        bool byFolder;
        const char* playerOptions;
        const char* said; // the message, after the bundle's data folder
        bool looksForConfig; // the sound's search passes the user's config folder
    } cases[] = {
        {"the built-in resources a folder", "", "orlen default resources", true, "", "': it is a folder.", false},
        {"a level's assets cut to nothing", "", "sharedassets1.assets", false, "-level 1", "': it is shorter than the 20-byte header.", false},
        {"a home without .config", "-audio", nullptr, false, "", nullptr, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        TemporaryFolder folder;
        WriteSampleBundleWithProgram(folder.Path(), std::string(), c.writerOptions);
        const std::string data = folder.Join("Data/");
        if (c.damaged != nullptr)
        {
            std::filesystem::remove(data + c.damaged);
            if (c.byFolder)
                std::filesystem::create_directory(data + c.damaged);
            else
                WriteFileDirectly(data + c.damaged, "");
        }
        const TemporaryFolder home("home");
        const ProgramRun run = RunProgram("HOME='" + home.Path() + "' " +
                                          ShellPlayerCommand(std::string(c.playerOptions) + " -frames 10 -bundle '" + folder.Path() +
                                                             "' -screenshot '" + folder.Join("last.png") + "'"));
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Player ran 10 frames\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Last frame written to "), std::string::npos) << run.output;
        if (c.said != nullptr)
        {
            EXPECT_EQ(Occurrences(run.output, "Invalid serialized file '" + data + c.damaged + c.said + "\n"), 1) << run.output;
        }
        EXPECT_LE(Occurrences(run.output, "could not be loaded from the resource file!"), 1) << run.output;
        // Every run's home lacks ".config": the player makes it with its own folder, once.
        const std::string config = home.Join(".config/orlen3d");
        EXPECT_EQ(Occurrences(run.output, "Creating user config folder: " + config + "\n"), c.looksForConfig ? 1 : 0) << run.output;
        EXPECT_EQ(std::filesystem::is_directory(config), c.looksForConfig) << config;
    }
}

// Asked for it, a run ends with one line of what the process holds, on either start path: the
// figures of a process with a managed runtime and a scene (the C heap's only where it is glibc's);
// without the option there is no such line.
TEST(PlayerShellProgram, AskedForTheMemoryReportARunEndsWithOneLineOfWhatItHolds)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), "-assembly '" ORLEN_ENGINE_ASSEMBLY_PATH "'");
    const std::string bundle = " -frames 3 -bundle '" + folder.Path() + "'";
    for (const std::string& path : {std::string("-batchmode"), std::string()})
    {
        SCOPED_TRACE(path.empty() ? "the shell's program" : "batch mode");
        const ProgramRun run = path.empty() ? RunShellPlayer("-memoryreport" + bundle) : RunPlayer(path + " -memoryreport" + bundle);
        ASSERT_EQ(run.status, 0) << run.output;
        const size_t ran = run.output.find("Player ran 3 frames\n");
        ASSERT_NE(ran, std::string::npos) << run.output;
        int lines = 0;
        PlayerMemoryReading reading;
        std::istringstream output(run.output);
        for (std::string line; std::getline(output, line);)
            lines += ReadPlayerMemoryReportLine(line.c_str(), reading) ? 1 : 0;
        ASSERT_EQ(lines, 1) << run.output;
        EXPECT_GT(run.output.find("Memory held at the end: "), ran) << "after the frames";
        EXPECT_GT(reading.residentBytes, 16u << 20);
        EXPECT_GE(reading.peakResidentBytes, reading.residentBytes);
        EXPECT_LE(reading.peakResidentBytes, uint64_t(run.peakResidentKilobytes) * 1024);
#if !defined(ORLEN_SANITIZER_BUILD)
        EXPECT_GT(reading.heapInUseBytes, 1u << 20);
        EXPECT_LT(reading.heapInUseBytes, reading.peakResidentBytes);
#endif
        EXPECT_GT(reading.engineInUseBytes, 1u << 20);
        EXPECT_LT(reading.engineInUseBytes, reading.peakResidentBytes);
        EXPECT_GT(reading.managedUsedBytes, 0u);
        EXPECT_LE(reading.managedUsedBytes, reading.managedHeapBytes);

        const ProgramRun unasked = path.empty() ? RunShellPlayer(bundle) : RunPlayer(path + bundle);
        ASSERT_EQ(unasked.status, 0) << unasked.output;
        EXPECT_EQ(unasked.output.find("Memory held at the end: "), std::string::npos) << unasked.output;
    }
}

TEST(PlayerShellProgram, ABundleWithoutMainDataEndsWithStatusOne)
{
    TemporaryFolder folder;
    const ProgramRun run = RunPlayer("-frames 3 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("No mainData file was found, quitting player!\n   engine intialization failed\n"), std::string::npos)
        << run.output;
}

TEST(PlayerShellProgram, AskedForAWindowItShowsTheFramesThereOrRunsHeadlessWithoutAVideoDriver)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    {
        const ProgramRun run = RunShellPlayer("-window -frames 3 -bundle '" + folder.Path() + "'", "SDL_VIDEODRIVER=offscreen");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.rfind("Window layer up on the offscreen video driver\n", 0), 0u) << run.output;
        EXPECT_NE(run.output.find("Player ran 3 frames\n"), std::string::npos) << run.output;
        // The first frame is rendered without presenting; the others reach the window.
        EXPECT_NE(run.output.find("The window showed 2 frames\n"), std::string::npos) << run.output;
    }
    {
        const ProgramRun run = RunShellPlayer("-window -frames 2 -bundle '" + folder.Path() + "'", "SDL_VIDEODRIVER=no-such-driver");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.rfind("No window layer (", 0), 0u) << run.output;
        EXPECT_NE(run.output.find("Player ran 2 frames\n"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("The window showed"), std::string::npos) << run.output;
    }
}

TEST(PlayerShellProgram, AHeadlessRunHoldsItsMemoryHoweverManyFramesItPlaysOnEveryDeviceClient)
{
#if defined(ORLEN_SANITIZER_BUILD)
    // Their allocators keep freed blocks back for a while: the process grows with what it freed.
    GTEST_SKIP() << "the sanitizers' allocators hold freed memory back";
#endif
    // No window reads the frames back: only the device's own end of each frame keeps the driver
    // from holding every frame's commands, and what they use, until the run ends.
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    constexpr long kBoundKilobytes = 4096;
    for (const char* client : {"", "-gfxclient forward", "-gfxclient threaded"})
    {
        SCOPED_TRACE(*client != '\0' ? client : "the device itself");
        long peak[2] = {};
        const int frames[2] = {200, 1200};
        for (int i = 0; i < 2; ++i)
        {
            const ProgramRun run =
                RunShellPlayer(std::string(client) + " -frames " + std::to_string(frames[i]) + " -bundle '" + folder.Path() + "'");
            ASSERT_EQ(run.status, 0) << run.output;
            ASSERT_NE(run.output.find("Player ran " + std::to_string(frames[i]) + " frames\n"), std::string::npos) << run.output;
            peak[i] = run.peakResidentKilobytes;
        }
        ASSERT_GT(peak[0], 0);
        EXPECT_LE(peak[1], peak[0] + kBoundKilobytes) << frames[0] << " frames: " << peak[0] << " KB at the peak, " << frames[1]
                                                      << " frames: " << peak[1] << " KB";
    }
}

TEST(PlayerShellProgram, AShortRunOnEveryDeviceClientLeavesNothingForTheLeakCheck)
{
    // Where the peaks above say nothing, the leak check at the exit still sees what a run never
    // released, through a client's worker too.
    if (!kProgramsLeakChecked)
        GTEST_SKIP() << "this build checks no program's leaks at its exit";
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    ExpectEveryDeviceClientEndsWithoutALeak(folder.Path(), 3);
}
