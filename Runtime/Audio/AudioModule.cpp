/*
 * Forwards the engine's audio calls to the audio manager, the video textures, audio clips and
 * script filters, keeping no state beyond the one module object. InitializeAudioModule creates
 * that object and installs it as the engine's IAudio, and CleanupAudioModule undoes both;
 * RegisterAudioModule hooks the two into the module callbacks. The manager is looked up on each
 * call, so pause, update and settings calls do nothing while it does not exist.
 */
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Filters/AudioCustomFilter.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/StaticModuleCallbacks.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/VideoTexture.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"

namespace
{
AudioModule* gAudioModule = nullptr;

// Does nothing; it only gives RegisterAudioModule a function for the perModule list.
void AudioModulePerModule() {}
} // namespace

void AudioModule::SetPaused(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(paused);
}

void AudioModule::SetApplicationPaused(bool paused)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetApplicationPause(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    manager->Update();
    // Fetched after the manager's own update and tested separately, because a manager without a
    // running kit system has no sound manager.
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->Update();
}

// The video textures' steps: every live video texture (the camera textures) in the list's order.
void AudioModule::RecreateVideoTextures() { RecreateAllVideoTextures(); }
void AudioModule::UpdateVideoTextures() { UpdateAllVideoTextures(); }
void AudioModule::VideoTexturesBeforeLevelUnload() { PauseAllVideoTextures(); }
void AudioModule::VideoTexturesSuspend() { CallVideoTexturesHookA(); }
void AudioModule::VideoTexturesResume() { CallVideoTexturesHookB(); }

// Builds a clip around a download and returns null when the clip cannot be made or InitStream
// refuses it. An audioType of 0 leaves the type to the URL's extension. A returned clip may still
// have no sound, since a download that is not streamed gets one only once complete.
Object* AudioModule::CreateAudioClipFromWWW(WWW& download, bool stream, bool compressed, int audioType)
{
    auto* clip = ObjectCast<AudioClip>(CreateObjectOfClass(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (clip == nullptr)
        return nullptr;
    clip->GetOrCreateLegacyData();
    clip->Reset();
    if (!clip->InitStream(&download, nullptr, stream, compressed, uint32_t(audioType)))
    {
        // InitStream refuses before it takes its reference on the download, so destroying the clip
        // leaves the download's count as it was.
        DestroyObject(clip);
        return nullptr;
    }
    return clip;
}

bool AudioModule::IsFormatSupported(const char* extension)
{
    return extension != nullptr && IsSupportedAudioExtension(extension);
}

AudioDSP* AudioModule::GetOrCreateCustomFilterDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? reinterpret_cast<AudioDSP*>(filter->GetOrCreateDSP()) : nullptr;
}

// Gives null for an object that is not a MonoBehaviour. The filter comes from kMemAudio and has to
// go back through DestroyAudioCustomFilter, which frees it under the same label.
AudioCustomFilter* AudioModule::CreateAudioCustomFilter(Object& behaviour)
{
    auto* script = ObjectCast<MonoBehaviour>(&behaviour);
    return script != nullptr ? ORLEN_NEW(AudioCustomFilter, kMemAudio)(*script) : nullptr;
}

void AudioModule::DestroyAudioCustomFilter(AudioCustomFilter* filter)
{
    if (filter != nullptr)
        ORLEN_DELETE(filter, kMemAudio);
}

// Unlike GetOrCreateCustomFilterDSP, this asks only for the DSP the filter already has.
AudioDSP* AudioModule::GetCustomFilterDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? reinterpret_cast<AudioDSP*>(filter->GetDSP()) : nullptr;
}

int AudioModule::SetDSPBypass(AudioDSP* dsp, bool bypass)
{
    return dsp != nullptr ? reinterpret_cast<FMOD::DSP*>(dsp)->setBypass(bypass) : FMOD_ERR_INVALID_PARAM;
}

void AudioModule::ApplyAudioSettings(int awakeMode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeAfterLoad(awakeMode);
}

void InitializeAudioModule()
{
    // A second call keeps the existing module and merely installs it again.
    if (gAudioModule == nullptr)
        gAudioModule = ORLEN_NEW(AudioModule, kMemAudio)();
    SetIAudio(gAudioModule);
}

void CleanupAudioModule()
{
    // Withdraws the interface before the delete so that IAudio never points at a freed module, and
    // leaves it alone if another implementation has been installed since.
    if (GetIAudio() == gAudioModule)
        SetIAudio(nullptr);
    if (gAudioModule != nullptr)
        ORLEN_DELETE(gAudioModule, kMemAudio);
    gAudioModule = nullptr;
}

void RegisterAudioModule()
{
    StaticModuleCallbacks& callbacks = GetStaticModuleCallbacks();
    callbacks.perModule.Register(&AudioModulePerModule);
    callbacks.initialize.Register(&InitializeAudioModule);
    callbacks.cleanup.Register(&CleanupAudioModule);
}
