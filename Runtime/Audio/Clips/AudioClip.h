#pragma once
// The clip class content and scripts use: a sample clip that can also be fed by a download, by a
// movie's audio queue or by script callbacks; those clips keep their state in a legacy record.
#include <cstdint>
#include <vector>
#include "Runtime/Audio/Clips/SampleClip.h"
#include "Runtime/Mono/Core/Backend/ScriptingTypes.h"

class WWW;

// The state of a clip that is not made from a resource.
struct AudioClipLegacyData
{
    uint32_t audioType = 0;    // the kit's sound type
    uint32_t sampleFormat = 0; // the kit's PCM format of a script-fed clip
    std::vector<uint8_t> queue; // bytes queued by a producer; guarded by the audio-queue mutex
    bool scriptFed = false;
    uint32_t sampleFrames = 0;
    bool scriptFedStreams = true;
    WWW* download = nullptr; // holds one reference
    bool hasSource = false;
    void* movie = nullptr;
    int32_t stateWord = 3;
    ScriptingMethod pcmReader;      // invoked on the clip's wrapper with a float array
    ScriptingMethod pcmSetPosition; // invoked on the clip's wrapper with the new position
    bool streamDownload = false;
    bool compressedDownload = false;
};

class AudioClip : public SampleClip
{
    ORLEN_DECLARE_OBJECT_CLASS(AudioClip, SampleClip, false)
public:
    AudioClip(MemoryLabel label, ObjectCreationMode mode) : SampleClip(label, mode) {}
    ~AudioClip() override;

    static void InitializeClass() {}
    static void CleanupClass() {}

    void CleanupBeforeDestroy() override;
    // Makes the sound again, unless the loader asked to keep it (kAwakeKeepSound).
    void AwakeAfterLoad(int awakeMode) override;

    AudioClipLegacyData& GetOrCreateLegacyData();
    AudioClipLegacyData* GetLegacyData() const { return m_LegacyData; }

    // Binds the clip to a download and/or a movie; false (logged) when the download's audio type
    // is unknown or cannot be played as asked.
    bool InitStream(WWW* download, void* movie, bool stream, bool compressed, uint32_t audioType);
    bool ReloadSound();
    SoundHandle CreateSound();
    void* GetMovie() const;
    // Moves length queued bytes to destination when that many are queued.
    bool GetQueuedAudioData(void** destination, unsigned int length);

    // Kit callbacks of clip sounds.
    static FMOD_RESULT pcmread(FMOD::Sound* sound, void* data, unsigned int length);
    static FMOD_RESULT ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int length);
    static FMOD_RESULT ScriptPCMSetPositionCallback(FMOD::Sound* sound, int subSound, unsigned int position,
                                                    FMOD_TIMEUNIT unit);

    // Stored: the name, then the format, load settings and resource (AudioClipTransfer.cpp).
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

private:
    // The clip a kit sound made for a clip belongs to, through its tagged user data.
    static AudioClip* ClipOfSound(FMOD::Sound* sound);
    bool LegacyCheck(const char* function) const;

    AudioClipLegacyData* m_LegacyData = nullptr;
};

// The kit's sound type for a lower-cased file extension; 0 when unknown.
uint32_t AudioTypeFromExtension(const char* extension);
// Whether the player plays files of that extension (any case): every known type except ogg.
bool IsSupportedAudioExtension(const char* extension);

// The download as the kit reads it while it arrives.
FMOD_RESULT WWWFileOpen(const char* name, int unicode, unsigned int* fileSize, void** handle, void** userData);
FMOD_RESULT WWWFileClose(void* handle, void* userData);
FMOD_RESULT WWWFileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
FMOD_RESULT WWWFileSeek(void* handle, unsigned int position, void* userData);

void RegisterClassCallbacks_AudioClip();
