#pragma once

// The native end of the managed unhandled-exception handler, after the exception was logged: on
// the main thread the process ends at once with status 1 (never returns); on any other thread
// nothing happens.
void UnhandledExceptionHandler_CUSTOM_NativeUnhandledExceptionHandler();
