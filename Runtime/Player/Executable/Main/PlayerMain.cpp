#include <cstdio>
#include <string>
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Player/Executable/PlayerProgram.h"

int main(int argc, char** argv)
{
    SetupCommandLine(argc, argv);
    PlayerProgramOptions options;
    std::string error;
    if (!ReadPlayerProgramOptions(options, error))
    {
        std::fprintf(stderr, "OrlenPlayer: %s\nusage: OrlenPlayer [-batchmode] -bundle <folder with Data> [-frames N] [-level N] [-screenshot <file.png>] [-window] [-seams] [-framestats] [-timings] [-touches <script>] [-realtime] [-screenshots <folder> -screenshotframes F:NAME,...] [-wav <file.wav>] [-arlog <file>] [-gfxclient forward|threaded]\n",
                     error.c_str());
        return 2;
    }
    if (!options.batchMode)
        return RunShellPlayerProgram(argc, argv, options);
    return RunPlayerProgram(options);
}
