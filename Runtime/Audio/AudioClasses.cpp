/*
 * Registers the audio classes' callbacks in a fixed sequence on the first call; later calls return
 * at once.
 */
#include "Runtime/Audio/AudioClasses.h"
#include <utility>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Clips/AudioBehaviour.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Listeners/AudioListener.h"
#include "Runtime/Audio/Sources/AudioSource.h"

void RegisterAudioClasses()
{
    static bool s_Registered = false;
    // The flag is set before registration starts, so a nested call returns too. It is a plain bool
    // without locking.
    if (std::exchange(s_Registered, true))
        return;
    RegisterClassCallbacks_AudioManager();
    RegisterClassCallbacks_AudioBehaviour();
    RegisterClassCallbacks_SampleClip();
    RegisterClassCallbacks_AudioClip();
    RegisterClassCallbacks_AudioSource();
    RegisterClassCallbacks_AudioListener();
}
