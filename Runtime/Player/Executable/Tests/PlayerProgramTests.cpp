#include <gtest/gtest.h>
#include <string>
#include "Runtime/Player/Executable/Tests/ProgramTestSupport.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

namespace
{
ProgramRun RunPlayer(const std::string& arguments)
{
    return RunProgram(std::string("'") + ORLEN_PLAYER_PROGRAM + "' " + arguments);
}
} // namespace

TEST(PlayerProgram, RunsTheSampleBundleHeadlessForTheFramesAskedAndExitsCleanly)
{
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path());
    const ProgramRun run = RunPlayer("-batchmode -frames 3 -bundle '" + folder.Path() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    // Every global manager this build has a class for is in the bundle: none is made from code.
    EXPECT_EQ(run.output, "Initialize engine version: 5.2.2p3 (0a7f3c51d2e9)\nPlayer ran 3 frames\n");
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

TEST(PlayerProgram, RefusesToRunWithoutBatchModeOrWithBadOptions)
{
    for (const char* arguments : {"-bundle /tmp", "-batchmode", "-batchmode -bundle /tmp -frames many"})
    {
        const ProgramRun run = RunPlayer(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_NE(run.output.find("OrlenPlayer: "), std::string::npos) << run.output;
    }
}
