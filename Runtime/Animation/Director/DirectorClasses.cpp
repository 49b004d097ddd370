#include "Runtime/Animation/Director/DirectorClasses.h"
#include <utility>
#include "Runtime/Animation/Director/DirectorPlayer.h"

void RegisterDirectorClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_DirectorPlayer();
}
