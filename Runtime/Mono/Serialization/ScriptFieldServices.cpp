/*
 * Passes questions about script images, wrappers and instance IDs on to the callbacks installed
 * with SetScriptFieldServices. An unset callback or an empty input gives a neutral answer instead
 * of a call: -1 for an image index, 0 for an instance ID, null for a wrapper.
 */
#include "Runtime/Mono/Serialization/ScriptFieldServices.h"

namespace
{
ScriptFieldServices s_Services;
}

const ScriptFieldServices& GetScriptFieldServices()
{
    return s_Services;
}

void SetScriptFieldServices(const ScriptFieldServices& services)
{
    s_Services = services;
}

int GetScriptAssemblyImageIndex(ScriptingImagePtr image)
{
    if (image == nullptr || s_Services.getScriptImageIndex == nullptr)
        return -1;
    return s_Services.getScriptImageIndex(image);
}

int GetInstanceIDFromScriptingWrapper(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr || s_Services.getInstanceIDFromWrapper == nullptr)
        return 0;
    return s_Services.getInstanceIDFromWrapper(wrapper);
}

ScriptingObjectPtr ScriptingWrapperForInstanceID(int instanceID, ScriptingClassPtr expectedClass, uint32_t options)
{
    if (instanceID == 0 || s_Services.wrapperForInstanceID == nullptr)
        return nullptr;
    return s_Services.wrapperForInstanceID(instanceID, expectedClass, options);
}
