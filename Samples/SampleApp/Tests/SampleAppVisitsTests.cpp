// The app's own loop as a user plays it again and again: Start on the menu, the AR scene, Back.
// What a visit makes, it leaves behind when it ends.
#include <gtest/gtest.h>
#include <fstream>
#include <string>
#include "Runtime/Player/Executable/PlayerMemoryReport.h"
#include "Samples/SampleApp/SampleApp.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"
#include "Runtime/Testing/Player/ProgramTestSupport.h"

namespace
{
// A visit in frames: the start tap, the AR scene from a second later, its splash fading for a
// second, a second of the camera image behind the content (the kit started, its renderer set up
// and drawing); the back tap; the menu's load and fade-in before the next tap.
constexpr int kVisitArFrames = 70;
constexpr int kVisitFrames = 140;

// Visits one after the other from the first start tap on: the run ends at the menu.
int WriteVisitsTouchScript(const std::string& path, int visits)
{
    std::ofstream script(path);
    int touch = 1;
    for (int visit = 0; visit < visits; ++visit)
    {
        const int start = SampleApp::kStartTapFrame + visit * kVisitFrames;
        const int back = start + kVisitArFrames;
        script << start << ' ' << touch << " began " << SampleApp::kStartButtonX << ' ' << SampleApp::kStartButtonY << '\n';
        script << start + 1 << ' ' << touch++ << " ended " << SampleApp::kStartButtonX << ' ' << SampleApp::kStartButtonY << '\n';
        script << back << ' ' << touch << " began " << SampleApp::kBackButtonX << ' ' << SampleApp::kBackButtonY << '\n';
        script << back + 1 << ' ' << touch++ << " ended " << SampleApp::kBackButtonX << ' ' << SampleApp::kBackButtonY << '\n';
    }
    return SampleApp::kStartTapFrame + visits * kVisitFrames;
}

// The run's visits, each the whole way: the kit started, both scene loads complete.
void ExpectEveryVisitMade(const ProgramRun& run, int visits)
{
    ASSERT_EQ(run.status, 0) << run.output;
    ASSERT_EQ(Occurrences(run.output, "Installing the AR behaviour component factory"), visits) << run.output;
    ASSERT_EQ(Occurrences(run.output, "Unloading 1 Unused Serialized files"), 2 * visits) << run.output;
    EXPECT_EQ(run.output.find("AR start-up failed"), std::string::npos) << run.output;
}

// The app played for the visits, with the player's options before the run's own; the caller tests
// HasFatalFailure for a visit not made.
ProgramRun PlayVisits(const TemporaryFolder& folder, int visits, const std::string& playerOptions)
{
    const std::string touches = folder.Join("visits" + std::to_string(visits) + ".txt");
    const int frames = WriteVisitsTouchScript(touches, visits);
    ProgramRun run = RunProgram(ShellPlayerCommand(playerOptions + "-bundle '" + std::string(ORLEN_SAMPLE_APP_PATH) + "' -frames " +
                                                   std::to_string(frames) + " -touches '" + touches + "'"));
    ExpectEveryVisitMade(run, visits);
    return run;
}
} // namespace

// Each visit used to keep the video background's GL objects, the last camera frame's texture
// among them: 2.3 MB a visit in the driver.
TEST(SampleAppVisits, TwelveVisitsOfTheArViewPeakWithinEightMegabytesOfFour)
{
#if defined(ORLEN_SANITIZER_BUILD)
    // Their allocators keep freed blocks back for a while: the process grows with what it freed.
    GTEST_SKIP() << "the sanitizers' allocators hold freed memory back";
#endif
    constexpr long kBoundKilobytes = 8 * 1024;
    TemporaryFolder folder;
    const int visits[2] = {4, 12};
    long peak[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(std::to_string(visits[i]) + " visits");
        const ProgramRun run = PlayVisits(folder, visits[i], "");
        if (HasFatalFailure())
            return;
        peak[i] = run.peakResidentKilobytes;
    }
    ASSERT_GT(peak[0], 0);
    EXPECT_LE(peak[1], peak[0] + kBoundKilobytes) << visits[0] << " visits: " << peak[0] << " KB at the peak, " << visits[1]
                                                  << " visits: " << peak[1] << " KB";
}

// Through a threaded device client the worker compiles each visit's GPU programs in the real
// device's context: each visit used to leave them in the driver, 3 MB a visit of the C heap.
TEST(SampleAppVisits, ThreeVisitsThroughTheThreadedClientHoldTheCHeapWithinTwoMegabytesOfOne)
{
#if defined(ORLEN_SANITIZER_BUILD)
    GTEST_SKIP() << "the report reads the C heap where it is glibc's";
#endif
    constexpr uint64_t kBoundBytes = 2u << 20;
    TemporaryFolder folder;
    const int visits[2] = {1, 3};
    uint64_t heap[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(std::to_string(visits[i]) + " visits");
        const ProgramRun run = PlayVisits(folder, visits[i], "-gfxclient threaded -memoryreport ");
        if (HasFatalFailure())
            return;
        ASSERT_NE(run.output.find(kDeviceClientOptions[1].creation), std::string::npos) << run.output;
        PlayerMemoryReading reading;
        ASSERT_TRUE(FindPlayerMemoryReport(run.output, reading)) << run.output;
        heap[i] = reading.heapInUseBytes;
        ASSERT_GT(heap[i], 0u) << run.output;
    }
    EXPECT_LE(heap[1], heap[0] + kBoundBytes) << visits[0] << " visit: " << heap[0] << " B of C heap in use, " << visits[1]
                                              << " visits: " << heap[1] << " B";
}
