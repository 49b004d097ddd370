/*
 * Starts child programs with posix_spawn and reaps them with wait4, which also reports their
 * resource usage. A start that fails is passed on as pid 0, which the wait turns into a ProgramEnd
 * that did not succeed, so the calls nest without a check between them. A child can be waited for
 * once, as the wait reaps it.
 */
#include "Benchmarks/Common/ProgramRunner.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ctime>

extern char** environ;

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

pid_t StartProgram(const std::vector<std::string>& arguments, const std::string& outputPath, const std::vector<std::string>& environment)
{
    std::vector<char*> argv;
    // The pointers borrow the strings' storage, so the caller's vectors must stay unchanged until
    // the spawn returns.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // The variables given come first: the first of a name is the one a program reads.
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    for (char** variable = environ; *variable != nullptr; ++variable)
        envp.push_back(*variable);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputPath.empty())
    {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the open: standard error then shares the file's offset, and the two streams
        // do not overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? child : 0;
}

ProgramEnd WaitForProgramEnd(pid_t child)
{
    ProgramEnd end;
    int status = 0;
    rusage usage{};
    // Pid 0 must not reach wait4, which would take it as any child in the caller's process group.
    if (child == 0 || wait4(child, &status, 0, &usage) != child)
        return end;
    // Linux gives ru_maxrss in KiB: 204800 becomes 200 MiB.
    end.peakMebibytes = double(usage.ru_maxrss) / 1024.0;
    end.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (end.succeeded)
        end.endedAt = MonotonicSeconds();
    return end;
}

bool WaitForProgram(pid_t child)
{
    return WaitForProgramEnd(child).succeeded;
}

bool RunToEnd(const std::vector<std::string>& arguments)
{
    return WaitForProgram(StartProgram(arguments));
}

ProgramEnd RunProgramToFile(const std::vector<std::string>& arguments, const std::string& outputPath, const std::vector<std::string>& environment)
{
    const double startedAt = MonotonicSeconds();
    ProgramEnd end = WaitForProgramEnd(StartProgram(arguments, outputPath, environment));
    end.startedAt = startedAt;
    return end;
}
