#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What a program printed (standard output and error together) and its exit status.
struct ProgramRun
{
    std::string output;
    int status = -1; // -1 when it did not exit (a signal ended it)
    // The largest resident size the command reached (its shell's or any process it waited for).
    long peakResidentKilobytes = 0;
    // It was still running at the watch's deadline and was killed then.
    bool outlivedDeadline = false;
};

// How a run is watched: killed (with every process it started) when it outlives the deadline, so
// that a program that hangs fails its test instead of hanging the suite; and sent a signal once
// its output holds a text.
struct ProgramWatch
{
    double deadlineSeconds = 0; // 0: waited for however long it takes
    std::string signalAfterOutput; // empty: no signal
    int signal = 0;
};

// What the player prints as it starts: the engine banner, then, as the first scene loads, the
// realtime GI's worker threads for this machine ("Setting up N worker threads for Enlighten." and
// one line per thread, its identifier masked as in MaskThreadIDs).
std::string PlayerStartupOutput();
// The output with every GI worker thread's identifier replaced by "X".
std::string MaskThreadIDs(const std::string& output);
// How many times the part is in the text (overlapping ones too).
int Occurrences(const std::string& text, const std::string& part);

// Runs the command through the shell and waits for it, as the watch asks.
ProgramRun RunProgram(const std::string& command, const ProgramWatch& watch = ProgramWatch());
// The player program with the arguments, as a command. The shell's program ends through exit()
// from inside its run loop, as the platform application does, after the player's shutdown has
// deactivated the memory manager: what is freed after that (the static user defaults, Mesa's
// compiler state) goes with the process, which a leak check of the process would report. So it runs
// without one; the engine's own tests check for leaks.
std::string ShellPlayerCommand(const std::string& arguments);
// The player's two device clients: the option that asks for one and what the player says as it
// creates it.
struct DeviceClientOption
{
    const char* option;
    const char* creation;
};
inline constexpr DeviceClientOption kDeviceClientOptions[] = {{"-gfxclient forward", "GfxDevice: creating device client; threaded=0"},
                                                              {"-gfxclient threaded", "GfxDevice: creating device client; threaded=1"}};
// Whether this build checks a program's leaks at its exit (LeakSanitizer, with AddressSanitizer).
#if defined(ORLEN_ADDRESS_SANITIZER)
inline constexpr bool kProgramsLeakChecked = true;
#else
inline constexpr bool kProgramsLeakChecked = false;
#endif
// Plays the frames of the bundle on the device itself and through each device client, each run
// under the leak check: every run ends with status 0 after its frames, and nothing it allocated
// (the graphics driver's objects among it) outlives its shutdown. Needs kProgramsLeakChecked.
void ExpectEveryDeviceClientEndsWithoutALeak(const std::string& bundle, int frames);
// Writes the sample bundle into the folder (OrlenSampleData), optionally without one manager, with
// more of the program's options as they stand ("-assembly <file>", "-script <dll> <namespace> <class>").
void WriteSampleBundleWithProgram(const std::string& folder, const std::string& omittedManager = std::string(),
                                  const std::string& moreOptions = std::string());
// The threads of this process that the engine started, known by the names it gives them
// ("OrlenWorker", "OrlenPreload", "BatchDeleteObjects", "AsyncReadManager"); a sanitizer's own
// threads do not count.
int CountEngineThreads();
// Ends a test's child process: removes the folder, reports the test's failures on standard error
// (all the parent sees of them) and exits with status 1 after a failure, else 0.
[[noreturn]] void EndTestChild(const std::string& folder);

// A decoded picture as RGBA32, row 0 at the bottom (as frames are read back).
struct ProgramPicture
{
    int width = 0;
    int height = 0;
    int storedChannels = 0; // what the file holds: 3 for RGB
    std::vector<uint8_t> pixels;

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
};
// A 0..1 channel as the picture's byte.
inline int ToByte(float value) { return int(value * 255.0f + 0.5f); }
// Reads a PNG file; false when it is missing or does not decode.
bool ReadProgramPicture(const std::string& path, ProgramPicture& picture);
// The share of pixels whose colour channels differ by more than the tolerance, and the largest
// difference of a channel; pictures of other sizes differ everywhere.
double ShareOfDifferentPixels(const ProgramPicture& a, const ProgramPicture& b, int tolerance, int& largest);

// A player run on a sample bundle and its last frame.
struct SampleShot
{
    ProgramRun run;
    ProgramPicture picture;
};
// Writes a bundle with the writer's options, runs the shell player on it for four frames (or as
// many as asked) and reads the screenshot.
SampleShot TakeSampleShot(const std::string& writerOptions, const std::string& playerOptions = std::string(), int frames = 4);
// No log entry (every one prints its file and line), no GL error, no missing resource.
void ExpectCleanLog(const ProgramRun& run);
