#include "Runtime/Mono/Core/Serialization/ScriptFieldServices.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"

ORLEN_DEFINE_INTERFACE_SLOT(IScriptFieldServices)

int GetScriptAssemblyImageIndex(ScriptingImagePtr image)
{
    IScriptFieldServices* services = GetIScriptFieldServices();
    if (image == nullptr || services == nullptr)
        return -1;
    return services->GetScriptImageIndex(image);
}

ScriptingObjectPtr ScriptingWrapperForInstanceID(int instanceID, ScriptingClassPtr expectedClass, uint32_t options)
{
    IScriptFieldServices* services = GetIScriptFieldServices();
    if (instanceID == 0 || services == nullptr)
        return nullptr;
    return services->WrapperForInstanceID(instanceID, expectedClass, options);
}
