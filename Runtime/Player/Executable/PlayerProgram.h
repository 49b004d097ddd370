#pragma once
#include <string>
#include <vector>
#include "Platform/Shell/TouchScript.h"

// A frame the player keeps as a picture.
struct PlayerScreenshot
{
    int frame = 0; // 1 the first
    std::string path;
};

// What the player program was asked to run.
struct PlayerProgramOptions
{
    bool batchMode = false;      // "-batchmode": no graphics device, no windows
    int frames = -1;             // "-frames N": stop after N frames; -1 runs until a script quits
    std::string bundlePath;      // "-bundle PATH": the folder holding "Data"
    std::string screenshotPath;  // "-screenshot PATH": the last presented frame as PNG (not in batch mode)
    bool window = false;         // "-window": the shell's window layer, a desktop window (not in batch mode)
    int level = -1;              // "-level N": after the first frame, build index N replaces the first scene
    bool reportSeams = false;    // "-seams": after the first frame, the start-up check's seam report
    bool reportFrameStats = false; // "-framestats": at the end, the last presented frame's draw counters
    // "-timings": frames back to back instead of at the frame rate, each finished by the GPU before
    // the next, and at the end the frame-time report (FrameTimingReport)
    bool reportTimings = false;
    // "-memoryreport": at the end, after a full managed collection, what the process holds
    // (PlayerMemoryReport.h)
    bool reportMemory = false;
    // "-touches PATH": a touch script (TouchScript.h) played into the app's window (not in batch mode)
    std::vector<plat::TouchScriptEvent> touches;
    // "-realtime": a headless run on the display clock in real time; without it each frame of a
    // headless run advances a fixed 1/30 s, and the sound is mixed a frame at a time with it
    bool realTime = false;
    // "-fixedstep": a run in a window advances the fixed step too (a window plays in real time
    // otherwise), so that it shows the same frames and mixes the same sound as a headless run
    bool fixedStep = false;
    // "-screenshots FOLDER" with "-screenshotframes F:NAME,...": frame F as FOLDER/NAME (PNG)
    std::vector<PlayerScreenshot> screenshots;
    // "-wav PATH": the whole mix as a WAV file: with the fixed step what the mixer made frame by
    // frame, in real time what the OpenAL output was handed (16-bit stereo, as OpenAL took it)
    std::string wavPath;
    // "-arlog PATH": the AR kit's tracking results of every camera frame, as text
    std::string trackingLogPath;
    // "-gfxclient forward|threaded": the graphics device behind a device client, which forwards
    // each call on the main thread or queues it for its worker thread; -1 creates it directly
    int gfxClientFlags = -1;
};

// The frame rate the shell's display link keeps: the target frame rate, 30 when it is not set,
// at most 60.
int ClampedTargetFrameRate();

// Queues the load of the scene of that build index through scene loading, in single mode and to
// complete in the next frame, as a script's level load does; the lookup logs a missing scene.
void LoadPlayerProgramLevel(int buildIndex);

// What `OrlenPlayer --help` prints: the usage line and one line per option.
const char* GetPlayerProgramHelp();

// Reads the options of the recorded command line (SetupCommandLine). False, with the reason, for a
// frame count or build index that is not a whole number, a missing bundle path, a touch script
// that cannot be read or breaks its rules, a screenshot list that does not read "F:NAME,...", or
// options that cannot go together (a touch script in batch mode, two clocks).
bool ReadPlayerProgramOptions(PlayerProgramOptions& options, std::string& error);

// The player as the app shell's program: the shell's launch, life cycle and display-link frames
// over the player, the OpenGL ES device on the headless main display. Answers the exit status.
int RunShellPlayerProgram(int argc, char** argv, const PlayerProgramOptions& options);

// The batch-mode player's life on the main thread: runtime, engine, graphics (without a device in batch
// mode), the first scene, the frames at the target frame rate, then the shutdown. Answers the
// process's exit status: 1 when start-up fails ("engine intialization failed", "gfx intialization
// failed"), 0 otherwise.
int RunPlayerProgram(const PlayerProgramOptions& options);
