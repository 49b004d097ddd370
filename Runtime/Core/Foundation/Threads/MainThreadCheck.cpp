/*
 * Builds the message from the caller's function name and logs it as an error at the caller's
 * position, then returns normally.
 */
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"

void ReportNotOnMainThread(const char* function, const char* file, int line)
{
    const std::string message = Format("%s must be called from the main thread.", function);
    LogMessageSink(message.c_str(), 0, file, line, kLogModeError, 0, 0, 0);
}
