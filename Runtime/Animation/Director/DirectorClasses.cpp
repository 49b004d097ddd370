#include "Runtime/Animation/Director/DirectorClasses.h"
#include <utility>
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Kinetra/MuscleCurves.h"

void RegisterDirectorClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_DirectorPlayer();
    // Humanoid clips bind their curves by these names from the first clip loaded.
    kinetra::InitializeMuscleCurveNames();
}
