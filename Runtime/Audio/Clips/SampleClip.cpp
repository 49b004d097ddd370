/*
 * Makes a kit sound from a clip's resource and opens channels on it. CreateSoundFromResource does
 * the making, and both LoadAudioData and the first CreateChannel lead to it. It acts only for
 * clips that are preloaded or currently loaded on demand, so m_LoadedOnDemand decides whether a
 * clip without preloading can sound. Loading and unloading also keep the sound manager informed
 * through the clip's list node.
 */
#include "Runtime/Audio/Clips/SampleClip.h"
#include "Runtime/Audio/AudioKitCalls.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Serialization/Persistence/PersistentManager/PersistentManager.h"

namespace
{
constexpr int kSetDelayLine = 151;

// Kit mode bits of a resource clip's sound.
constexpr FMOD_MODE kHardwareMode = FMOD_HARDWARE | FMOD_3D | FMOD_LOOP_NORMAL;
constexpr FMOD_MODE kSoftwareMode = FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;

// The answer only chooses between kHardwareMode and kSoftwareMode in CreateSoundFromResource.
bool IsHardwareDecoded(int32_t compressionFormat)
{
    return compressionFormat == 4 || compressionFormat == 5 || compressionFormat == 8;
}

// Many-channel compressed clips are streamed rather than kept compressed; short streams are kept
// in memory instead.
int32_t EffectiveLoadType(const SampleClip& clip)
{
    // A six-channel clip with a non-zero compression format and load type 1 becomes 2; with format
    // 0 it stays 1. The short-stream rule below does not reach clips of three or more channels.
    if (clip.m_Channels >= 3)
        return clip.m_CompressionFormat != 0 && clip.m_LoadType == kAudioClipCompressedInMemory ? kAudioClipStreaming : clip.m_LoadType;
    // A stereo stream of 0.3 seconds is kept compressed in memory; one of exactly 0.5 seconds
    // still streams.
    return clip.m_LoadType == kAudioClipStreaming && clip.m_Length < 0.5f ? kAudioClipCompressedInMemory : clip.m_LoadType;
}

} // namespace

bool IsAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    // A missing manager counts as audio enabled, so code that needs the manager must test for it
    // separately.
    return manager != nullptr && manager->m_DisableAudio;
}

SampleClip::SampleClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

SampleClip::~SampleClip()
{
    // The node is a member of the clip, so it must leave its list before the clip's memory goes.
    m_ModifiedClipNode.Unlink();
    m_Sound.Release();
}

void SampleClip::CleanupBeforeDestroy()
{
    m_ModifiedClipNode.Unlink();
    Super::CleanupBeforeDestroy();
}

bool SampleClip::LoadAudioData()
{
    if (IsAudioDisabled())
        return true;
    if (m_LoadedOnDemand || m_PreloadAudioData)
        return false;
    // Must be set before the next call: CreateSoundFromResource does nothing for a clip that is
    // neither preloaded nor loaded on demand.
    m_LoadedOnDemand = true;
    CreateSoundFromResource();
    if (SoundManager* manager = GetSoundManager())
        manager->RegisterModifiedClip(m_ModifiedClipNode);
    return true;
}

bool SampleClip::UnloadAudioData()
{
    if (IsAudioDisabled())
        return true;
    if (m_PreloadAudioData)
    {
        ErrorStringObject("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData().", GetInstanceID());
        return false;
    }
    if (!m_LoadedOnDemand)
        return false;
    SoundHandle::Instance* instance = m_Sound.GetInstance();
    if (instance != nullptr)
    {
        const int32_t state = SoundHandleAPI::GetLoadState(m_Sound);
        // Only a warning; an unfinished sound is unloaded all the same.
        if (state != kSoundLoadLoaded && state != kSoundLoadFailed)
            WarningStringObject("Dynamically unloading a sound that hasn't finished loading yet. If you see this message a lot, "
                                "some scripts may be doing too many dynamic load/unload operations which will negatively "
                                "affect performance.",
                                GetInstanceID());
    }
    // From here on CreateChannel cannot make the sound again until LoadAudioData sets the flag.
    m_LoadedOnDemand = false;
    if (SoundManager* manager = GetSoundManager())
        manager->UnloadDynamicClip(m_ModifiedClipNode, instance);
    else
        m_ModifiedClipNode.Unlink();
    return true;
}

int32_t SampleClip::GetLoadState() const
{
    if (IsAudioDisabled())
        return kSoundLoadNone;
    return SoundHandleAPI::GetLoadState(m_Sound);
}

SoundChannel SampleClip::CreateChannel(bool paused, uint64_t startTime, bool waitForVoice)
{
    if (IsAudioDisabled())
        return SoundChannel();
    if (!m_Sound.IsValid())
        CreateSoundFromResource();
    SoundChannel channel = m_Sound.CreateChannel(paused, waitForVoice);
    // The kit takes the 64-bit clock as two halves, high first: 0x100000005 is passed as 1 and 5.
    if (channel.IsValid() && startTime != 0)
        CheckKitCall(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, uint32_t(startTime >> 32), uint32_t(startTime)),
                     kAudioClipFile, kSetDelayLine,
                     "channel->setDelay (FMOD_DELAYTYPE_DSPCLOCK_START, Orlen_HiWord(startTime), Orlen_LoWord(startTime))");
    return channel;
}

void SampleClip::CreateSoundFromResource()
{
    // An empty source means that the clip has no resource to make a sound from.
    if (IsAudioDisabled() || !(m_PreloadAudioData || m_LoadedOnDemand) || m_Resource.m_Source.empty())
        return;
    SoundManager* manager = GetSoundManager();
    if (manager == nullptr)
        return;

    FMOD_MODE mode = IsHardwareDecoded(m_CompressionFormat) ? kHardwareMode : kSoftwareMode;
    uint32_t flags = 0;
    if (m_IsTrackerFormat)
    {
        mode |= FMOD_ACCURATETIME;
        // Uses the stored load type, not the effective one. The streaming case below overwrites
        // these flags.
        flags = m_LoadType == kAudioClipCompressedInMemory ? uint32_t(kSoundFlagInstancePerChannel) : 0u;
        if (m_LoadInBackground)
            ErrorStringObject("At present background loading of tracked music files is not supported and will therefore "
                              "block the system. Consider changing the load type of the AudioClip such that it is loaded "
                              "when the scene is initialized.",
                              GetInstanceID());
    }
    else if (m_LoadInBackground)
        mode |= FMOD_NONBLOCKING;

    switch (EffectiveLoadType(*this))
    {
        case kAudioClipDecompressOnLoad: mode |= FMOD_CREATESAMPLE; break;
        case kAudioClipCompressedInMemory: mode |= FMOD_CREATECOMPRESSEDSAMPLE; break;
        case kAudioClipStreaming:
            mode |= FMOD_CREATESTREAM;
            // A kit stream can play only once at a time, so each channel needs its own instance.
            flags = kSoundFlagInstancePerChannel;
            break;
        // An unknown load type returns before the assignment, leaving m_Sound as it was.
        default: return;
    }
    m_Sound = manager->GetHandle(m_Resource, m_SubsoundIndex, mode, flags, this, GetInstanceID(), false);
}

void SampleClip::ReloadFromDisk()
{
    m_ModifiedClipNode.Unlink();
    if (PersistentManager* persistent = GetPersistentManagerPtr())
        persistent->ReloadFromDisk(*this);
}

template<class Kind>
void SampleClip::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
}

ORLEN_IMPLEMENT_TRANSFER_SLOTS(SampleClip)

bool GetSampleClipSoundFormat(const SampleClip* clip, SoundClipFormat& format)
{
    // The clip is dereferenced unchecked, so it must not be null; the result is true for every
    // clip.
    format.compressionFormat = clip->GetCompressionFormat();
    format.length = clip->GetLength();
    format.frequency = float(clip->GetFrequency());
    return true;
}

void RegisterClassCallbacks_SampleClip()
{
    RegisterClassCallbacks(SampleClip::kClassID, &RegisterObjectClass<SampleClip>, nullptr, nullptr,
                           &SampleClip::CleanupClass);
}
