#pragma once
#include <sys/types.h>
#include <string>
#include <vector>

// The programs the benchmarks run (the player, the sample-data program, peers), each started with
// posix_spawn in the benchmark's environment and waited for.

// Seconds on the monotonic clock.
double MonotonicSeconds();

// How a program ended.
struct ProgramEnd
{
    bool succeeded = false;     // it exited with status 0
    double startedAt = 0.0;     // monotonic seconds, just before it was started
    double endedAt = 0.0;       // monotonic seconds, just after it exited with status 0
    double peakMebibytes = 0.0; // its peak resident memory, from wait4
};

// A program started with its standard output and error into the file (the benchmark's own where
// the path is empty), with the variables ("NAME=value") over the benchmark's environment; 0 when
// it could not be started.
pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& outputPath = std::string(),
                   const std::vector<std::string>& environment = {});
// Waits for a program StartProgram started (startedAt left for the caller).
ProgramEnd WaitForProgramEnd(pid_t child);
// True when the started program exited with status 0.
bool WaitForProgram(pid_t child);
// Runs a program to its end; true when it exited with status 0.
bool RunToEnd(const std::vector<std::string>& arguments);
// Runs a program to its end with its output into the file.
ProgramEnd RunProgramToFile(const std::vector<std::string>& arguments, const std::string& outputPath,
                            const std::vector<std::string>& environment = {});
