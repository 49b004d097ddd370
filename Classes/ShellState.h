#pragma once
#include <string>

// Process-wide state of the shell, all of it on the main thread.
struct ShellState
{
    bool systemAtLeast70 = false;
    bool systemAtLeast80 = false;
    bool systemAtLeast81 = false;
    bool systemAtLeast90 = false;
    bool renderingInited = false;
    bool appReady = false;
    bool skipPresent = false;
    bool didResignActive = false;
    bool graphicsStartScheduled = false;
    // Gyroscope and device-motion updates start only while this is on; the program entry clears it
    // and nothing sets it.
    bool gyroscopeFeature = true;
};

ShellState& GetShellState();
void ResetShellState();

// The class name handed to the application main loop. A component that loads before the entry
// (the AR kit's renderer, say) may replace it with the name of its own controller subclass.
std::string& OrlenAppControllerClassName();

// Ends the process with the status. Tests install a recorder; the default is std::exit.
using ShellExitHandler = void (*)(int status);
ShellExitHandler GetShellExitHandler();
void SetShellExitHandlerForTesting(ShellExitHandler handler);
void OrlenShellExit(int status);

// The shell's one-line prints of its handlers, to standard output.
void ShellPrintLine(const char* text);
