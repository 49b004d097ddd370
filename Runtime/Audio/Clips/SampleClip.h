#pragma once
// The persistent asset behind every clip loaded from a serialised file: its format, how it loads,
// where its encoded data lies and the kit sound made from it. Sources ask it for channels.
#include <cstdint>
#include "Runtime/Audio/Sound/SoundChannel.h"
#include "Runtime/Audio/Sound/SoundHandle.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Files/FileSystem/AsyncRead/StreamedResource.h"

// How a clip's data is loaded.
enum AudioClipLoadType : int32_t
{
    kAudioClipDecompressOnLoad = 0,
    kAudioClipCompressedInMemory = 1,
    kAudioClipStreaming = 2,
};

// The source name clip kit errors are logged under.
inline constexpr const char* kAudioClipFile = "Runtime/Audio/AudioClip";

// The awake mode bit under which a clip keeps its sound (the loader sets it).
inline constexpr int kAwakeKeepSound = 0x20;

class SampleClip : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(SampleClip, NamedObject, false)
public:
    SampleClip(MemoryLabel label, ObjectCreationMode mode);
    ~SampleClip() override;

    static void CleanupClass() {}

    void CleanupBeforeDestroy() override;

    // Makes the sound of a clip that is not preloaded; false when there was nothing to do.
    bool LoadAudioData();
    bool UnloadAudioData();
    // The load state of the clip's sound (0 without one or with audio disabled).
    virtual int32_t GetLoadState() const;
    // A channel of the clip's sound, made first when missing; startTime in samples of the kit's
    // output clock (0: no start delay). Null when no sound could be made. waitForVoice: a play the
    // kit refuses for want of a channel waits for one (SoundHandle::CreateChannel).
    SoundChannel CreateChannel(bool paused, uint64_t startTime, bool waitForVoice = false);
    void CreateSoundFromResource();
    void ReleaseSound() { m_Sound.Release(); }
    void ReloadFromDisk();

    int32_t GetCompressionFormat() const { return m_CompressionFormat; }
    int32_t GetLoadType() const { return m_LoadType; }
    int32_t GetFrequency() const { return m_Frequency; }
    int32_t GetChannelCount() const { return m_Channels; }
    float GetLength() const { return m_Length; }
    bool IsLegacy3D() const { return m_Legacy3D; }
    bool GetPreloadAudioData() const { return m_PreloadAudioData; }
    bool IsLoadedOnDemand() const { return m_LoadedOnDemand; }
    const SoundHandle& GetSoundHandle() const { return m_Sound; }
    ModifiedClipNode& GetModifiedClipNode() { return m_ModifiedClipNode; }

    // Only the named object's part is stored at this level; the audio clip stores the rest.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    int32_t m_Frequency = 0;
    int32_t m_Channels = 0;
    int32_t m_BitsPerSample = 0;
    bool m_IsTrackerFormat = false;
    float m_Length = 0.0f;
    int32_t m_LoadType = kAudioClipDecompressOnLoad;
    SoundHandle m_Sound;
    int32_t m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat = 0;

protected:
    ModifiedClipNode m_ModifiedClipNode{this};
    bool m_LoadedOnDemand = false;
};

// Whether the audio manager exists and has audio switched off ("m_DisableAudio").
bool IsAudioDisabled();

// The clip's loop-point format, as the sound layer sets loop points on a sound made for it.
bool GetSampleClipSoundFormat(const SampleClip* clip, SoundClipFormat& format);

void RegisterClassCallbacks_SampleClip();
