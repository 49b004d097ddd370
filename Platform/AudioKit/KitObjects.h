#pragma once
// The objects behind the kit's handles. Everything here is guarded by its system's mutex, which
// the mixer holds for each block it mixes and every public call holds while it runs.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include "Platform/AudioKit/AudioKit.h"
#include "Platform/AudioKit/KitMemory.h"

namespace audiokit
{
class SystemImpl;
class GroupImpl;
class ChannelImpl;
class Output;

constexpr int kMaxMixChannels = 8;

// Decoded sound data: interleaved floats.
struct SoundData
{
    SampleVector samples;
    int channels = 0;
    int rate = 0;
    uint64_t frames = 0;
    int type = FMOD_SOUND_TYPE_UNKNOWN;
    int format = FMOD_SOUND_FORMAT_PCMFLOAT;
    int bits = 32;
};

// What a non-blocking sound needs once its turn on the loader thread comes.
struct FileAccess
{
    FMOD_FILE_OPENCALLBACK open = nullptr;
    FMOD_FILE_CLOSECALLBACK close = nullptr;
    FMOD_FILE_READCALLBACK read = nullptr;
    FMOD_FILE_SEEKCALLBACK seek = nullptr;
};
struct PendingOpen
{
    std::string name;
    KitVector<uint8_t> bytes; // a memory sound's, copied at creation
    bool fromMemory = false;
    FMOD_CREATESOUNDEXINFO exinfo{};
    bool hasExinfo = false;
    FileAccess access;
};

class SoundImpl : public FMOD::Sound
{
public:
    SystemImpl* system = nullptr;
    SoundImpl* parent = nullptr; // the container of a sub-sound
    KitVector<SoundImpl*> subSounds;
    SoundData data;
    FMOD_MODE mode = 0;
    std::atomic<int> openState{FMOD_OPENSTATE_READY};
    std::atomic<FMOD_RESULT> openResult{FMOD_OK};
    void* userData = nullptr;
    uint64_t loopStart = 0;
    uint64_t loopEnd = 0; // inclusive; set to the last frame when opened
    // A sound whose data the user PCM reader supplies as it plays (FMOD_OPENUSER with a stream).
    bool userStream = false;
    FMOD_SOUND_PCMREADCALLBACK pcmRead = nullptr;
    FMOD_SOUND_PCMSETPOSCALLBACK pcmSetPosition = nullptr;
    unsigned int decodeFrames = 0;
    int channelsPlaying = 0;
    PendingOpen* pending = nullptr; // set while a non-blocking sound waits for the loader
    FMOD_SOUND_NONBLOCKCALLBACK nonBlockCallback = nullptr;

    uint64_t LengthFrames() const { return data.frames; }
};

// A unit of the DSP network: a user or built-in effect, a channel group's mixer, or the soundcard.
class UnitImpl : public FMOD::DSP
{
public:
    enum class Kind
    {
        Effect,
        Builtin,
        GroupMixer,
        Soundcard,
    };
    SystemImpl* system = nullptr;
    Kind kind = Kind::Effect;
    FMOD_DSP_DESCRIPTION description{};
    FMOD_DSP_STATE state{};
    int builtinType = 0;
    KitVector<UnitImpl*> inputs;
    KitVector<UnitImpl*> outputs;
    KitVector<float> parameters;
    bool bypass = false;
    bool active = true;
    void* userData = nullptr;
    GroupImpl* group = nullptr; // the group a mixer unit mixes
    // Mix buffers of one block; `mixedBlock` marks the block they hold.
    BufferVector input;
    BufferVector output;
    uint64_t mixedBlock = UINT64_MAX;
    // The block's output is in `output`; false for a group mixer that had nothing audible to mix
    // and holds no buffers.
    bool mixedSound = false;
    // The built-in effects' state.
    float history[kMaxMixChannels] = {};
    BufferVector delayLine;
    size_t delayPosition = 0;
    double phase = 0.0;
    // A unit that a channel plays (System::playDSP).
    ChannelImpl* playingChannel = nullptr;
};

class ChannelImpl : public FMOD::Channel
{
public:
    SystemImpl* system = nullptr;
    int index = 0;
    bool inUse = false;
    SoundImpl* sound = nullptr;
    UnitImpl* generator = nullptr; // System::playDSP
    GroupImpl* group = nullptr;
    double position = 0.0; // frames into the sound
    float frequency = 0.0f;
    float volume = 1.0f;
    float pan = 0.0f;
    bool paused = false;
    bool mute = false;
    int priority = 128;
    FMOD_MODE mode = 0;
    unsigned int delayHigh[FMOD_DELAYTYPE_MAX] = {};
    unsigned int delayLow[FMOD_DELAYTYPE_MAX] = {};
    FMOD_REVERB_CHANNELPROPERTIES reverb{};
    FMOD_CHANNEL_CALLBACK callback = nullptr;
    void* userData = nullptr;
    FMOD_VECTOR position3D{};
    FMOD_VECTOR velocity3D{};
    FMOD_VECTOR coneOrientation{0.0f, 0.0f, 1.0f};
    float coneInside = 360.0f;
    float coneOutside = 360.0f;
    float coneOutsideVolume = 1.0f;
    float minDistance = 1.0f;
    float maxDistance = 10000.0f;
    float spread = 0.0f;
    float panLevel3D = 1.0f;
    float dopplerLevel = 1.0f;
    // What the 3-D step of System::update worked out for the mixer.
    float gain3D = 1.0f;
    float pan3D = 0.0f;
    float doppler = 1.0f;
    bool isVirtual = false;
    // Set by the mixer when the sound ran out; the end callback runs in the next update.
    bool ended = false;
    // The user PCM reader's frames at hand: [streamStart, streamStart + frames of streamBuffer).
    SampleVector streamBuffer;
    uint64_t streamStart = 0;
    uint64_t streamNext = 0; // the next frame the reader gives

    uint64_t Delay(int type) const { return (uint64_t(delayHigh[type]) << 32) | delayLow[type]; }
};

class GroupImpl : public FMOD::ChannelGroup
{
public:
    SystemImpl* system = nullptr;
    std::string name;
    GroupImpl* parent = nullptr;
    KitVector<GroupImpl*> children;
    KitVector<ChannelImpl*> channels;
    UnitImpl* mixer = nullptr; // mixes the channels and the child groups' heads
    UnitImpl* head = nullptr;  // the top of the chain above the mixer
    float volume = 1.0f;
    bool mute = false;
    bool paused = false;
    bool master = false;

    bool IsPaused() const;
};

class SystemImpl : public FMOD::System
{
public:
    SystemImpl();
    ~SystemImpl();

    std::recursive_mutex mutex;
    // Settings.
    int outputType = FMOD_OUTPUTTYPE_AUTODETECT;
    int driver = 0;
    int speakerMode = FMOD_SPEAKERMODE_STEREO;
    int softwareChannels = 64;
    int sampleRate = 48000;
    int softwareFormat = FMOD_SOUND_FORMAT_PCMFLOAT;
    int maxInputChannels = 6;
    int resampler = 1;
    unsigned int bufferLength = 1024;
    int bufferCount = 4;
    unsigned int streamBufferSize = 16384;
    FMOD_FILE_OPENCALLBACK fileOpen = nullptr;
    FMOD_FILE_CLOSECALLBACK fileClose = nullptr;
    FMOD_FILE_READCALLBACK fileRead = nullptr;
    FMOD_FILE_SEEKCALLBACK fileSeek = nullptr;
    FMOD_SYSTEM_CALLBACK systemCallback = nullptr;
    FMOD_3D_ROLLOFFCALLBACK rolloffCallback = nullptr;
    float dopplerScale = 1.0f;
    float distanceFactor = 1.0f;
    float rolloffScale = 1.0f;
    FMOD_VECTOR listenerPosition{};
    FMOD_VECTOR listenerVelocity{};
    FMOD_VECTOR listenerForward{0.0f, 0.0f, 1.0f};
    FMOD_VECTOR listenerUp{0.0f, 1.0f, 0.0f};
    void* userData = nullptr;
    uint64_t deviceListGeneration = 0;

    // The running system.
    bool initialized = false;
    int outputChannels = 2;
    int maxChannels = 0;
    int activeOutputType = FMOD_OUTPUTTYPE_NOSOUND;
    std::unique_ptr<Output> output;
    UnitImpl* soundcard = nullptr;
    GroupImpl* masterGroup = nullptr;
    KitVector<ChannelImpl*> channelSlots;
    KitVector<SoundImpl*> sounds;
    KitVector<UnitImpl*> units;
    KitVector<GroupImpl*> groups;
    std::atomic<uint64_t> dspClock{0};
    uint64_t blockCounter = 0;

    // The loader thread of non-blocking sounds.
    std::thread loader;
    std::mutex loaderMutex;
    std::condition_variable loaderWake;
    std::condition_variable loaderDone;
    std::deque<SoundImpl*> loadQueue;
    SoundImpl* loading = nullptr;
    bool loaderQuit = false;

    // Mixes `frames` (at most bufferLength) output frames into `out`, outputChannels interleaved.
    // Called by the outputs with the mutex not held.
    void MixBlock(float* out, unsigned int frames);
    // Mixes any number of frames in blocks.
    void Mix(float* out, unsigned int frames);

    UnitImpl* NewUnit(UnitImpl::Kind kind);
    void FreeUnit(UnitImpl* unit);
    GroupImpl* NewGroup(const char* name, bool master);
    void FreeGroup(GroupImpl* group);
    void AllocateUnitBuffers(UnitImpl* unit);
    void ReleaseUnitBuffers(UnitImpl* unit);
    void StopChannel(ChannelImpl* channel, bool runCallback);
    void FreeSound(SoundImpl* sound);
    void Shutdown();
    void QueueLoad(SoundImpl* sound);
    // Waits until the loader is done with the sound; called without the system's mutex held.
    void WaitUntilLoaded(SoundImpl* sound);
    void RunLoader();
    void Update3D();
    void UpdateVirtualVoices();
};

// Reads [offset, offset + length) of the named file (length 0: to its end).
FMOD_RESULT ReadSoundFile(const FileAccess& access, const char* name, unsigned int offset, unsigned int length,
                          KitVector<uint8_t>& bytes);

// Decodes a whole sound from its bytes. suggestedType FMOD_SOUND_TYPE_SAMPLEBANK accepts only the
// kit's sample banks (FMOD_ERR_FORMAT otherwise); 0 detects the format.
struct DecodedSound
{
    SoundData data;
    KitVector<SoundData> subSounds; // a sample bank's
    bool bank = false;
};
FMOD_RESULT DecodeSound(const uint8_t* bytes, size_t size, int suggestedType, const FMOD_CREATESOUNDEXINFO* exinfo,
                        FMOD_MODE mode, DecodedSound& decoded);
// Converts `frames` × `channels` samples of a PCM format to floats.
bool ConvertPCM(const void* source, int format, size_t samples, float* destination);
int BytesPerSample(int format);

void KitWarning(const char* format, ...);
} // namespace audiokit
