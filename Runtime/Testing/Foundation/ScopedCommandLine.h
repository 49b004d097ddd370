/*
 * Swaps the process's command line in the constructor and puts the former one back in the
 * destructor, so nested scopes must end in reverse order.
 */
#pragma once
#include <utility>
#include <vector>
#include "Runtime/Core/Foundation/Utilities/CommandLine.h"

// Replaces the command line (the program's name first) for one scope.
class ScopedCommandLine
{
public:
    explicit ScopedCommandLine(std::vector<const char*> arguments)
        : m_Arguments(std::move(arguments)), m_PreviousCount(GetCommandLineArgumentCount()), m_Previous(GetCommandLineArguments())
    {
        SetupCommandLine(static_cast<int>(m_Arguments.size()), m_Arguments.data());
    }
    ~ScopedCommandLine() { SetupCommandLine(m_PreviousCount, m_Previous); }
    ScopedCommandLine(const ScopedCommandLine&) = delete;
    ScopedCommandLine& operator=(const ScopedCommandLine&) = delete;

private:
    // Holds the pointer array while it is the command line; the strings themselves belong to the
    // caller.
    std::vector<const char*> m_Arguments;
    int m_PreviousCount;
    const char* const* m_Previous;
};
