#include "Classes/ShellState.h"
#include <cstdio>
#include <cstdlib>
#include "Classes/ShellEngine.h"

namespace
{
ShellState g_ShellState;
ShellExitHandler g_ShellExitHandler = nullptr;
ShellEngine* g_ShellEngine = nullptr;
}

ShellState& GetShellState() { return g_ShellState; }
void ResetShellState() { g_ShellState = ShellState(); }

std::string& OrlenAppControllerClassName()
{
    static std::string name = "OrlenAppController";
    return name;
}

void SetShellExitHandlerForTesting(ShellExitHandler handler) { g_ShellExitHandler = handler; }

void OrlenShellExit(int status)
{
    std::fflush(stdout);
    if (g_ShellExitHandler != nullptr)
        g_ShellExitHandler(status);
    else
        std::exit(status);
}

void ShellPrintLine(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void SetShellEngine(ShellEngine* engine) { g_ShellEngine = engine; }
ShellEngine* GetShellEngine() { return g_ShellEngine; }
