#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include <cstdio>
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

namespace
{
[[noreturn]] void RaiseFormattedInImage(ScriptingImagePtr image, const char* nameSpace, const char* name, const char* format,
                                        va_list arguments)
{
    char message[kScriptingExceptionMessageCapacity];
    std::vsnprintf(message, sizeof(message), format, arguments);
    // Without the engine's assembly (or its exception class) the script still sees the message.
    if (image == nullptr || GetScriptingClassFromName(image, nameSpace, name) == nullptr)
    {
        image = GetScriptingCorlibImage();
        nameSpace = "System";
        name = "Exception";
    }
    RaiseScriptingException(CreateScriptingException(image, nameSpace, name, message));
}
} // namespace

void RaiseManagedExceptionV(const char* nameSpace, const char* name, const char* format, va_list arguments)
{
    RaiseFormattedInImage(GetScriptingCorlibImage(), nameSpace, name, format, arguments);
}

// Each variadic form hands its arguments on without ever returning, so its va_list is not ended.
#define ORLEN_DEFINE_RAISE(function, image, nameSpace, name)      \
    void function(const char* format, ...)                        \
    {                                                             \
        va_list arguments;                                        \
        va_start(arguments, format);                              \
        RaiseFormattedInImage(image, nameSpace, name, format, arguments); \
    }

ORLEN_DEFINE_RAISE(RaiseNullReferenceException, GetScriptingCorlibImage(), "System", "NullReferenceException")
ORLEN_DEFINE_RAISE(RaiseIndexOutOfRangeException, GetScriptingCorlibImage(), "System", "IndexOutOfRangeException")
ORLEN_DEFINE_RAISE(RaiseArgumentException, GetScriptingCorlibImage(), "System", "ArgumentException")
ORLEN_DEFINE_RAISE(RaiseSecurityException, GetScriptingCorlibImage(), "System.Security", "SecurityException")
ORLEN_DEFINE_RAISE(RaiseOrlenException, GetScriptingAssemblyImage(0), "OrlenEngine", "OrlenException")
#undef ORLEN_DEFINE_RAISE

void RaiseNullReferenceExceptionForWrapper(ScriptingObjectPtr /*wrapper*/)
{
    RaiseScriptingException(CreateScriptingException(GetScriptingCorlibImage(), "System", "NullReferenceException", ""));
}
