/*
 * Checks a URL against a short list of schemes and, if it passes, hands it to xdg-open in a
 * separate process. OpenURL calls IsOpenableURL first, then runs a copy of the installed launcher,
 * or SpawnDetachedProgram when none is installed. With the latter, true means that the process
 * started, not that the URL was shown.
 */
#include "Platform/Shell/UrlOpener.h"
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace plat
{
namespace
{
std::mutex g_LauncherLock;
ProgramLauncher g_Launcher;

bool SpawnDetachedProgram(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return false;
    // These pointers borrow the strings' own buffers, so arguments must stay unchanged until the
    // spawn call returns.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    // Reaped in the background so the opener never blocks the main thread nor leaves a zombie.
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

bool HasSchemePrefix(const std::string& url, const char* scheme)
{
    size_t i = 0;
    for (; scheme[i] != '\0'; ++i)
    {
        if (i >= url.size())
            return false;
        char c = url[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i])
            return false;
    }
    return true;
}
}

bool IsOpenableURL(const std::string& url)
{
    for (const char c : url)
    {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and count as a control
        // character without this cast.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f)
            return false;
    }
    if (HasSchemePrefix(url, "http://") || HasSchemePrefix(url, "https://"))
    {
        const size_t hostStart = url.find("//") + 2;
        return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
    }
    if (HasSchemePrefix(url, "mailto:"))
        return url.size() > 7;
    return false;
}

bool OpenURL(const std::string& url)
{
    if (!IsOpenableURL(url))
        return false;
    // The copy is called after the lock is released, so a launcher may itself call
    // SetProgramLauncherForTesting without deadlock.
    ProgramLauncher launcher;
    {
        std::lock_guard<std::mutex> lock(g_LauncherLock);
        launcher = g_Launcher;
    }
    const std::vector<std::string> arguments{"xdg-open", url};
    return launcher ? launcher(arguments) : SpawnDetachedProgram(arguments);
}

void SetProgramLauncherForTesting(ProgramLauncher launcher)
{
    std::lock_guard<std::mutex> lock(g_LauncherLock);
    g_Launcher = std::move(launcher);
}
}
