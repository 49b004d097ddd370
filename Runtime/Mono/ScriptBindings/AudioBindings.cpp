/*
 * Forwards volume, clip and playback calls from managed audio sources to their native objects. The
 * source is resolved with GetNativeOrThrow before it is acted on, while an assigned clip is read
 * with GetNative, so a null clip reaches SetAudioClip as null.
 */
#include "Runtime/Mono/ScriptBindings/AudioBindings.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"

float AudioSource_Get_Custom_PropVolume(ScriptingObjectArg<AudioSource> self)
{
    return self.GetNativeOrThrow()->m_Volume;
}

void AudioSource_Set_Custom_PropVolume(ScriptingObjectArg<AudioSource> self, float volume)
{
    self.GetNativeOrThrow()->SetVolume(volume);
}

ScriptingObjectPtr AudioSource_Get_Custom_PropClip(ScriptingObjectArg<AudioSource> self)
{
    return GetOrCreateScriptingWrapper(self.GetNativeOrThrow()->GetAudioClip());
}

void AudioSource_Set_Custom_PropClip(ScriptingObjectArg<AudioSource> self, ScriptingObjectArg<AudioClip> clip)
{
    self.GetNativeOrThrow()->SetAudioClip(clip.GetNative());
}

// The sample count becomes negative seconds: 22050 gives Play(-0.5), and 0 starts without the
// warning. The warning reads the source without raising, so a destroyed one is logged with id 0
// before the last line raises.
void AudioSource_CUSTOM_Play(ScriptingObjectArg<AudioSource> self, uint64_t delay)
{
    if (delay != 0)
    {
        AudioSource* live = self.GetNative();
        WarningStringObject("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!",
                            live != nullptr ? live->GetInstanceID() : 0);
    }
    // A negative delay counts from the current output clock.
    self.GetNativeOrThrow()->Play(double(delay) * (-1.0 / 44100.0));
}

void AudioSource_CUSTOM_Stop(ScriptingObjectArg<AudioSource> self)
{
    self.GetNativeOrThrow()->Stop();
}

void AudioSource_CUSTOM_INTERNAL_CALL_Pause(ScriptingObjectArg<AudioSource> self)
{
    self.GetNativeOrThrow()->Pause();
}
