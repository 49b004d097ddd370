#include "Runtime/Mono/Core/ScriptingExceptionLog.h"
#include <cstring>
#include <set>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/Mutex.h"
#include "Runtime/Core/Foundation/Threads/Thread.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

namespace
{
// Set on the main thread by the first post-processing, for the life of the process.
bool s_ProjectFolderSet = false;

// The managed side cuts this from every path; a placeholder, as the app has no project folder.
constexpr const char* kProjectFolderPlaceholder = "VEXCODETOBEIMPLEMENTED";

// The runtime raises this for a method it cannot compile, on every call of the method; the message
// names the method and the instruction.
constexpr const char* kCompileFailurePrefix = "Invalid IL code";
Mutex s_CompileFailuresMutex;
std::set<std::string> s_CompileFailuresLogged;

// Whether the exception is a compile failure already logged; the first of each is recorded.
bool IsRepeatedCompileFailure(ScriptingExceptionPtr exception)
{
    ScriptingClassPtr klass = GetScriptingObjectClass(exception);
    if (klass == nullptr || std::strcmp(GetScriptingClassName(klass), "InvalidProgramException") != 0 ||
        std::strcmp(GetScriptingClassNamespace(klass), "System") != 0)
        return false;
    const std::string message = GetScriptingExceptionMessage(exception);
    if (message.rfind(kCompileFailurePrefix, 0) != 0)
        return false;
    MutexGuard guard(s_CompileFailuresMutex);
    return !s_CompileFailuresLogged.insert(message).second;
}

// Reads a managed string that a by-reference argument slot received.
std::string StringFromSlot(const uint64_t& slot)
{
    ScriptingStringPtr string = nullptr;
    std::memcpy(&string, &slot, sizeof(string));
    return string != nullptr ? ScriptingStringToUtf8(string) : std::string();
}
} // namespace

void ExtractManagedExceptionInfo(ScriptingExceptionPtr exception, ManagedExceptionInfo& info)
{
    const ScriptingMethod& extract = GetCommonScriptingClasses().extractStringFromExceptionInternal;
    if (extract.IsNull())
        return;
    // The two out strings land in value slots: the runtime receives the slots' addresses.
    ScriptingArguments arguments;
    arguments.AddObject(exception);
    arguments.AddIntPtr(nullptr);
    arguments.AddIntPtr(nullptr);
    ScriptingExceptionPtr thrown = nullptr;
    InvokeScriptingMethodNoConvert(extract, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        ErrorString(std::string("Couldn't extract exception string from exception (another exception of class '") +
                    GetScriptingClassName(GetScriptingObjectClass(thrown)) + "' was thrown while processing the stack trace)");
        info = ManagedExceptionInfo();
        return;
    }
    info.message = StringFromSlot(arguments.argumentValues[1]);
    info.rawStackTrace = StringFromSlot(arguments.argumentValues[2]);
    PostprocessManagedStackTrace(info.rawStackTrace, info.stackTrace);
    info.errorNumber = 0;
    info.file = kManagedExceptionFile;
    info.line = kManagedExceptionLine;
}

void PostprocessManagedStackTrace(const std::string& raw, std::string& processed)
{
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    if (!s_ProjectFolderSet)
    {
        s_ProjectFolderSet = true;
        if (!classes.setProjectFolder.IsNull())
        {
            ScriptingArguments arguments;
            arguments.AddString(kProjectFolderPlaceholder);
            ScriptingExceptionPtr thrown = nullptr;
            InvokeScriptingMethodNoConvert(classes.setProjectFolder, nullptr, arguments, &thrown);
            if (thrown != nullptr)
                LogScriptingException(thrown, 0, "");
        }
    }
    if (classes.postprocessStacktrace.IsNull())
        return;
    ScriptingArguments arguments;
    arguments.AddString(raw.c_str());
    arguments.AddBoolean(true);
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(classes.postprocessStacktrace, nullptr, arguments, &thrown);
    if (thrown != nullptr)
    {
        PrintfConsole("Failed to postprocess stacktrace\n");
        return;
    }
    processed = ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result));
}

void LogScriptingException(ScriptingExceptionPtr exception, int instanceID, const char* prefix)
{
    if (exception == nullptr || IsRepeatedCompileFailure(exception))
        return;
    ManagedExceptionInfo info;
    ExtractManagedExceptionInfo(exception, info);
    if (prefix != nullptr && prefix[0] != '\0')
        info.message = prefix + info.message;
    LogMessageFormatAndDispatch(info.message.c_str(), info.stackTrace.c_str(), info.rawStackTrace.c_str(), info.errorNumber,
                                info.file.c_str(), info.line, kLogModeManagedException, instanceID, 0);
}

void AppendManagedStackTraceToLog(const std::string& /*message*/, std::string& processedStackTrace,
                                  std::string& rawStackTrace, int /*errorNumber*/, std::string& file, int& line,
                                  uint32_t mode, int /*instanceID*/)
{
    if (!CurrentThreadIsMainThread() || GetCurrentScriptingThread() == nullptr || (mode & kLogModeNoStackTrace) != 0)
        return;
    ScriptingClassPtr utility = FindScriptingClass("OrlenEngine.dll", "OrlenEngine", "StackTraceUtility");
    ScriptingMethod extract = utility != nullptr ? FindScriptingMethod(utility, "ExtractStackTrace", 0) : ScriptingMethod{};
    if (extract.IsNull())
        return;
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr trace = InvokeScriptingMethodNoConvert(extract, nullptr, none, &thrown);
    if (thrown != nullptr)
    {
        PrintfConsole("Failed to extract vexcode stacktrace from Log message\n");
        return;
    }
    rawStackTrace = ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(trace));
    if (rawStackTrace.empty())
        return;
    if ((mode & kLogModeDontAppendFileLine) == 0)
        rawStackTrace = Format("%s\n[%s line %d]", rawStackTrace.c_str(), file.c_str(), line);
    PostprocessManagedStackTrace(rawStackTrace, processedStackTrace);
}
