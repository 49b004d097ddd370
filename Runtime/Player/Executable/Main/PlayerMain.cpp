/*
 * Answers a help request at once, otherwise reads the options and returns the chosen runner's
 * result as the exit code.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Player/Executable/PlayerProgram.h"

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-help") == 0)
        {
            std::fputs(GetPlayerProgramHelp(), stdout);
            return 0;
        }
    SetupCommandLine(argc, argv);
    PlayerProgramOptions options;
    std::string error;
    // Unreadable options end the run with code 2 and the help on stderr; requested help goes to
    // stdout with code 0.
    if (!ReadPlayerProgramOptions(options, error))
    {
        std::fprintf(stderr, "OrlenPlayer: %s\n%s", error.c_str(), GetPlayerProgramHelp());
        return 2;
    }
    if (!options.batchMode)
        return RunShellPlayerProgram(argc, argv, options);
    return RunPlayerProgram(options);
}
