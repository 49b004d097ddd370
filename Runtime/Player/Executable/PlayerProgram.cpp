#include "Runtime/Player/Executable/PlayerAppController.h"
#include "Runtime/Player/Executable/PlayerProgram.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include "Classes/ShellMain.h"
#include "Platform/ARTracking/KitSession.h"
#include "Platform/Shell/MonotonicClock.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/WindowLayer.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Core/Foundation/Utilities/PathNameUtility.h"
#include "Runtime/Files/Scenes/LoadSceneOperation.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Player/Executable/FrameTimingReport.h"
#include "Runtime/Player/Executable/PlayerComposition.h"
#include "Runtime/Player/Executable/PlayerMemoryReport.h"
#include "Runtime/Player/Executable/PlayerScripting.h"
#include "Runtime/Player/Executable/PlayerShellEngine.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerStartup.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"

int ClampedTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    if (rate <= 0)
        return 30;
    return rate > 60 ? 60 : rate;
}

namespace
{
bool QuitRequested()
{
    InputManager* input = GetInputManagerPtr();
    return input != nullptr && input->quitRequested != 0;
}

// The option's value as a whole number from 0 to 1e9; false, saying that the option needs the
// value named, and what it was given, when it is anything else. The argument after the option is
// the value whatever it begins with: "-level -1" shows the "-1" it was given.
bool ReadWholeNumberOption(const char* option, const char* needed, int& value, std::string& error)
{
    const char* text = GetCommandLineArgumentAfterOption(option);
    char* end = nullptr;
    const long number = text != nullptr ? std::strtol(text, &end, 10) : 0;
    if (text == nullptr || *text == '\0' || *end != '\0' || number < 0 || number > 1000000000L)
    {
        error = std::string("-") + option + " needs " + needed;
        if (text != nullptr)
            error += std::string(", not '") + text + "'";
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

// "F:NAME,F:NAME,..." into the folder; false with the reason for an entry that is not a frame
// number, a colon and a plain file name.
bool ReadScreenshotFrames(const std::string& list, const std::string& folder, std::vector<PlayerScreenshot>& screenshots,
                          std::string& error)
{
    std::stringstream entries(list);
    std::string entry;
    while (std::getline(entries, entry, ','))
    {
        const size_t colon = entry.find(':');
        char* end = nullptr;
        const long frame = colon != std::string::npos ? std::strtol(entry.c_str(), &end, 10) : 0;
        const std::string name = colon != std::string::npos ? entry.substr(colon + 1) : std::string();
        if (colon == 0 || colon == std::string::npos || end != entry.c_str() + colon || frame < 1 || frame > 1000000000L ||
            name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        {
            error = "-screenshotframes needs frame:name entries, not '" + entry + "'";
            return false;
        }
        screenshots.push_back({int(frame), folder.empty() ? name : AppendPathName(folder, name)});
    }
    if (screenshots.empty())
    {
        error = "-screenshotframes needs frame:name entries";
        return false;
    }
    return true;
}
} // namespace

const char* GetPlayerProgramHelp()
{
    return "usage: OrlenPlayer [-batchmode] -bundle <folder with Data> [options]\n"
           "  -bundle <folder>        the app bundle: the folder that holds its Data folder\n"
           "  -batchmode              no graphics device and no windows: the engine's frames alone\n"
           "  -frames N               stop after N frames (default: run until a script quits)\n"
           "  -level N                after the first frame, the scene of build index N replaces the first\n"
           "  -window                 show the app in a desktop window (SDL2), the mouse as one finger;\n"
           "                          the run is in real time and the sound plays through OpenAL\n"
           "  -fixedstep              in a window too, every frame advances a fixed 1/30 s and the sound\n"
           "                          is mixed a frame at a time (the headless default)\n"
           "  -realtime               a headless run on the display clock, in real time, sound through OpenAL\n"
           "  -touches <script>       play a touch script into the app's window (not with -batchmode)\n"
           "  -screenshot <file.png>  the last presented frame as a picture\n"
           "  -screenshots <folder> -screenshotframes F:NAME,...\n"
           "                          frame F as <folder>/NAME (PNG), for each entry\n"
           "  -wav <file.wav>         the whole mix: with the fixed step what the mixer made (32-bit float),\n"
           "                          in real time what the OpenAL device was handed (16-bit; nothing\n"
           "                          without a sound device, which the player then says)\n"
           "  -arlog <file>           the AR kit's tracking results of every camera frame, as text\n"
           "  -gfxclient forward|threaded\n"
           "                          the graphics device behind a device client, on the main thread or a\n"
           "                          worker thread of its own\n"
           "  -seams                  after the first frame, every seam of the composition and its state\n"
           "  -framestats             at the end, the last presented frame's draw counters\n"
           "  -timings                frames back to back, each finished by the GPU, and the frame-time report\n"
           "  -memoryreport           at the end, after a full managed collection, what the process holds: its\n"
           "                          resident sizes and the bytes in use of the C heap, the engine's allocators\n"
           "                          and the managed heap\n"
           "  --help                  this text\n";
}

bool ReadPlayerProgramOptions(PlayerProgramOptions& options, std::string& error)
{
    options.batchMode = HasCommandLineOption("batchmode");
    if (HasCommandLineOption("frames") && !ReadWholeNumberOption("frames", "a whole number of frames", options.frames, error))
        return false;
    if (HasCommandLineOption("level") && !ReadWholeNumberOption("level", "a build index", options.level, error))
        return false;
    options.screenshotPath = GetFirstCommandLineOptionValue("screenshot");
    options.window = HasCommandLineOption("window");
    options.reportSeams = HasCommandLineOption("seams");
    options.reportFrameStats = HasCommandLineOption("framestats");
    options.reportTimings = HasCommandLineOption("timings");
    options.reportMemory = HasCommandLineOption("memoryreport");
    options.bundlePath = GetFirstCommandLineOptionValue("bundle");
    if (options.bundlePath.empty())
    {
        error = "-bundle needs the folder that holds the player's Data folder";
        return false;
    }
    // Batch mode has no window for touches to reach: a script given with it would be ignored. The
    // pair is refused before the script is read, whatever its path names.
    if (options.batchMode && HasCommandLineOption("touches"))
    {
        error = "-touches plays into the app's window, which -batchmode has none of: give one of them";
        return false;
    }
    if (HasCommandLineOption("touches"))
    {
        const std::string path = GetFirstCommandLineOptionValue("touches");
        if (path.empty())
        {
            error = "-touches needs the touch script to play";
            return false;
        }
        std::string why;
        if (!plat::LoadTouchScript(path, options.touches, why))
        {
            error = "-touches: " + why;
            return false;
        }
    }
    options.realTime = HasCommandLineOption("realtime");
    options.fixedStep = HasCommandLineOption("fixedstep");
    if (options.realTime && options.fixedStep)
    {
        error = "-realtime and -fixedstep ask for two different clocks: give one";
        return false;
    }
    options.wavPath = GetFirstCommandLineOptionValue("wav");
    options.trackingLogPath = GetFirstCommandLineOptionValue("arlog");
    if (HasCommandLineOption("gfxclient"))
    {
        const std::string client = GetFirstCommandLineOptionValue("gfxclient");
        if (client == "forward")
            options.gfxClientFlags = 0;
        else if (client == "threaded")
            options.gfxClientFlags = kGfxClientThreaded;
        else
        {
            error = "-gfxclient needs forward or threaded, not '" + client + "'";
            return false;
        }
    }
    // The list as given, a first entry of a negative frame too (see ReadWholeNumberOption).
    const char* screenshotFrames = GetCommandLineArgumentAfterOption("screenshotframes");
    if (HasCommandLineOption("screenshotframes") &&
        !ReadScreenshotFrames(screenshotFrames != nullptr ? screenshotFrames : "", GetFirstCommandLineOptionValue("screenshots"),
                              options.screenshots, error))
        return false;
    return true;
}

namespace
{
// The bundle as an absolute path, told to the file system and the shell, which find the bundle's
// folders by this variable and read it once, before the engine starts.
std::string PublishBundlePath(const PlayerProgramOptions& options)
{
    const std::string bundlePath = std::filesystem::absolute(options.bundlePath).lexically_normal().string();
    setenv("ORLEN_BUNDLE_PATH", bundlePath.c_str(), 1);
    return bundlePath;
}

// Start-up, the frames and the engine's shutdown; false when start-up failed (after its message).
// Its strings go before the runtime's cleanup, which takes the allocators with it.
bool RunPlayerFrames(const PlayerProgramOptions& options)
{
    // The data folder becomes the current directory: paths must not depend on the one before.
    const std::string bundlePath = PublishBundlePath(options);
    const std::string dataFolder = AppendPathName(bundlePath, "Data");
    // As the shell does: the runtime over the data folder's "Managed" before the engine starts.
    const PlayerCompositionContext context{kPlayerStartBatchMode};
    if (StartPlayerManagedRuntime(AppendPathName(dataFolder, "Managed")))
        ComposePlayer(PlayerSeamStage::kScripting, context);
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str(), bundlePath.c_str()))
    {
        PrintfConsole("   %s\n", "engine intialization failed");
        return false;
    }
    if (!PlayerInitEngineGraphics())
    {
        PrintfConsole("gfx intialization failed\n");
        return false;
    }
    PlayerLoadFirstScene();

    FrameTimingReport timings;
    int frame = 0;
    while ((options.frames < 0 || frame < options.frames) && !QuitRequested())
    {
        const uint64_t start = plat::GetMonotonicTicks();
        PlayerLoop(options.batchMode, true);
        ++frame;
        if (frame == 1 && options.reportSeams)
            ReportPlayerSeams();
        if (frame == 1 && options.level >= 0)
            LoadPlayerProgramLevel(options.level);
        if (options.reportTimings)
        {
            timings.FrameEnded(plat::GetMonotonicTicks(), plat::GetCurrentThreadCPUSeconds());
            continue;
        }
        const double remaining = 1.0 / ClampedTargetFrameRate() - plat::MonotonicTicksToSeconds(plat::GetMonotonicTicks() - start);
        if (remaining > 0.0)
            Thread::Sleep(remaining);
    }
    PrintfConsole("Player ran %d frames\n", frame);
    if (options.reportTimings)
        timings.Print();
    if (options.reportMemory)
        PrintPlayerMemoryReport();
    PlayerCleanup(true);
    return true;
}
} // namespace

void LoadPlayerProgramLevel(int buildIndex)
{
    // Nobody waits on the operation: the preload manager keeps it until it has run.
    if (LoadSceneOperation* operation = LoadLevelAsync(std::string(), buildIndex, false, true))
        operation->Release();
}

int RunShellPlayerProgram(int argc, char** argv, const PlayerProgramOptions& options)
{
    PublishBundlePath(options);
    PlayerShellEngine::Options engineOptions;
    engineOptions.frames = options.frames;
    engineOptions.screenshotPath = options.screenshotPath;
    engineOptions.level = options.level;
    engineOptions.reportSeams = options.reportSeams;
    engineOptions.reportFrameStats = options.reportFrameStats;
    engineOptions.reportTimings = options.reportTimings;
    engineOptions.reportMemory = options.reportMemory;
    engineOptions.touches = options.touches;
    engineOptions.fixedStep = options.fixedStep || (!options.realTime && !options.window);
    engineOptions.screenshots = options.screenshots;
    engineOptions.wavPath = options.wavPath;
    engineOptions.gfxClientFlags = options.gfxClientFlags;
    if (!options.trackingLogPath.empty() && !ark::GetKitSession().SetTrackingLog(options.trackingLogPath))
    {
        std::fprintf(stderr, "-arlog: cannot write %s\n", options.trackingLogPath.c_str());
        return 1;
    }
    // A fixed-step run needs no pacing: its time does not come from the clock on the wall.
    plat::RunLoop::Main().SetPaced(!options.reportTimings && !engineOptions.fixedStep);
    PlayerShellEngine engine(engineOptions);
    SetShellEngine(&engine);
    // Asked for before the shell starts: its initialisation looks for controllers on the layer.
    if (options.window)
    {
        std::string error;
        if (plat::OpenWindowLayer(&error))
            std::printf("Window layer up on the %s video driver\n", plat::GetWindowLayerDriverName());
        else
            std::printf("No window layer (%s): running headless\n", error.c_str());
        std::fflush(stdout);
    }
    PlayerAppController::Install();
    const int status = OrlenShellMain(argc, argv);
    if (plat::IsWindowLayerUp())
    {
        // The engine's console is gone with its shutdown.
        std::printf("The window showed %d frames\n", plat::GetWindowLayerPresentCount());
        std::fflush(stdout);
        plat::CloseWindowLayer();
    }
    SetShellEngine(nullptr);
    return status;
}

int RunPlayerProgram(const PlayerProgramOptions& options)
{
    PublishBundlePath(options);
    PlayerInitRuntime();
    // Batch mode has no shell and no graphics device: the seams of those stages stay empty.
    ComposePlayer(PlayerSeamStage::kRuntime, PlayerCompositionContext{kPlayerStartBatchMode});
    const bool ran = RunPlayerFrames(options);
    DecomposePlayer(PlayerSeamStage::kScripting);
    DecomposePlayer(PlayerSeamStage::kRuntime);
    if (!ran)
        return 1;
    PlayerCleanupRuntime();
    return 0;
}
