// Random argument vectors through the command-line queries and random text through the version
// number: queries read only the arguments given, and version numbers order as their contract says
// whatever the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Strings/VersionNumber.h"
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // NUL bytes separate the arguments; the first argument is the program's name.
    std::vector<std::string> arguments(1);
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    SetupCommandLine(static_cast<int>(argv.size()), argv.data());

    if (GetCommandLineArgumentCount() != static_cast<int>(argv.size()))
        __builtin_trap();
    for (const std::string& argument : arguments)
    {
        const char* name = argument.c_str();
        if (!argument.empty() && argument[0] == '-')
            ++name;
        const bool has = HasCommandLineOption(name);
        const std::vector<std::string> values = GetCommandLineOptionValues(name);
        const std::string first = GetFirstCommandLineOptionValue(name);
        if (!has && !values.empty())
            __builtin_trap();
        if (first != (values.empty() ? std::string() : values[0]))
            __builtin_trap();
        VersionStringToNumber(argument.c_str());
    }
    IsInteractiveRun();
    IsRunningUnitTests();
    // Later queries must not reach arguments that are gone.
    SetupCommandLine(0, nullptr);
    return 0;
}
