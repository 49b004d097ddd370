#pragma once
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"

// The common base of the audio components (the source and the listener). It adds nothing; each
// subclass joins and leaves its audio-manager lists itself.
class AudioBehaviour : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(AudioBehaviour, Behaviour, true)
public:
    AudioBehaviour(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
};

void RegisterClassCallbacks_AudioBehaviour();
