/*
 * Registers AudioBehaviour with the class registry, passing none of the optional class callbacks.
 */
#include "Runtime/Audio/Clips/AudioBehaviour.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"

void RegisterClassCallbacks_AudioBehaviour()
{
    RegisterClassCallbacks(AudioBehaviour::kClassID, &RegisterObjectClass<AudioBehaviour>, nullptr, nullptr, nullptr);
}
