/*
 * Creates an unload operation that takes managed references into account and returns it to script
 * inside a wrapper that carries its native pointer.
 */
#include "Runtime/Mono/Bindings/ResourcesBindings.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Mono/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/ScriptingManager/CommonScriptingClasses.h"

ScriptingObjectPtr Resources_CUSTOM_UnloadUnusedAssets()
{
    UnloadUnusedAssetsOperation* operation = UnloadUnusedAssetsOperation::Create(kUnloadIncludeManagedReferences);
    ScriptingClassPtr operationClass = GetCommonScriptingClasses().asyncOperation;
    if (operationClass == nullptr)
    {
        // Without the managed class no wrapper can take over the operation, so its reference is
        // given back here.
        operation->Release();
        return nullptr;
    }
    ScriptingObjectPtr wrapper = NewScriptingObject(operationClass);
    SetNativePointerOnScriptingWrapper(wrapper, operation);
    return wrapper;
}
