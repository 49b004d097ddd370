#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const kUserFolderSettings[6] = {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "PULSE_CONFIG_PATH",
                                            "PULSE_STATE_PATH",      "PULSE_RUNTIME_PATH",  "PULSE_COOKIE"};

namespace
{
int RemoveOne(const char* path, const struct stat*, int, struct FTW*)
{
    chmod(path, 0700); // tests take rights away; give them back so the folder can go
    return remove(path);
}

int RestoreRights(const char* path, const struct stat*, int type, struct FTW*)
{
    if (type == FTW_D || type == FTW_DNR)
        chmod(path, 0700);
    return 0;
}

// Removes the folder and everything in it, giving back first the rights that tests take away.
void RemoveFolderTree(const std::string& path)
{
    nftw(path.c_str(), RestoreRights, 16, FTW_PHYS);
    nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

// The process's own temporary directory, and the process that made it. Plain storage: it is read
// by the exit handler, after static objects made later are gone.
char gOwnDirectory[4096] = {};
pid_t gOwner = 0;

void RemoveOwnDirectory()
{
    // A child forked without a new program (a "fast" death test, a test's own fork) exits through
    // here too, while its parent still works in the folder.
    if (getpid() == gOwner)
        RemoveFolderTree(gOwnDirectory);
}

// The user's home and XDG folders are replaced by folders inside the process's own: what a test or
// a program it runs keeps per user (the player's preferences, PulseAudio's runtime link, Mesa's
// shader cache, Mono's files) goes there, and the user's own are neither read nor written. The home
// is a new user's: the base folders are there, empty.
void UseOwnHomeInside(const std::string& folder)
{
    const std::string home = folder + "/home";
    const struct
    {
        const char* name; // nullptr: a folder that only holds the next
        std::string path;
        mode_t mode;
    } folders[] = {
        {"HOME", home, 0755},
        {"XDG_CONFIG_HOME", home + "/.config", 0755},
        {nullptr, home + "/.local", 0755},
        {"XDG_DATA_HOME", home + "/.local/share", 0755},
        {"XDG_STATE_HOME", home + "/.local/state", 0755},
        {"XDG_CACHE_HOME", home + "/.cache", 0755},
        // The user's alone, as its readers check.
        {"XDG_RUNTIME_DIR", folder + "/run", 0700},
    };
    for (const auto& made : folders)
    {
        if (mkdir(made.path.c_str(), made.mode) != 0)
        {
            std::fprintf(stderr, "No folder could be made as %s: %s\n", made.path.c_str(), std::strerror(errno));
            std::exit(1);
        }
        if (made.name != nullptr)
            setenv(made.name, made.path.c_str(), 1);
    }
    // A user's own settings that would send Mesa's shader cache or PulseAudio's files elsewhere than
    // the XDG folders.
    for (const char* name : kUserFolderSettings)
        unsetenv(name);
}
} // namespace

std::string TemporaryDirectory(const char* fallback)
{
    const char* set = std::getenv("TMPDIR");
    std::string directory = set != nullptr && set[0] != '\0' ? set : fallback;
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

TemporaryFolder::TemporaryFolder(const char* name) : m_Owner(getpid())
{
    std::string pattern = TemporaryDirectory() + "/orlen-" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "no temporary folder could be made as " << pattern << ": " << std::strerror(errno);
    else
        m_Path = pattern;
}

TemporaryFolder::~TemporaryFolder()
{
    if (!m_Path.empty() && getpid() == m_Owner)
        RemoveFolderTree(m_Path);
}

void UseOwnTemporaryDirectoryUntilExit()
{
    if (gOwner != 0)
        return;
    const std::string pattern = TemporaryDirectory() + "/orlen-test-XXXXXX";
    if (pattern.size() >= sizeof(gOwnDirectory))
    {
        std::fprintf(stderr, "The temporary directory's path is too long: %s\n", pattern.c_str());
        std::exit(1);
    }
    std::memcpy(gOwnDirectory, pattern.c_str(), pattern.size() + 1);
    if (mkdtemp(gOwnDirectory) == nullptr)
    {
        std::fprintf(stderr, "No temporary folder could be made as %s: %s\n", pattern.c_str(), std::strerror(errno));
        std::exit(1);
    }
    // Open to other users: a test that drops to one ("nobody") still reaches its files here.
    chmod(gOwnDirectory, 0755);
    gOwner = getpid();
    setenv("TMPDIR", gOwnDirectory, 1);
    std::atexit(&RemoveOwnDirectory);
    UseOwnHomeInside(gOwnDirectory);
}
