/*
 * Finds the bundle, Library and caches folders from environment variables or the executable's
 * location and keeps each answer in a global slot. The three getters share one pattern: take the
 * lock, fill the slot if it is not known yet, and return a pointer into it. Later changes to the
 * environment go unseen until an override empties the slots.
 */
#include "Platform/Shell/AppPaths.h"
#include <climits>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{
// "No such folder" is an answer too: known with present false keeps the lookup from running again.
struct KeptPath
{
    bool known = false;
    bool present = false;
    std::string value;

    // The pointer aims into value, so it holds only until the slot is next set or replaced.
    const char* Get() const { return present ? value.c_str() : nullptr; }
    void Set(const char* text)
    {
        known = true;
        present = text != nullptr;
        value = text != nullptr ? text : "";
    }
};

KeptPath g_BundlePath;
KeptPath g_LibraryPath;
KeptPath g_CachesPath;
std::mutex g_PathsLock; // the paths are normally read from the main thread only; cheap insurance

const char* NonEmptyEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return (value != nullptr && value[0] != '\0') ? value : nullptr;
}

std::string ExecutableFolder()
{
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return std::string();
    std::string path(buffer, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // "/opt/game/player" gives "/opt/game"; "/player" has its slash at 0 and gives "/" rather than
    // an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The XDG variable when set, else $HOME joined with the fallback; null without either.
void ComputeUserFolder(KeptPath& kept, const char* xdgVariable, const char* homeRelativeFallback)
{
    if (const char* xdg = NonEmptyEnvironment(xdgVariable))
    {
        kept.Set(xdg);
        return;
    }
    if (const char* home = NonEmptyEnvironment("HOME"))
    {
        std::string joined = home;
        // back() needs a character, which NonEmptyEnvironment guarantees.
        if (joined.back() != '/')
            joined += '/';
        joined += homeRelativeFallback;
        kept.Set(joined.c_str());
        return;
    }
    kept.Set(nullptr);
}
}

const char* OrlenBundlePath()
{
    std::lock_guard<std::mutex> guard(g_PathsLock);
    if (!g_BundlePath.known)
    {
        if (const char* configured = NonEmptyEnvironment("ORLEN_BUNDLE_PATH"))
            g_BundlePath.Set(configured);
        else
            g_BundlePath.Set(ExecutableFolder().c_str());
    }
    return g_BundlePath.Get();
}

const char* OrlenLibraryPath()
{
    std::lock_guard<std::mutex> guard(g_PathsLock);
    if (!g_LibraryPath.known)
        ComputeUserFolder(g_LibraryPath, "XDG_DATA_HOME", ".local/share");
    return g_LibraryPath.Get();
}

const char* OrlenCachesPath()
{
    std::lock_guard<std::mutex> guard(g_PathsLock);
    if (!g_CachesPath.known)
        ComputeUserFolder(g_CachesPath, "XDG_CACHE_HOME", ".cache");
    return g_CachesPath.Get();
}

namespace plat
{
void SetAppPathsOverride(const char* bundlePath, const char* libraryPath, const char* cachesPath)
{
    std::lock_guard<std::mutex> guard(g_PathsLock);
    // All slots are emptied first, so a null argument also drops an earlier override.
    g_BundlePath = KeptPath();
    g_LibraryPath = KeptPath();
    g_CachesPath = KeptPath();
    if (bundlePath != nullptr)
        g_BundlePath.Set(bundlePath);
    if (libraryPath != nullptr)
        g_LibraryPath.Set(libraryPath);
    if (cachesPath != nullptr)
        g_CachesPath.Set(cachesPath);
}

void ResetAppPaths()
{
    SetAppPathsOverride(nullptr, nullptr, nullptr);
}
}
