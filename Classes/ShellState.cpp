#include "Classes/ShellState.h"
#include <cstdio>
#include <cstdlib>
#include "Classes/ShellEngine.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

// Tests end the shell without ending their process.
ORLEN_DEFINE_TEST_HOOK(ShellExitHandler, ShellExitHandler)
// The engine the shell drives, set by the player program around the shell's main.
ORLEN_DEFINE_HOOK_SLOT(ShellEngine*, ShellEngine)

namespace
{
ShellState g_ShellState;
}

ShellState& GetShellState() { return g_ShellState; }
void ResetShellState() { g_ShellState = ShellState(); }

std::string& OrlenAppControllerClassName()
{
    static std::string name = "OrlenAppController";
    return name;
}


void OrlenShellExit(int status)
{
    std::fflush(stdout);
    if (ShellExitHandler handler = GetShellExitHandler())
        handler(status);
    else
        std::exit(status);
}

void ShellPrintLine(const char* text)
{
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

