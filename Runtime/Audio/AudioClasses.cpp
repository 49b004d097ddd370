#include "Runtime/Audio/AudioClasses.h"
#include <utility>
#include "Runtime/Audio/AudioManager.h"

void RegisterAudioClasses()
{
    static bool s_Registered = false;
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_AudioManager();
}
