#pragma once
#include "Runtime/Audio/AudioKitCalls.h"

// A failed kit call of the audio source, logged under the source's name with the given line.
inline bool SourceCall(FMOD_RESULT result, int line, const char* text)
{
    return CheckKitCall(result, "Runtime/Audio/AudioSource", line, text);
}
