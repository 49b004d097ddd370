#pragma once
#include "Runtime/Files/Loading/AsyncOperation.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed AsyncOperation, whose first field holds one reference to the
// native operation. Both raise NullReferenceException "GetRef" for a wrapper without an operation.

// Releases the wrapper's reference and clears the field, so the reference is dropped once. Called
// from the wrapper's finaliser, possibly on the runtime's finaliser thread: there the release is
// queued to the main thread.
void AsyncOperation_CUSTOM_InternalDestroy(ScriptingPointerArg<AsyncOperation> self);
bool AsyncOperation_Get_Custom_PropIsDone(ScriptingPointerArg<AsyncOperation> self);
float AsyncOperation_Get_Custom_PropProgress(ScriptingPointerArg<AsyncOperation> self);
