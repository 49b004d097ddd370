#include "Runtime/Core/ObjectModel/GameObjects/ComponentScripting.h"

namespace
{
IComponentScripting* gComponentScripting = nullptr;
}

IComponentScripting* GetComponentScripting()
{
    return gComponentScripting;
}

void SetComponentScripting(IComponentScripting* scripting)
{
    gComponentScripting = scripting;
}
