#pragma once
#include <cstdarg>
#include <cstdio>

// The program entry of the app: shell initialisation, the command line to the engine, the
// gyroscope feature off, SIGPIPE ignored, then the application main loop with the delegate class named by
// OrlenAppControllerClassName(). The engine must be installed first (SetShellEngine). Returns 0.
int OrlenShellMain(int argc, char** argv);

// The uncaught-exception handler, the OS-version flags and the game-controller support; before the
// main loop. (The system-log sink is a seam: the player's composition installs it on the shell path.)
void OrlenShellInit();

// Writes one newline to the stream and, when the stream then reports no position (a pipe or a
// terminal rather than a file), installs the system-log sink as the console hook (the shell path's
// row of the player's composition, with standard output). Answers whether it did.
bool InstallSystemLogSinkUnlessFileOutput(FILE* output);
// The sink: the line goes to the system log, and the answer 1 lets the engine write it too.
int OrlenSystemLogSink(int channel, const char* format, va_list args);
