#include "Runtime/Mono/Core/Bindings/UnhandledExceptionBindings.h"
#include <cstdlib>
#include "Runtime/Core/Foundation/Threads/Thread.h"

void UnhandledExceptionHandler_CUSTOM_NativeUnhandledExceptionHandler()
{
    if (!CurrentThreadIsMainThread())
        return;
    // The engine's state is unknown after an exception nothing caught: no shutdown runs, and no
    // signal is raised, which the runtime would answer with its crash report.
    std::_Exit(EXIT_FAILURE);
}
