#include "Runtime/Core/Foundation/Utilities/CommandLine.h"
#include "Runtime/Core/Foundation/Strings/StringUtilities.h"

namespace
{
int s_ArgumentCount = 0;
const char* const* s_Arguments = nullptr;
bool s_BatchMode = false;
bool s_Automated = false;
bool s_RunUnitTests = false;

bool IsOption(const char* argument, const char* name)
{
    return argument != nullptr && argument[0] == '-' && StringCompareIgnoreCase(argument + 1, name) == 0;
}

// Index of the first argument that is the option, or -1.
int FindOption(const char* name)
{
    for (int index = 0; index < s_ArgumentCount; ++index)
        if (IsOption(s_Arguments[index], name))
            return index;
    return -1;
}
}

void SetupCommandLine(int argc, const char* const* argv)
{
    s_ArgumentCount = argv == nullptr ? 0 : argc;
    s_Arguments = argv;
    s_BatchMode = HasCommandLineOption("batchmode");
    s_Automated = HasCommandLineOption("automated");
    s_RunUnitTests = HasCommandLineOption("runUnitTests");
}

int GetCommandLineArgumentCount() { return s_ArgumentCount; }
const char* const* GetCommandLineArguments() { return s_Arguments; }

bool HasCommandLineOption(const char* name) { return FindOption(name) >= 0; }

std::vector<std::string> GetCommandLineOptionValues(const char* name)
{
    std::vector<std::string> values;
    const int option = FindOption(name);
    if (option < 0)
        return values;
    for (int index = option + 1; index < s_ArgumentCount; ++index)
    {
        const char* argument = s_Arguments[index];
        if (argument == nullptr || argument[0] == '-')
            break;
        values.emplace_back(argument);
    }
    return values;
}

std::string GetFirstCommandLineOptionValue(const char* name)
{
    std::vector<std::string> values = GetCommandLineOptionValues(name);
    return values.empty() ? std::string() : values.front();
}

const char* GetCommandLineArgumentAfterOption(const char* name)
{
    const int option = FindOption(name);
    return option >= 0 && option + 1 < s_ArgumentCount ? s_Arguments[option + 1] : nullptr;
}

bool IsInteractiveRun() { return !s_BatchMode && !s_Automated; }
bool IsRunningUnitTests() { return s_RunUnitTests; }
