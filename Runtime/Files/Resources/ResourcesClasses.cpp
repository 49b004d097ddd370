/*
 * Registers the resource manager's class on the first call and does nothing on later ones.
 */
#include "Runtime/Files/Resources/ResourcesClasses.h"
#include <utility>
#include "Runtime/Files/Resources/ResourceManager.h"

void RegisterResourcesClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_ResourceManager();
}
