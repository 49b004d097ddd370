/*
 * Starts the unload first and looks for the managed class second, so the request stands even when
 * the answer is null.
 */
#include "Runtime/Mono/Core/Bindings/ResourcesBindings.h"
#include "Runtime/Files/Loading/Unloading/UnloadUnusedAssetsOperation.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

ScriptingObjectPtr Resources_CUSTOM_UnloadUnusedAssets()
{
    UnloadUnusedAssetsOperation* operation = UnloadUnusedAssetsOperation::Create(kUnloadIncludeManagedReferences);
    ScriptingClassPtr operationClass = GetCommonScriptingClasses().asyncOperation;
    if (operationClass == nullptr)
    {
        // No wrapper will take over this reference, so it is given up here.
        operation->Release();
        return nullptr;
    }
    ScriptingObjectPtr wrapper = NewScriptingObject(operationClass);
    // From here the wrapper holds the creation reference, hence no Release on this path.
    SetNativePointerOnScriptingWrapper(wrapper, operation);
    return wrapper;
}
