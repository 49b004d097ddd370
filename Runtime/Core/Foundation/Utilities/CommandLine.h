#pragma once
#include <string>
#include <vector>

// The process's command line, stored once at engine start (before the file system exists) and
// read-only afterwards; main thread. Options are arguments of the form "-name", matched without
// regard to ASCII case; an option's values are the arguments after it up to the next "-…".
//
// The argument vector is kept by pointer: it must outlive every query (main's argv does).
void SetupCommandLine(int argc, const char* const* argv);
int GetCommandLineArgumentCount();
const char* const* GetCommandLineArguments();

bool HasCommandLineOption(const char* name);
std::vector<std::string> GetCommandLineOptionValues(const char* name);
// The first value of the option, or "".
std::string GetFirstCommandLineOptionValue(const char* name);
// The argument right after the option, whatever it begins with, so that a negative number is seen
// as given; null when the option is missing or is the last argument.
const char* GetCommandLineArgumentAfterOption(const char* name);

// Neither "-batchmode" nor "-automated" was given.
bool IsInteractiveRun();
// "-runUnitTests" was given.
bool IsRunningUnitTests();
