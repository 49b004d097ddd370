// The sample AR app written with far more stored calls on its Start button than scene loads may
// wait: the tap asks for every one of them, and the run goes on.
#include <gtest/gtest.h>
#include <string>
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Files/Scenes/PendingSceneLoads.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include "Samples/SampleApp/SampleAppBundle.h"
#include "Samples/SampleApp/Tests/SampleAppRunCommand.h"

TEST(SampleAppStartCalls, LoadsPastThePendingBoundAreRefusedWithOneMessageAndTheRunGoesOn)
{
    constexpr int kCalls = kMaxPendingSceneLoads + 36;
    TemporaryFolder bundle, shots;
    const ProgramRun written = RunProgram(SampleDataCommand(bundle.Path(), "-app -startcalls " + std::to_string(kCalls)));
    ASSERT_EQ(written.status, 0) << written.output;

    // Into the AR scene: the tap's loads are all asked for and the ones within the bound done.
    TemporaryFolder intactShots;
    const int frames = SampleAppArSceneFirstFrame() + 2;
    const std::string firstShot = "-screenshotframes 1:first.png";
    const ProgramRun intact = RunProgram(AppRunCommand(intactShots.Path(), frames, ORLEN_SAMPLE_APP_PATH, firstShot));
    ASSERT_EQ(intact.status, 0) << intact.output;
    const ProgramRun run = RunProgram(AppRunCommand(shots.Path(), frames, bundle.Path(), firstShot));
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string refusal = Format("Scene 'Second' (build index 1) is not loaded: %d scene loads are already pending, "
                                       "the most that may wait; further loads asked for before these are done are refused "
                                       "without another message.",
                                       kMaxPendingSceneLoads);
    EXPECT_EQ(Occurrences(run.output, refusal), 1) << run.output;
    // Every load done replaces the scene and collects what the one before left (the intact run
    // has one such load): all that were pending were done, and those refused were not.
    const std::string collection = "unused Assets to reduce memory usage";
    const int loads = Occurrences(run.output, collection) - Occurrences(intact.output, collection) + 1;
    EXPECT_GE(loads, kMaxPendingSceneLoads) << run.output;
    EXPECT_LT(loads, kCalls) << run.output;
}
