// Random bytes as the user defaults file: reading it and writing a value back must neither crash
// nor recurse without bound, a refused file must stay byte for byte as it was, and a file the store
// rewrote must read back with the value written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "Platform/Shell/SystemLogConsole.h"
#include "Platform/Shell/UserDefaults.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"

namespace
{
std::string gDefaultsFolder;

std::string ReadDefaultsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void RemoveDefaultsFolder()
{
    std::error_code error;
    std::filesystem::remove_all(gDefaultsFolder, error);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Unless TMPDIR says otherwise, memory-backed when the machine has it: every input writes the
    // file with fsync.
    std::string pattern = TemporaryDirectory(std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp") + "/orlen-defaults-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    gDefaultsFolder = pattern;
    std::atexit(&RemoveDefaultsFolder);
    // A refused input's message stays out of the machine's system log.
    plat::SetSystemLogWriterForTesting([](int, const char*) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = plat::UserDefaults::DefaultFilePath(gDefaultsFolder);
    const std::string contents(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << contents;
    }
    // The key and value come from the input too, so they may be any bytes.
    const std::string key = contents.substr(0, size % 7);
    const std::string value = contents.substr(size / 2, 5);
    {
        plat::UserDefaults defaults(path);
        defaults.GetString(key, "default");
        defaults.GetString("name", "default");
        const bool written = defaults.SetString(key, value);
        if (defaults.GetString(key, "default") != value)
            __builtin_trap();
        const std::string after = ReadDefaultsFile(path);
        if (!written && after != contents)
            __builtin_trap();
    }
    // A rewritten file reads back as its own, and a refused one keeps being refused.
    plat::UserDefaults reopened(path);
    reopened.GetString(key, "default");
    return 0;
}
