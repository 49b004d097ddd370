/*
 * Finds the shared library that holds the image and video functions, loads it on the first request
 * and hands out its function table. GetFeedCodecs runs LoadModule once, which tries the paths from
 * ModuleCandidates in order until one yields a table. The table, or the reasons there is none,
 * then stays for the rest of the process.
 */
#include "Platform/ARTracking/FeedCodecs.h"
#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ark
{
namespace
{
constexpr const char* kModuleFile = "libOrlenARFeedCodecs.so";
constexpr const char* kEntryPoint = "OrlenGetFeedCodecs";

// The module where the build put it, else beside the running program.
std::vector<std::string> ModuleCandidates()
{
    std::vector<std::string> candidates;
#ifdef ORLEN_AR_FEED_CODECS_PATH
    candidates.push_back(ORLEN_AR_FEED_CODECS_PATH);
#endif
    std::error_code code;
    // If the link cannot be read, the second candidate is left out instead of an exception being
    // thrown.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", code);
    if (!code)
        candidates.push_back((program.parent_path() / kModuleFile).string());
    return candidates;
}

struct LoadedCodecs
{
    const FeedCodecs* codecs = nullptr;
    std::string error;
};

LoadedCodecs LoadModule()
{
    LoadedCodecs loaded;
    loaded.error = std::string("the image and video module ") + kModuleFile + " cannot be loaded";
    for (const std::string& candidate : ModuleCandidates())
    {
        std::error_code code;
        // An absent candidate adds no reason to the message.
        if (!std::filesystem::is_regular_file(candidate, code))
            continue;
        // Kept loaded for the rest of the process: frames and captures it made may live until exit.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
        {
            const char* reason = dlerror();
            loaded.error += std::string(": ") + (reason != nullptr ? reason : candidate);
            continue;
        }
        using EntryPoint = const FeedCodecs* (*)();
        EntryPoint entry = reinterpret_cast<EntryPoint>(dlsym(module, kEntryPoint));
        if (entry != nullptr && (loaded.codecs = entry()) != nullptr)
        {
            loaded.error.clear();
            return loaded;
        }
        loaded.error += std::string(": ") + candidate + " has no " + kEntryPoint;
    }
    return loaded;
}
} // namespace

const FeedCodecs* GetFeedCodecs(std::string& error)
{
    // The static is initialised once even when threads race to it. A failure is kept too, so later
    // calls get the same reason without another attempt.
    static const LoadedCodecs loaded = LoadModule();
    if (loaded.codecs == nullptr)
        error = loaded.error;
    return loaded.codecs;
}
} // namespace ark
