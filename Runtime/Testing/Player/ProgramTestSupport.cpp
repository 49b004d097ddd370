/*
 * Runs the player and the sample writer as child programs and checks what they print, draw and
 * leak. RunProgram is the base: it starts a shell command, collects its output through a pipe and
 * waits for its exit status and memory use. The bundle, screenshot and leak helpers build their
 * command lines and go through it. Written bundles are kept for the life of the process and copied
 * into each test's folder. The remaining helpers compare pictures, count threads, mask output and
 * end forked test children.
 */
#include "Runtime/Testing/Player/ProgramTestSupport.h"
#include <regex>
#include "Platform/Shell/ProcessorCount.h"
#include "Runtime/GI/EnlightenRuntimeManager.h"
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include "Runtime/Graphics/Textures/Decoding/ImageDecoder.h"
#include "Runtime/Testing/FileSystem/FileTestSupport.h"

extern char** environ;

// Ends a forked child with a status its parent can check, since failures recorded here stay in the
// child's copy of the test result; they are printed for that reason. _Exit runs neither
// destructors nor exit handlers, so the folder has to be removed by hand first.
void EndTestChild(const std::string& folder)
{
    std::filesystem::remove_all(folder);
    if (testing::Test::HasFailure())
    {
        const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        for (int i = 0; i < result->total_part_count(); ++i)
        {
            const testing::TestPartResult& part = result->GetTestPartResult(i);
            if (part.failed())
                std::fprintf(stderr, "%s:%d: %s\n", part.file_name(), part.line_number(), part.summary());
        }
        std::_Exit(1);
    }
    std::_Exit(0);
}

// Has "X" in place of each thread ID, so it compares equal only with output that went through
// MaskThreadIDs.
std::string PlayerStartupOutput()
{
    const int workers = EnlightenRuntimeManager::GetWantedWorkerThreadCount(GetProcessorCount());
    std::string output = "Initialize engine version: 5.2.2p3 (0a7f3c51d2e9)\n";
    output += "Setting up " + std::to_string(workers) + " worker threads for Enlighten.\n";
    for (int i = 0; i < workers; ++i)
        output += "  Thread -> id: X -> priority: 1 \n";
    return output;
}

std::string MaskThreadIDs(const std::string& output)
{
    static const std::regex threadLine("  Thread -> id: [0-9a-f]+ -> ");
    return std::regex_replace(output, threadLine, "  Thread -> id: X -> ");
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

ProgramRun RunProgram(const std::string& command, const ProgramWatch& watch)
{
    // As popen would, but waited for with its resource use: a test may hold a run's memory to a bound.
    ProgramRun run;
    int pipeEnds[2] = {-1, -1};
    // Close-on-exec keeps the pipe's own ends out of other programs started meanwhile; one that
    // held the write end would delay the end of the output. The copy that adddup2 makes as
    // standard output stays open in the child.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // A watched run is a process group of its own, so that its signals reach the program behind
    // the shell, and whatever it started.
    const bool watched = watch.deadlineSeconds > 0 || watch.signal != 0;
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (watched)
    {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 means a new group whose ID is the child's own, which is what kill(-child, ...)
        // below addresses.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    const std::string line = command + " 2>&1";
    char shell[] = "sh";
    char option[] = "-c";
    char* arguments[] = {shell, option, const_cast<char*>(line.c_str()), nullptr};
    pid_t child = -1;
    const int spawned = posix_spawn(&child, "/bin/sh", &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before reading, or read would never report the end of the
    // output.
    close(pipeEnds[1]);
    if (spawned != 0)
    {
        close(pipeEnds[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(watch.deadlineSeconds);
    // With no signal asked for, it counts as sent, and the output is never searched.
    bool signalled = watch.signal == 0;
    char buffer[4096];
    for (;;)
    {
        int waitMilliseconds = -1;
        if (watch.deadlineSeconds > 0 && !run.outlivedDeadline)
        {
            // Each wait is at most a second: 2500 ms left gives waits of 1000, 1000 and 500 if
            // nothing is printed. Less than a millisecond left rounds down to 0 and counts as
            // over.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
            {
                // Its output still ends when the last process holding the pipe has gone.
                run.outlivedDeadline = true;
                // Once the deadline has passed, the loop waits without a limit and keeps
                // collecting output until the pipe closes.
                kill(-child, SIGKILL);
            }
            else
                waitMilliseconds = int(std::min<long long>(left.count(), 1000));
        }
        pollfd readable{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, waitMilliseconds);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t read = ::read(pipeEnds[0], buffer, sizeof(buffer));
        if (read == 0)
            break;
        if (read < 0)
        {
            if (errno != EINTR && errno != EAGAIN)
                break;
            continue;
        }
        run.output.append(buffer, size_t(read));
        // The whole output is searched, not just the new bytes, so a text split between two reads
        // is still found.
        if (!signalled && run.output.find(watch.signalAfterOutput) != std::string::npos)
        {
            signalled = true;
            kill(-child, watch.signal);
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    pid_t waited = -1;
    // A signal handled in this process can interrupt the wait; giving up then would leave the
    // child unreaped and its status unknown.
    while ((waited = wait4(child, &status, 0, &usage)) < 0 && errno == EINTR)
    {
    }
    if (waited != child)
        return run;
    // -1 stands for a shell that a signal ended, as the deadline's SIGKILL does.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives this in kilobytes, as the largest single process among the shell and the
    // descendants waited for, not as their sum.
    run.peakResidentKilobytes = usage.ru_maxrss;
    return run;
}

namespace
{
// The shell expands the variable: with ASAN_OPTIONS at "a=1" the player gets "a=1:detect_leaks=0",
// and with it unset or empty just "detect_leaks=0". Coming last, the setting wins over an earlier
// one of the same name.
std::string PlayerCommand(const std::string& arguments, bool leakCheck)
{
    return std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=") + (leakCheck ? "1" : "0") + "\" '" +
           ORLEN_PLAYER_PROGRAM + "' " + arguments;
}
} // namespace

std::string ShellPlayerCommand(const std::string& arguments)
{
    return PlayerCommand(arguments, false);
}

void ExpectEveryDeviceClientEndsWithoutALeak(const std::string& bundle, int frames)
{
    // A null creation marks the run without a client, which has no creation text to look for.
    const DeviceClientOption direct{"", nullptr};
    for (const DeviceClientOption& client : {direct, kDeviceClientOptions[0], kDeviceClientOptions[1]})
    {
        SCOPED_TRACE(client.creation != nullptr ? client.option : "the device itself");
        const ProgramRun run =
            RunProgram(PlayerCommand(std::string(client.option) + " -frames " + std::to_string(frames) + " -bundle '" + bundle + "'", true));
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("Player ran " + std::to_string(frames) + " frames\n"), std::string::npos) << run.output;
        if (client.creation != nullptr)
        {
            EXPECT_NE(run.output.find(client.creation), std::string::npos) << run.output;
        }
        // Checked apart from the exit status, so a leak report fails the test even if the player
        // ends with 0.
        EXPECT_EQ(run.output.find("LeakSanitizer"), std::string::npos) << run.output;
    }
}

namespace
{
// The bundles the writer program has written in this process, by its options. What it writes
// depends on the options alone, not on the folder, so a test asking for a bundle written before
// gets a copy of it instead of another run of the program (most of a second under the sanitizers).
// A forked test child that runs its destructors leaves them to its parent, which still copies from
// them: a temporary folder is removed only by the process that made it.
class WrittenSampleBundles
{
public:
    const TemporaryFolder* Find(const std::string& options) const
    {
        const auto found = m_Folders.find(options);
        return found != m_Folders.end() ? found->second.get() : nullptr;
    }
    const TemporaryFolder& Add(const std::string& options, std::unique_ptr<TemporaryFolder> folder)
    {
        // The map holds pointers to the folders, so a returned reference stays valid as more
        // bundles are added. Adding under options already present would destroy the older folder.
        return *(m_Folders[options] = std::move(folder));
    }

private:
    std::map<std::string, std::unique_ptr<TemporaryFolder>> m_Folders;
};
} // namespace

void WriteSampleBundleWithProgram(const std::string& folder, const std::string& omittedManager, const std::string& moreOptions)
{
    std::string options;
    if (!omittedManager.empty())
        options += " -omit " + omittedManager;
    if (!moreOptions.empty())
        options += " " + moreOptions;
    // Options are compared as text: the same ones in another order make a separate bundle.
    static WrittenSampleBundles written;
    const TemporaryFolder* bundle = written.Find(options);
    if (bundle == nullptr)
    {
        auto fresh = std::make_unique<TemporaryFolder>();
        const ProgramRun run = RunProgram(std::string("'") + ORLEN_SAMPLE_DATA_PROGRAM + "' '" + fresh->Path() + "'" + options);
        // A failed run leaves the function before Add, so its folder is removed and the next call
        // with these options runs the program again.
        ASSERT_EQ(run.status, 0) << run.output;
        bundle = &written.Add(options, std::move(fresh));
    }
    std::error_code error;
    // Files already in the folder under the same names are replaced, and others stay. The error
    // code makes a failed copy a test failure rather than an exception.
    std::filesystem::copy(bundle->Path(), folder, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    ASSERT_FALSE(error) << "copying the written bundle into " << folder << ": " << error.message();
}

int CountEngineThreads()
{
    int count = 0;
    const std::string mainThread = std::to_string(getpid());
    // Linux lists each thread of the process here as a directory named by its thread ID; the main
    // thread's equals the process ID.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    {
        // The main thread carries the program's name.
        if (entry.path().filename() == mainThread)
            continue;
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        // The platform keeps the first 15 characters of a name.
        for (const char* engineName : {"OrlenWorker", "OrlenPreload", "BatchDeleteObjects", "AsyncReadManager"})
        {
            // Tests whether the thread's name is the start of an engine name: "BatchDeleteObjects"
            // is kept as "BatchDeleteObje". An empty name, as when the thread ended before its
            // file was read, would match any of them, hence the first check.
            if (!name.empty() && std::string(engineName).rfind(name, 0) == 0)
            {
                ++count;
                break;
            }
        }
    }
    return count;
}

// False for a file that is absent, empty or not decodable; in the last case the picture may
// already be partly filled in.
bool ReadProgramPicture(const std::string& path, ProgramPicture& picture)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return false;
    PngDecoder decoder;
    decoder.SetMemorySource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (decoder.IsFailed())
        return false;
    picture.width = decoder.GetWidth();
    picture.height = decoder.GetHeight();
    picture.storedChannels = decoder.GetStoredChannelCount();
    // Four bytes per pixel whatever the file stores; storedChannels keeps the file's own count.
    // The casts make the product size_t, so it cannot overflow int.
    picture.pixels.assign(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4, 0);
    decoder.Decode(picture.pixels.data(), picture.width * 4, true, kTextureFormatRGBA32);
    return !decoder.IsFailed();
}

// A pixel counts by its worst colour channel, and alpha is ignored. In a 2 by 2 picture with one
// pixel off by 5, a tolerance of 2 gives 0.25 and one of 5 gives 0, with largest 5 in both.
// Pictures of different sizes count as wholly different.
double ShareOfDifferentPixels(const ProgramPicture& a, const ProgramPicture& b, int tolerance, int& largest)
{
    largest = 0;
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
    {
        largest = 255;
        return 1.0;
    }
    size_t different = 0;
    for (size_t i = 0; i < a.pixels.size(); i += 4)
    {
        int worst = 0;
        for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(a.pixels[i + c]) - int(b.pixels[i + c])));
        largest = std::max(largest, worst);
        different += worst > tolerance ? 1 : 0;
    }
    return double(different) / double(a.pixels.size() / 4);
}

// The picture is read into memory before the temporary folder goes at the return. Failed
// expectations do not stop the function, so the caller gets the run's output even without a
// picture.
SampleShot TakeSampleShot(const std::string& writerOptions, const std::string& playerOptions, int frames)
{
    SampleShot shot;
    TemporaryFolder folder;
    WriteSampleBundleWithProgram(folder.Path(), std::string(), writerOptions);
    const std::string png = folder.Path() + "/shot.png";
    shot.run = RunProgram(ShellPlayerCommand(playerOptions + " -frames " + std::to_string(frames) + " -bundle '" + folder.Path() +
                                             "' -screenshot '" + png + "'"));
    EXPECT_EQ(shot.run.status, 0) << shot.run.output;
    EXPECT_TRUE(ReadProgramPicture(png, shot.picture)) << shot.run.output;
    return shot;
}

void ExpectCleanLog(const ProgramRun& run)
{
    for (const char* fault : {"(Filename:", "OpenGLES error", "could not be loaded", "No frame was written"})
        EXPECT_EQ(run.output.find(fault), std::string::npos) << fault << "\n" << run.output;
    // Needed beside the checks above, which a run that printed nothing would pass.
    EXPECT_NE(run.output.find("Last frame written to "), std::string::npos) << run.output;
}
