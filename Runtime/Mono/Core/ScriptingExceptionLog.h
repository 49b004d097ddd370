#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

// Managed exceptions that reach native code are logged with their managed stack trace, and every
// entry logged on the main thread while managed code runs gets the managed trace of the moment.
// The texts come from the scripting API's StackTraceUtility (the common classes' methods); with a
// method missing its step is skipped silently.

// What is logged of one managed exception.
struct ManagedExceptionInfo
{
    std::string message;
    std::string stackTrace;    // post-processed
    std::string rawStackTrace; // as extracted
    int errorNumber = 0;
    std::string file;
    int line = 0;
};

// Managed code has no native source position.
inline constexpr const char* kManagedExceptionFile = "currently not available on vexcode";
inline constexpr int kManagedExceptionLine = -1;

// One log entry of type exception (mode kLogModeManagedException) with the exception's message
// (after `prefix` when it is not empty) and its stack trace, `instanceID` as the context object.
// Written straight to the log formatter: the preprocess hook must not extract a second trace.
// Failures the runtime repeats on every use are logged the first time only: a method it cannot
// compile, once a method; a type whose static constructor failed, once a type in a domain.
void LogScriptingException(ScriptingExceptionPtr exception, int instanceID, const char* prefix);
void ExtractManagedExceptionInfo(ScriptingExceptionPtr exception, ManagedExceptionInfo& info);
// The raw trace cleaned by the managed post-processing; `processed` is left as it is when that is
// not available or fails. The first call hands the project folder to the managed side.
void PostprocessManagedStackTrace(const std::string& raw, std::string& processed);

// The log sink's preprocess hook: on the main thread, attached to the runtime and without
// kLogModeNoStackTrace, fills the raw and processed texts with the managed stack trace, followed by
// the entry's source file and line unless kLogModeDontAppendFileLine is set.
void AppendManagedStackTraceToLog(const std::string& message, std::string& processedStackTrace,
                                  std::string& rawStackTrace, int errorNumber, std::string& file, int& line,
                                  uint32_t mode, int instanceID);
