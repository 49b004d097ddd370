#include "Runtime/Files/Loading/Unloading/UnloadScripting.h"

namespace
{
IUnloadScripting* gUnloadScripting = nullptr;
}

IUnloadScripting* GetUnloadScripting()
{
    return gUnloadScripting;
}

void SetUnloadScripting(IUnloadScripting* scripting)
{
    gUnloadScripting = scripting;
}
