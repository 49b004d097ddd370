#pragma once
#include <string>

// What a program printed (standard output and error together) and its exit status.
struct ProgramRun
{
    std::string output;
    int status = -1;
};

// Runs the command through the shell and waits for it.
ProgramRun RunProgram(const std::string& command);
// Writes the sample bundle into the folder (OrlenSampleData), optionally without one manager, with
// more of the program's options as they stand ("-assembly <file>", "-script <dll> <namespace> <class>").
void WriteSampleBundleWithProgram(const std::string& folder, const std::string& omittedManager = std::string(),
                                  const std::string& moreOptions = std::string());
// The threads of this process that the engine started, known by the names it gives them
// ("OrlenWorker", "OrlenPreload", "BatchDeleteObjects", "AsyncReadManager"); a sanitizer's own
// threads do not count.
int CountEngineThreads();
