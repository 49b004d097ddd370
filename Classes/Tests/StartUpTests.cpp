/*
 * Exercises the shell's start-up and shutdown against the recording engine, along with the small
 * tables and entry points around them. Tests set the engine's answers, call the shell functions
 * directly and compare the recorded calls, exit statuses and console text. Exits are recorded and
 * do not end the process, so a test itself has to stop where the application would have ended.
 * Several tests change process-wide state such as signal handlers, the terminate handler and the
 * console hook, and put it back before they finish.
 */
#include "Classes/Tests/ShellTestFixture.h"
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>
#include "Classes/GameControllerInput.h"
#include "Classes/ShellMain.h"
#include "Platform/Shell/GameControllers.h"
#include "Platform/Shell/DeviceDescription.h"
#include "Platform/Shell/DeviceInformation.h"
#include "Platform/Shell/DisplayConnection.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Files/FileSystem/FileSystemHandler.h"

TEST_F(ShellTest, EngineStartsWithTheDataAndManagedFoldersAndTheResourceHandlerMountedFirst)
{
    // The path ends in a slash, and "Data" and "Data/Managed" are appended to it, while the engine
    // also receives the path itself unchanged.
    OrlenStartEngine("/app/Orlen.app/");
    ASSERT_GE(m_Engine.calls.size(), 2u);
    EXPECT_EQ(m_Engine.calls[0], "InitializeManagedRuntime /app/Orlen.app/Data/Managed");
    EXPECT_EQ(m_Engine.calls[1], "InitEngineNoGraphics /app/Orlen.app/Data /app/Orlen.app/");
    EXPECT_TRUE(m_Engine.resourcesMountedAtStart);
    EXPECT_TRUE(RecordedShellExits().empty());
    OrlenShutdown();
    FileSystemHandler* handler = GetFileSystem().FindHandler("res:/anything");
    // After the unmount the lookup may find nothing or some other handler, so only the name of the
    // catalog's handler is ruled out.
    EXPECT_TRUE(handler == nullptr || std::string(handler->GetName()) != "AssetCatalog");
    EXPECT_EQ(m_Engine.calls.back(), "Shutdown true");
    EXPECT_EQ(CountCalls("Cleanup forced"), 1u);
}

TEST_F(ShellTest, DefaultScreenOrientationBecomesAnOrientationRequest)
{
    struct Case
    {
        int setting;
        const char* request; // null: none
    };
    // Settings 0, 1 and 4 map to the request one higher, but 2 gives 4 and 3 gives 3. Setting 7
    // has no request.
    for (const Case& c : {Case{0, "RequestOrientation 1"}, Case{1, "RequestOrientation 2"}, Case{2, "RequestOrientation 4"},
                          Case{3, "RequestOrientation 3"}, Case{4, "RequestOrientation 5"}, Case{7, nullptr}})
    {
        m_Engine.calls.clear();
        m_Engine.defaultScreenOrientation = c.setting;
        OrlenStartEngine("/b");
        // Shutting down before the checks fills index 3 even without a request. Calls 0 and 1 are
        // the two engine initialisations and 2 is the autorotation, so for setting 7 the next
        // entry is the clean-up.
        OrlenShutdown();
        ASSERT_GE(m_Engine.calls.size(), 3u);
        EXPECT_EQ(m_Engine.calls[2], "ApplyAllowedAutorotation");
        EXPECT_EQ(m_Engine.calls[3], c.request != nullptr ? c.request : "Cleanup forced") << c.setting;
    }
}

TEST_F(ShellTest, StartUpFailuresPrintTheirLineAndEndWithStatusOne)
{
    struct Case
    {
        bool engine, device, graphics;
        const char* line;
    };
    // Each row fails one stage. Console text is compared exactly, including leading spaces and
    // spelling.
    const Case cases[] = {
        {false, true, true, "   engine intialization failed\n"},
        // Graphics start-up first asks for the rendering size the player settings want.
        {true, false, true, "Requesting Native Resolution\n   gfx device intialization failed\n"},
        {true, true, false, "Requesting Native Resolution\n   gfx intialization failed\n"},
    };
    for (const Case& c : cases)
    {
        RecordedShellExits().clear();
        m_Engine.engineStarts = c.engine;
        m_Engine.gfxDeviceStarts = c.device;
        m_Engine.graphicsStarts = c.graphics;
        LogCapture log;
        OrlenStartEngine("/b");
        // The recorded exit returns to the caller, so graphics must be skipped by hand after a
        // failed engine start; otherwise the console would hold further lines.
        if (c.engine)
            OrlenStartGraphics();
        EXPECT_EQ(log.Console(), c.line);
        EXPECT_EQ(RecordedShellExits(), std::vector<int>{1});
        OrlenShutdown();
    }
}

TEST_F(ShellTest, SystemLogSinkOnlyWhenStandardOutputIsNoFile)
{
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(InstallSystemLogSinkUnlessFileOutput(file));
    std::fclose(file);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    FILE* pipeEnd = fdopen(fds[1], "w");
    EXPECT_TRUE(InstallSystemLogSinkUnlessFileOutput(pipeEnd));
    // Closing flushes the stream and closes fds[1] with it. Without a writer left, the read below
    // returns 0 if nothing was written, where an open pipe would block the test.
    std::fclose(pipeEnd);
    char newline = 0;
    EXPECT_EQ(read(fds[0], &newline, 1), 1);
    EXPECT_EQ(newline, '\n');
    close(fds[0]);
    // The hook is global and would stay active for later tests.
    SetConsoleHook(nullptr);
}

TEST_F(ShellTest, FrameRateAndRenderSizeTables)
{
    struct RateCase
    {
        int setting, clamped;
    };
    // Zero and negative settings become 30, 25 passes unchanged and 120 is cut to 60.
    for (const RateCase& c : {RateCase{0, 30}, RateCase{-5, 30}, RateCase{25, 25}, RateCase{60, 60}, RateCase{120, 60}})
    {
        m_Engine.targetFrameRate = c.setting;
        EXPECT_EQ(OrlenTargetFrameRate(), c.clamped) << c.setting;
    }

    struct SizeCase
    {
        int resolution, generation, width, height;
    };
    // The same setting can depend on the generation: for a 640 by 960 screen, 3 gives 384 by 576
    // (0.6) on generation 8 but 480 by 720 (0.75) on 21. Setting 4 gives 512 by 768 (0.8) on 8 and
    // zeros on 21.
    const SizeCase sizes[] = {
        {3, 8, 384, 576}, {3, 21, 480, 720}, {4, 8, 512, 768}, {4, 21, 0, 0}, {5, 21, 320, 480},
        {6, 21, 640, 960}, {7, 21, 768, 1024}, {0, 21, 0, 0}, {9, 8, 0, 0},
    };
    for (const SizeCase& c : sizes)
    {
        // Starting at -1 proves that both outputs are written even where the answer is 0.
        int width = -1, height = -1;
        RequestedRenderSizeFor(c.resolution, c.generation, 640, 960, &width, &height);
        EXPECT_EQ(width, c.width) << c.resolution << " on " << c.generation;
        EXPECT_EQ(height, c.height) << c.resolution << " on " << c.generation;
    }
}

TEST_F(ShellTest, SmallEntryPointsAnswerAsThePlatformDoes)
{
    EXPECT_EQ(OrlenIsIOSPlatform(), 1);
    uint8_t digest[16];
    // An MD5 digest is 16 bytes; the first and last are compared with the known digest of "abc".
    EXPECT_EQ(OrlenComputeMD5("abc", 3, digest), 1);
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
    EXPECT_STRNE(GetDeviceArchitecture(), "");
    const std::string description = GetDeviceDescription();
    EXPECT_NE(description.find(' '), std::string::npos);
}

TEST_F(ShellTest, TheRenderingAPIListReadsAtMostCapacityBuildEntries)
{
    // Capacity limits the entries read, not the ones kept. With {5, 7, 8} and capacity 2, only 5
    // and 7 are read, neither is known, and the list falls back to OpenGL ES 2, as it does for an
    // empty setting.
    const struct
    {
        std::vector<int> built;
        int capacity;
        std::vector<int> expected;
    } cases[] = {
        {{16, 11, 8}, 3, {plat::apiMetal, plat::apiOpenGLES3, plat::apiOpenGLES2}},
        // An entry of another API is read and skipped: it uses up one of the entries read.
        {{5, 16, 11, 8}, 3, {plat::apiMetal, plat::apiOpenGLES3}},
        {{11, 8}, 1, {plat::apiOpenGLES3}},
        {{}, 3, {plat::apiOpenGLES2}},
        {{5, 7, 8}, 2, {plat::apiOpenGLES2}},
    };
    for (const auto& test : cases)
    {
        m_Engine.graphicsAPIs = test.built;
        int apis[4] = {};
        const int count = OrlenGetRenderingAPIList(test.capacity, apis);
        EXPECT_EQ(std::vector<int>(apis, apis + count), test.expected) << test.built.size() << " entries, capacity " << test.capacity;
    }
}

TEST_F(ShellTest, VersionThresholdsDecideTheRenderingAPIAndThisSystemGetsOpenGLES3)
{
    struct Case
    {
        const char* version; // null: the description this system gives
        bool atLeast70, atLeast80, atLeast81, atLeast90;
        int api;
    };
    // For "8.0.2" the 7.0 and 8.0 flags hold and the 8.1 and 9.0 ones do not. "6.1" ends with
    // OpenGL ES 2 although the build lists 3 first.
    const Case cases[] = {
        {nullptr, true, true, true, true, plat::apiOpenGLES3},
        {"6.1", false, false, false, false, plat::apiOpenGLES2},
        {"8.0.2", true, true, false, false, plat::apiOpenGLES3},
    };
    m_Engine.graphicsAPIs = {11, 8}; // OpenGL ES 3, then 2
    for (const Case& c : cases)
    {
        plat::DeviceDescription description = plat::GetDeviceDescription();
        description.systemVersion = c.version != nullptr ? c.version : "";
        plat::SetDeviceDescriptionForTesting(c.version != nullptr ? &description : nullptr);
        // The device information, shell flags and API choice from the previous case are dropped
        // before the shell initialises again, so each case is decided by its own version.
        plat::ResetDeviceInformation();
        ResetShellState();
        plat::ResetRenderingAPISelection();

        const std::terminate_handler previous = std::get_terminate();
        OrlenShellInit();
        std::set_terminate(previous);
        SetConsoleHook(nullptr);
        const ShellState& state = GetShellState();
        EXPECT_EQ(state.systemAtLeast70, c.atLeast70) << OrlenSystemVersion();
        EXPECT_EQ(state.systemAtLeast80, c.atLeast80) << OrlenSystemVersion();
        EXPECT_EQ(state.systemAtLeast81, c.atLeast81) << OrlenSystemVersion();
        EXPECT_EQ(state.systemAtLeast90, c.atLeast90) << OrlenSystemVersion();
        m_Controller->SelectRenderingAPI();
        EXPECT_EQ(plat::OrlenSelectedRenderingAPI(), c.api) << OrlenSystemVersion();
    }
    plat::SetDeviceDescriptionForTesting(nullptr);
    plat::ResetDeviceInformation();
}

TEST_F(ShellTest, TheProgramEntryRunsTheShellInItsOrderAndEndsWithStatusZero)
{
    const TemporaryFolder folder("shell-main");
    plat::SetAppPathsOverride("/bundle", folder.Path().c_str(), folder.Path().c_str());
    plat::ResetGameControllerSupport();
    ResetGameControllerInput();
    plat::SetGameControllerSupportForTesting(true);
    // Set to the default first, so that finding SIG_IGN afterwards shows that the shell changed
    // it.
    std::signal(SIGPIPE, SIG_DFL);
    // The first pass of the main loop asks the application to end, as SIGTERM does.
    plat::RunLoop::Main().Post([] { std::raise(SIGTERM); });
    const std::terminate_handler previous = std::get_terminate();
    char program[] = "OrlenPlayer";
    char* argv[] = {program, nullptr};

    EXPECT_TRUE(GetShellState().gyroscopeFeature);
    // Returns only because the posted block raises SIGTERM. The shell's handler has to be
    // installed before the loop's first pass, or the signal's default action would end the test
    // process.
    EXPECT_EQ(OrlenShellMain(1, argv), 0);

    std::set_terminate(previous);
    SetConsoleHook(nullptr);
    EXPECT_FALSE(GetShellState().gyroscopeFeature);
    // std::signal returns the previous handler, so this one call both checks it and restores the
    // default.
    EXPECT_EQ(std::signal(SIGPIPE, SIG_DFL), SIG_IGN);
    EXPECT_TRUE(plat::IsGameControllerSupportLoaded()) << "the shell initialisation loads the controller support";
    ASSERT_GE(m_Engine.calls.size(), 2u);
    EXPECT_EQ(m_Engine.calls.front(), "PassCommandLine 1 OrlenPlayer");
    const std::vector<std::string> last(m_Engine.calls.end() - 2, m_Engine.calls.end());
    EXPECT_EQ(last, (std::vector<std::string>{"Shutdown true", "StopInput"})) << "termination shuts the engine down, then the sensors";
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    plat::ResetGameControllerSupport();
    ResetGameControllerInput();
}

TEST_F(ShellTest, TheRenderingAPIAskedForBeforeTheChoiceIsAnAssertionFailureAndNone)
{
    OrlenAppController& controller = *m_Controller;
    testing::internal::CaptureStderr();
    // The failed assertion is reported on stderr and execution goes on, with 0 as the answer.
    EXPECT_EQ(controller.RenderingAPI(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Assertion failed: [OrlenAppController renderingAPI] called before [OrlenAppController selectRenderingApi]\n");
    controller.SelectRenderingAPI();
    // A fresh capture spans both calls below, so an assertion from either would make the final
    // comparison fail.
    testing::internal::CaptureStderr();
    EXPECT_EQ(controller.RenderingAPI(), plat::OrlenSelectedRenderingAPI());
    EXPECT_NE(controller.RenderingAPI(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
