/*
 * Serves the calls of a managed operation wrapper: each resolves the native operation or throws,
 * and destruction detaches the wrapper before giving back its reference.
 */
#include "Runtime/Mono/Bindings/AsyncOperationBindings.h"

void AsyncOperation_CUSTOM_InternalDestroy(ScriptingPointerArg<AsyncOperation> self)
{
    AsyncOperation* operation = self.GetRefOrThrow();
    SetNativePointerOnScriptingWrapper(self.wrapper, nullptr);
    operation->Release();
}

bool AsyncOperation_Get_Custom_PropIsDone(ScriptingPointerArg<AsyncOperation> self)
{
    return self.GetRefOrThrow()->IsDone();
}

float AsyncOperation_Get_Custom_PropProgress(ScriptingPointerArg<AsyncOperation> self)
{
    return self.GetRefOrThrow()->GetProgress();
}
