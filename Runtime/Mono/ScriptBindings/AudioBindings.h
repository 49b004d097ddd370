#pragma once
#include <cstdint>
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"
#include "Runtime/Mono/Core/Bindings/ScriptingObjectArg.h"

// The internal calls of the managed AudioSource. A null or destroyed source raises
// NullReferenceException. Main thread.
float AudioSource_Get_Custom_PropVolume(ScriptingObjectArg<AudioSource> self);
void AudioSource_Set_Custom_PropVolume(ScriptingObjectArg<AudioSource> self, float volume);
// The wrapper of the clip the source's reference resolves to; null when none.
ScriptingObjectPtr AudioSource_Get_Custom_PropClip(ScriptingObjectArg<AudioSource> self);
void AudioSource_Set_Custom_PropClip(ScriptingObjectArg<AudioSource> self, ScriptingObjectArg<AudioClip> clip);
// A delay in samples at 44100 Hz, counted from the current output clock; a non-zero one is
// deprecated and says so.
void AudioSource_CUSTOM_Play(ScriptingObjectArg<AudioSource> self, uint64_t delay);
void AudioSource_CUSTOM_Stop(ScriptingObjectArg<AudioSource> self);
void AudioSource_CUSTOM_INTERNAL_CALL_Pause(ScriptingObjectArg<AudioSource> self);
