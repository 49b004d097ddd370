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

// The runtime rethrows the one TypeInitializationException of a type whose static constructor
// failed on every later use of the type, in that domain: only the first is logged. Types are told
// apart by the exception's type name, within the domain they failed in.
constexpr int kMaximumInnerExceptions = 64;
Mutex s_FailedTypeInitializersMutex;
ScriptingDomainPtr s_FailedTypeInitializersDomain = nullptr;
std::set<std::string> s_FailedTypeInitializersLogged;

// The string a parameterless getter of the exception's class returns; "" when it has none or throws.
std::string ReadStringGetter(ScriptingExceptionPtr exception, ScriptingClassPtr klass, const char* getter)
{
    ScriptingMethod method = FindScriptingMethod(klass, getter, 0);
    if (method.IsNull())
        return std::string();
    ScriptingArguments none;
    ScriptingExceptionPtr thrown = nullptr;
    ScriptingObjectPtr result = InvokeScriptingMethodNoConvert(method, exception, none, &thrown);
    return thrown == nullptr && result != nullptr ? ScriptingStringToUtf8(static_cast<ScriptingStringPtr>(result)) : std::string();
}

// The type whose static constructor failed, when the exception or one of its inner exceptions is a
// TypeInitializationException (a script may wrap it, reflection does); "" otherwise.
std::string FailedTypeInitializerName(ScriptingExceptionPtr exception)
{
    ScriptingImagePtr corlib = GetScriptingCorlibImage();
    ScriptingClassPtr exceptionClass = GetScriptingClassFromName(corlib, "System", "Exception");
    ScriptingClassPtr typeInitialization = GetScriptingClassFromName(corlib, "System", "TypeInitializationException");
    ScriptingMethod inner = exceptionClass != nullptr ? FindScriptingMethod(exceptionClass, "get_InnerException", 0) : ScriptingMethod{};
    if (typeInitialization == nullptr || inner.IsNull())
        return std::string();
    for (int depth = 0; exception != nullptr && depth < kMaximumInnerExceptions; ++depth)
    {
        ScriptingClassPtr klass = GetScriptingObjectClass(exception);
        if (klass == nullptr || !IsScriptingClassSubclassOf(klass, exceptionClass))
            return std::string();
        if (IsScriptingClassSubclassOf(klass, typeInitialization))
            return ReadStringGetter(exception, typeInitialization, "get_TypeName");
        ScriptingArguments none;
        ScriptingExceptionPtr thrown = nullptr;
        exception = InvokeScriptingMethodNoConvert(inner, exception, none, &thrown);
        if (thrown != nullptr)
            return std::string();
    }
    return std::string();
}

// Whether the exception reports a failed static constructor already logged in this domain; the
// first of each type is recorded. A new domain starts with none logged.
bool IsRepeatedTypeInitializerFailure(ScriptingExceptionPtr exception)
{
    const std::string typeName = FailedTypeInitializerName(exception);
    if (typeName.empty())
        return false;
    ScriptingDomainPtr domain = GetScriptingDomain();
    MutexGuard guard(s_FailedTypeInitializersMutex);
    if (domain != s_FailedTypeInitializersDomain)
    {
        s_FailedTypeInitializersDomain = domain;
        s_FailedTypeInitializersLogged.clear();
    }
    return !s_FailedTypeInitializersLogged.insert(typeName).second;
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
    if (exception == nullptr || IsRepeatedCompileFailure(exception) || IsRepeatedTypeInitializerFailure(exception))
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
