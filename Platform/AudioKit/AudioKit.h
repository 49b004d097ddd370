#pragma once
// The audio kit: decodes sounds, mixes the channels that play them through a tree of channel groups
// and DSP units on a mixer thread of its own, and hands the mix to an output (OpenAL, none, or a WAV
// file written as the caller asks for frames). The engine calls it from the main thread; the kit
// calls DSP read callbacks and user PCM readers on its mixer thread, memory callbacks on any of its
// threads, file callbacks on the thread that opens a sound, and channel end callbacks only inside
// Channel::stop and System::update.
//
// Every call returns a result code, 0 on success (FMOD_ErrorString gives its text).
#include <cstdint>

namespace FMOD
{
class System;
class Sound;
class Channel;
class ChannelGroup;
class DSP;
} // namespace FMOD

typedef int FMOD_RESULT;
typedef int FMOD_BOOL;

// Result codes the kit returns.
enum : FMOD_RESULT
{
    FMOD_OK = 0,
    FMOD_ERR_CHANNEL_ALLOC = 10,      // no free channel
    FMOD_ERR_DSP_CONNECTION = 14,     // a connection would make a loop, or does not exist
    FMOD_ERR_FILE_BAD = 19,           // a file read or close failed
    FMOD_ERR_FILE_COULDNOTSEEK = 20,
    FMOD_ERR_FILE_EOF = 22,           // fewer bytes than asked were read
    FMOD_ERR_FILE_NOTFOUND = 23,
    FMOD_ERR_FORMAT = 25,             // unsupported or corrupt sound data
    FMOD_ERR_FILE_HANDLE = 33,        // a file callback got no file handle
    FMOD_ERR_INITIALIZED = 34,        // the call needs the system not yet initialised
    FMOD_ERR_INVALID_HANDLE = 36,     // a released or stale object
    FMOD_ERR_INVALID_PARAM = 37,
    FMOD_ERR_INVALID_POSITION = 38,
    FMOD_ERR_MEMORY = 43,
    FMOD_ERR_NEEDS3D = 47,            // a 3-D call on a sound made without FMOD_3D
    FMOD_ERR_NOTINITIALIZED = 51,     // the call needs an initialised system
    FMOD_ERR_NOTREADY = 54,           // the sound is still opening
    FMOD_ERR_OUTPUT_INIT = 61,        // the output device failed to start
    FMOD_ERR_OUTPUT_NODRIVERS = 62,
    FMOD_ERR_SUBSOUNDS = 76,          // the call does not apply to a sound with sub-sounds
    FMOD_ERR_UNSUPPORTED = 80,
};

// The kit's published text of a result code; "Unknown error." above the last code (95).
const char* FMOD_ErrorString(FMOD_RESULT result);

// Output types.
enum : int
{
    FMOD_OUTPUTTYPE_AUTODETECT = 0,    // the process default (FMOD_Kit_SetDefaultOutput), else OpenAL
    FMOD_OUTPUTTYPE_NOSOUND = 2,       // mixes in real time and discards; the DSP clock runs
    FMOD_OUTPUTTYPE_WAVWRITER = 3,     // mixes in real time into a WAV file
    FMOD_OUTPUTTYPE_NOSOUND_NRT = 4,   // mixes only the frames System::mixFrames asks for, discards
    FMOD_OUTPUTTYPE_WAVWRITER_NRT = 5, // mixes only the frames System::mixFrames asks for, into a WAV
    FMOD_OUTPUTTYPE_OPENAL = 6,        // the default OpenAL device
};

// The output the autodetected type stands for in this process, and the WAV file of the WAV writers
// (empty: "orlen-audio.wav" in the working folder); with the OpenAL output a non-empty path gets
// what OpenAL is handed, as 16-bit stereo. Set before System::init.
void FMOD_Kit_SetDefaultOutput(int outputType, const char* wavPath);
// The next System::update of every system reports a changed device list (FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED).
void FMOD_Kit_SimulateDeviceListChange();

namespace FMOD
{
class System;
}
// What a system's mix network holds: its channel groups, its units (effects, group mixers and the
// soundcard) and the bytes of the units' mix buffers. A group's mixer holds buffers only while
// something audible plays into it.
struct FMOD_KIT_MIXMEMORY
{
    int groups;
    int units;
    unsigned long long bufferBytes;
};
void FMOD_Kit_GetMixMemory(FMOD::System* system, FMOD_KIT_MIXMEMORY* memory);

// Speaker modes: the channel count of the mix.
enum : int
{
    FMOD_SPEAKERMODE_RAW = 0,
    FMOD_SPEAKERMODE_MONO = 1,
    FMOD_SPEAKERMODE_STEREO = 2,
    FMOD_SPEAKERMODE_QUAD = 3,
    FMOD_SPEAKERMODE_SURROUND = 4,
    FMOD_SPEAKERMODE_5POINT1 = 5,
    FMOD_SPEAKERMODE_7POINT1 = 6,
    FMOD_SPEAKERMODE_PROLOGIC = 7, // stereo output
    FMOD_SPEAKERMODE_MAX = 8,
};

// Sample formats of sound data and of the user PCM reader's buffers.
enum : int
{
    FMOD_SOUND_FORMAT_NONE = 0,
    FMOD_SOUND_FORMAT_PCM8 = 1,
    FMOD_SOUND_FORMAT_PCM16 = 2,
    FMOD_SOUND_FORMAT_PCM24 = 3,
    FMOD_SOUND_FORMAT_PCM32 = 4,
    FMOD_SOUND_FORMAT_PCMFLOAT = 5,
};

// Sound types (the suggested type of FMOD_CREATESOUNDEXINFO; 0 detects the type from the data).
enum : int
{
    FMOD_SOUND_TYPE_UNKNOWN = 0,
    FMOD_SOUND_TYPE_AIFF = 1,
    FMOD_SOUND_TYPE_FLAC = 6,
    FMOD_SOUND_TYPE_SAMPLEBANK = 8, // the kit's own container of sub-sounds ("OKSB")
    FMOD_SOUND_TYPE_IT = 10,
    FMOD_SOUND_TYPE_MOD = 12,
    FMOD_SOUND_TYPE_MPEG = 13,
    FMOD_SOUND_TYPE_OGGVORBIS = 14,
    FMOD_SOUND_TYPE_RAW = 16,
    FMOD_SOUND_TYPE_S3M = 17,
    FMOD_SOUND_TYPE_USER = 19,
    FMOD_SOUND_TYPE_WAV = 20,
    FMOD_SOUND_TYPE_XM = 21,
};

// Mode bits of createSound, Sound::setMode and Channel::setMode.
typedef unsigned int FMOD_MODE;
enum : FMOD_MODE
{
    FMOD_DEFAULT = 0x0,
    FMOD_LOOP_OFF = 0x1,
    FMOD_LOOP_NORMAL = 0x2,
    FMOD_LOOP_BIDI = 0x4,
    FMOD_2D = 0x8,
    FMOD_3D = 0x10,
    FMOD_HARDWARE = 0x20,
    FMOD_SOFTWARE = 0x40,
    FMOD_CREATESTREAM = 0x80,
    FMOD_CREATESAMPLE = 0x100,
    FMOD_CREATECOMPRESSEDSAMPLE = 0x200,
    FMOD_OPENUSER = 0x400,   // no data: the user PCM reader supplies it
    FMOD_OPENMEMORY = 0x800, // name_or_data points at exinfo->length bytes
    FMOD_OPENRAW = 0x1000,   // headerless PCM in exinfo's format, channels and rate
    FMOD_ACCURATETIME = 0x4000, // exact lengths: this kit's decoders always give them
    FMOD_MPEGSEARCH = 0x8000,
    FMOD_NONBLOCKING = 0x10000, // opens on the kit's loader thread; see Sound::getOpenState
    FMOD_IGNORETAGS = 0x2000000,
};

// Open states of a sound.
enum : int
{
    FMOD_OPENSTATE_READY = 0,
    FMOD_OPENSTATE_LOADING = 1,
    FMOD_OPENSTATE_ERROR = 2,
};

// Time units of Channel::setPosition and the stream buffer size.
typedef unsigned int FMOD_TIMEUNIT;
enum : FMOD_TIMEUNIT
{
    FMOD_TIMEUNIT_MS = 0x1,
    FMOD_TIMEUNIT_PCM = 0x2,
    FMOD_TIMEUNIT_PCMBYTES = 0x4,
    FMOD_TIMEUNIT_RAWBYTES = 0x8,
};

// Channel::setDelay kinds: the DSP clock at which the channel starts, ends or pauses.
enum FMOD_DELAYTYPE : int
{
    FMOD_DELAYTYPE_END_MS = 0, // stored and reported, not acted on
    FMOD_DELAYTYPE_DSPCLOCK_START = 1,
    FMOD_DELAYTYPE_DSPCLOCK_END = 2,
    FMOD_DELAYTYPE_DSPCLOCK_PAUSE = 3,
    FMOD_DELAYTYPE_MAX = 4,
};

// Memory types the memory callbacks are told (the low 16 bits).
typedef unsigned int FMOD_MEMORY_TYPE;
enum : FMOD_MEMORY_TYPE
{
    FMOD_MEMORY_NORMAL = 0x0,
    FMOD_MEMORY_STREAM_FILE = 0x1,
    FMOD_MEMORY_STREAM_DECODE = 0x2,
    FMOD_MEMORY_SAMPLEDATA = 0x4,
    FMOD_MEMORY_DSP_OUTPUTBUFFER = 0x8,
    FMOD_MEMORY_ALL = 0xFFFFFFFF,
};

// Callback kinds.
enum : int
{
    FMOD_CHANNEL_CALLBACKTYPE_END = 0,
    FMOD_SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED = 0,
};
enum : int
{
    FMOD_CHANNEL_FREE = -1,
};

struct FMOD_VECTOR
{
    float x;
    float y;
    float z;
};

// Reverb send properties of a channel, kept and reported (the kit has no reverb of its own).
struct FMOD_REVERB_CHANNELPROPERTIES
{
    int Direct;
    int Room;
    unsigned int Flags;
    int Instance;
    int Reserved0;
    int Reserved1;
};

typedef void* (*FMOD_MEMORY_ALLOCCALLBACK)(unsigned int size, FMOD_MEMORY_TYPE type, const char* sourceString);
typedef void* (*FMOD_MEMORY_REALLOCCALLBACK)(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type,
                                            const char* sourceString);
typedef void (*FMOD_MEMORY_FREECALLBACK)(void* pointer, FMOD_MEMORY_TYPE type, const char* sourceString);

typedef FMOD_RESULT (*FMOD_FILE_OPENCALLBACK)(const char* name, int unicode, unsigned int* fileSize, void** handle,
                                              void** userData);
typedef FMOD_RESULT (*FMOD_FILE_CLOSECALLBACK)(void* handle, void* userData);
typedef FMOD_RESULT (*FMOD_FILE_READCALLBACK)(void* handle, void* buffer, unsigned int sizeBytes,
                                              unsigned int* bytesRead, void* userData);
typedef FMOD_RESULT (*FMOD_FILE_SEEKCALLBACK)(void* handle, unsigned int position, void* userData);
typedef FMOD_RESULT (*FMOD_FILE_ASYNCREADCALLBACK)(void* info, void* userData);
typedef FMOD_RESULT (*FMOD_FILE_ASYNCCANCELCALLBACK)(void* handle, void* userData);

typedef FMOD_RESULT (*FMOD_SYSTEM_CALLBACK)(FMOD::System* system, int type, void* data1, void* data2);
typedef FMOD_RESULT (*FMOD_CHANNEL_CALLBACK)(FMOD::Channel* channel, int type, void* data1, void* data2);
typedef float (*FMOD_3D_ROLLOFFCALLBACK)(FMOD::Channel* channel, float distance);
typedef FMOD_RESULT (*FMOD_SOUND_PCMREADCALLBACK)(FMOD::Sound* sound, void* data, unsigned int dataLength);
typedef FMOD_RESULT (*FMOD_SOUND_PCMSETPOSCALLBACK)(FMOD::Sound* sound, int subSound, unsigned int position,
                                                    FMOD_TIMEUNIT unit);
typedef FMOD_RESULT (*FMOD_SOUND_NONBLOCKCALLBACK)(FMOD::Sound* sound, FMOD_RESULT result);

// What createSound is told beyond the name or data and the mode; cbsize must be its size.
struct FMOD_CREATESOUNDEXINFO
{
    int cbsize;
    unsigned int length;       // bytes of data (memory, raw or user sounds) or of the file from fileoffset
    unsigned int fileoffset;   // where the sound's data starts in the file
    int numchannels;           // raw and user sounds
    int defaultfrequency;      // raw and user sounds
    int format;                // raw and user sounds: an FMOD_SOUND_FORMAT
    unsigned int decodebuffersize; // frames the user PCM reader is asked for at a time (0: 400 ms)
    int initialsubsound;
    int numsubsounds;
    FMOD_SOUND_PCMREADCALLBACK pcmreadcallback;
    FMOD_SOUND_PCMSETPOSCALLBACK pcmsetposcallback;
    FMOD_SOUND_NONBLOCKCALLBACK nonblockcallback;
    void* userdata;            // the sound's user data from its creation
    int suggestedsoundtype;    // an FMOD_SOUND_TYPE; 0 detects it
    FMOD_FILE_OPENCALLBACK useropen; // file callbacks of this sound alone, in place of the system's
    FMOD_FILE_CLOSECALLBACK userclose;
    FMOD_FILE_READCALLBACK userread;
    FMOD_FILE_SEEKCALLBACK userseek;
    int ignoresetfilesystem;   // non-zero: plain files, not the system's file callbacks
    unsigned char reserved[100];
};
static_assert(sizeof(FMOD_CREATESOUNDEXINFO) == 216, "the creation info keeps its published size");

// A DSP unit's state as its callbacks see it.
struct FMOD_DSP_STATE
{
    FMOD::DSP* instance;
    void* plugindata; // the callbacks' own
    unsigned short speakermask;
};

typedef FMOD_RESULT (*FMOD_DSP_CREATECALLBACK)(FMOD_DSP_STATE* state);
typedef FMOD_RESULT (*FMOD_DSP_RELEASECALLBACK)(FMOD_DSP_STATE* state);
typedef FMOD_RESULT (*FMOD_DSP_RESETCALLBACK)(FMOD_DSP_STATE* state);
// in and out are interleaved floats, length frames; inChannels may differ from outChannels.
typedef FMOD_RESULT (*FMOD_DSP_READCALLBACK)(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length,
                                             int inChannels, int outChannels);
typedef FMOD_RESULT (*FMOD_DSP_SETPOSITIONCALLBACK)(FMOD_DSP_STATE* state, unsigned int position);
typedef FMOD_RESULT (*FMOD_DSP_SETPARAMCALLBACK)(FMOD_DSP_STATE* state, int index, float value);
typedef FMOD_RESULT (*FMOD_DSP_GETPARAMCALLBACK)(FMOD_DSP_STATE* state, int index, float* value, char* valueString);

struct FMOD_DSP_PARAMETERDESC
{
    float min;
    float max;
    float defaultval;
    char name[16];
    char label[16];
    const char* description;
};

struct FMOD_DSP_DESCRIPTION
{
    char name[32];
    unsigned int version;
    int channels; // 0: the unit's output has as many channels as its input
    FMOD_DSP_CREATECALLBACK create;
    FMOD_DSP_RELEASECALLBACK release;
    FMOD_DSP_RESETCALLBACK reset;
    FMOD_DSP_READCALLBACK read;
    FMOD_DSP_SETPOSITIONCALLBACK setposition;
    int numparameters;
    FMOD_DSP_PARAMETERDESC* paramdesc;
    FMOD_DSP_SETPARAMCALLBACK setparameter;
    FMOD_DSP_GETPARAMCALLBACK getparameter;
    void* config;
    int configwidth;
    int configheight;
    void* userdata; // the new unit's user data
};

// Built-in DSP types of System::createDSPByType.
enum FMOD_DSP_TYPE : int
{
    FMOD_DSP_TYPE_MIXER = 1,     // passes its input through
    FMOD_DSP_TYPE_OSCILLATOR = 2, // a sine tone; parameter 0 is its frequency in Hz (default 220)
    FMOD_DSP_TYPE_LOWPASS = 3,   // one-pole low-pass; parameter 0 is the cut-off in Hz (default 5000)
    FMOD_DSP_TYPE_HIGHPASS = 4,  // one-pole high-pass; parameter 0 is the cut-off in Hz (default 5000)
    FMOD_DSP_TYPE_SFXREVERB = 5, // "SFX Reverb": a feedback delay; parameter 0 the wet level (0–1)
};

// Driver capability bits of System::getDriverCaps.
enum : unsigned int
{
    FMOD_CAPS_NONE = 0x0,
    FMOD_CAPS_OUTPUT_MULTICHANNEL = 0x2,
};

namespace FMOD
{
// The kit's memory comes from these callbacks from now on (for the memory types in typeFlags);
// poolMemory is not used. Call before System_Create.
FMOD_RESULT Memory_Initialize(void* poolMemory, int poolLength, FMOD_MEMORY_ALLOCCALLBACK allocate,
                              FMOD_MEMORY_REALLOCCALLBACK reallocate, FMOD_MEMORY_FREECALLBACK release,
                              FMOD_MEMORY_TYPE typeFlags);
FMOD_RESULT System_Create(System** system);
// 0 silent; above 0 the kit prints its warnings to stderr.
FMOD_RESULT Debug_SetLevel(unsigned int level);

class System
{
public:
    FMOD_RESULT release();

    // Before init.
    FMOD_RESULT setOutput(int outputType);
    FMOD_RESULT getOutput(int* outputType);
    FMOD_RESULT getNumDrivers(int* count);
    FMOD_RESULT setDriver(int driver);
    FMOD_RESULT getDriver(int* driver);
    FMOD_RESULT getDriverCaps(int id, unsigned int* caps, int* controlPanelOutputRate, int* controlPanelSpeakerMode);
    FMOD_RESULT setSpeakerMode(int speakerMode);
    FMOD_RESULT getSpeakerMode(int* speakerMode);
    FMOD_RESULT setSoftwareChannels(int count);
    FMOD_RESULT getSoftwareChannels(int* count);
    FMOD_RESULT setSoftwareFormat(int sampleRate, int format, int numOutputChannels, int maxInputChannels,
                                  int resampleMethod);
    FMOD_RESULT getSoftwareFormat(int* sampleRate, int* format, int* numOutputChannels, int* maxInputChannels,
                                  int* resampleMethod, int* bits);
    FMOD_RESULT setDSPBufferSize(unsigned int bufferLength, int bufferCount);
    FMOD_RESULT getDSPBufferSize(unsigned int* bufferLength, int* bufferCount);
    FMOD_RESULT setFileSystem(FMOD_FILE_OPENCALLBACK open, FMOD_FILE_CLOSECALLBACK close, FMOD_FILE_READCALLBACK read,
                              FMOD_FILE_SEEKCALLBACK seek, FMOD_FILE_ASYNCREADCALLBACK asyncRead,
                              FMOD_FILE_ASYNCCANCELCALLBACK asyncCancel, int blockAlign);
    FMOD_RESULT setStreamBufferSize(unsigned int size, FMOD_TIMEUNIT unit);
    FMOD_RESULT setCallback(FMOD_SYSTEM_CALLBACK callback);
    // maxChannels: the channels (virtual voices) that may exist at once; extraDriverData is the
    // output's (OpenAL ignores it).
    FMOD_RESULT init(int maxChannels, unsigned int flags, void* extraDriverData);
    // Stops every channel (their end callbacks run), stops the output; settings stay, init may follow.
    FMOD_RESULT close();
    // Runs the end callbacks of channels that ended, the device-list callback, and the 3-D step.
    FMOD_RESULT update();
    // The non-real-time outputs: mixes exactly `frames` frames now, on the calling thread.
    FMOD_RESULT mixFrames(unsigned int frames);

    FMOD_RESULT set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    FMOD_RESULT get3DSettings(float* dopplerScale, float* distanceFactor, float* rolloffScale);
    FMOD_RESULT set3DListenerAttributes(int listener, const FMOD_VECTOR* position, const FMOD_VECTOR* velocity,
                                        const FMOD_VECTOR* forward, const FMOD_VECTOR* up);
    FMOD_RESULT get3DListenerAttributes(int listener, FMOD_VECTOR* position, FMOD_VECTOR* velocity,
                                        FMOD_VECTOR* forward, FMOD_VECTOR* up);
    FMOD_RESULT set3DRolloffCallback(FMOD_3D_ROLLOFFCALLBACK callback);

    FMOD_RESULT createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
    FMOD_RESULT createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo, Sound** sound);
    FMOD_RESULT createDSP(const FMOD_DSP_DESCRIPTION* description, DSP** dsp);
    FMOD_RESULT createDSPByType(FMOD_DSP_TYPE type, DSP** dsp);
    FMOD_RESULT createChannelGroup(const char* name, ChannelGroup** group);
    // channelIndex FMOD_CHANNEL_FREE takes any free channel; a channel started paused is silent
    // until unpaused.
    FMOD_RESULT playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
    FMOD_RESULT playDSP(int channelIndex, DSP* dsp, bool paused, Channel** channel);
    FMOD_RESULT getMasterChannelGroup(ChannelGroup** group);
    // Output frames mixed since init.
    FMOD_RESULT getDSPClock(unsigned int* high, unsigned int* low);
    FMOD_RESULT getChannelsPlaying(int* channels);
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);

protected:
    System() = default;
    ~System() = default;
};

class Sound
{
public:
    FMOD_RESULT release();
    FMOD_RESULT getSystemObject(System** system);
    FMOD_RESULT getSubSound(int index, Sound** subSound);
    FMOD_RESULT getNumSubSounds(int* count);
    FMOD_RESULT getOpenState(int* openState, unsigned int* percentBuffered, bool* starving, bool* diskBusy);
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT setLoopCount(int loopCount);
    FMOD_RESULT setLoopPoints(unsigned int loopStart, FMOD_TIMEUNIT startUnit, unsigned int loopEnd,
                              FMOD_TIMEUNIT endUnit);
    FMOD_RESULT getLoopPoints(unsigned int* loopStart, FMOD_TIMEUNIT startUnit, unsigned int* loopEnd,
                              FMOD_TIMEUNIT endUnit);
    FMOD_RESULT getLength(unsigned int* length, FMOD_TIMEUNIT unit);
    FMOD_RESULT getFormat(int* type, int* format, int* channels, int* bits);
    FMOD_RESULT getDefaults(float* frequency, float* volume, float* pan, int* priority);
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);

protected:
    Sound() = default;
    ~Sound() = default;
};

class Channel
{
public:
    // Ends the channel now; its end callback runs before stop returns.
    FMOD_RESULT stop();
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getPaused(bool* paused);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setFrequency(float frequency);
    FMOD_RESULT getFrequency(float* frequency);
    FMOD_RESULT setPan(float pan);
    FMOD_RESULT setDelay(FMOD_DELAYTYPE type, unsigned int high, unsigned int low);
    FMOD_RESULT getDelay(FMOD_DELAYTYPE type, unsigned int* high, unsigned int* low);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT getMute(bool* mute);
    // 0 is the most important, 256 the least; the software channels mix the most important.
    FMOD_RESULT setPriority(int priority);
    FMOD_RESULT getPriority(int* priority);
    FMOD_RESULT setPosition(unsigned int position, FMOD_TIMEUNIT unit);
    FMOD_RESULT getPosition(unsigned int* position, FMOD_TIMEUNIT unit);
    FMOD_RESULT setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES* properties);
    FMOD_RESULT setChannelGroup(ChannelGroup* group);
    FMOD_RESULT getChannelGroup(ChannelGroup** group);
    FMOD_RESULT setCallback(FMOD_CHANNEL_CALLBACK callback);
    FMOD_RESULT set3DAttributes(const FMOD_VECTOR* position, const FMOD_VECTOR* velocity);
    FMOD_RESULT get3DAttributes(FMOD_VECTOR* position, FMOD_VECTOR* velocity);
    FMOD_RESULT set3DMinMaxDistance(float minDistance, float maxDistance);
    FMOD_RESULT get3DMinMaxDistance(float* minDistance, float* maxDistance);
    FMOD_RESULT set3DConeSettings(float insideAngle, float outsideAngle, float outsideVolume);
    FMOD_RESULT set3DConeOrientation(FMOD_VECTOR* orientation);
    FMOD_RESULT set3DSpread(float angle);
    FMOD_RESULT set3DPanLevel(float level);
    FMOD_RESULT set3DDopplerLevel(float level);
    FMOD_RESULT isPlaying(bool* playing);
    FMOD_RESULT isVirtual(bool* isVirtual);
    FMOD_RESULT setMode(FMOD_MODE mode);
    FMOD_RESULT getMode(FMOD_MODE* mode);
    FMOD_RESULT getCurrentSound(Sound** sound);
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);

protected:
    Channel() = default;
    ~Channel() = default;
};

class ChannelGroup
{
public:
    // Its channels and groups move to the master group; its units are released.
    FMOD_RESULT release();
    // Moves `group` (with everything under it) under this group.
    FMOD_RESULT addGroup(ChannelGroup* group);
    FMOD_RESULT getParentGroup(ChannelGroup** group);
    FMOD_RESULT getNumGroups(int* count);
    FMOD_RESULT getNumChannels(int* count);
    // The unit at the top of the group's chain, whose output feeds the parent.
    FMOD_RESULT getDSPHead(DSP** dsp);
    // Puts `dsp` at the head of the group's chain, above the current head.
    FMOD_RESULT addDSP(DSP* dsp, void* connection);
    FMOD_RESULT setVolume(float volume);
    FMOD_RESULT getVolume(float* volume);
    FMOD_RESULT setMute(bool mute);
    FMOD_RESULT setPaused(bool paused);
    FMOD_RESULT getName(char* name, int length);

protected:
    ChannelGroup() = default;
    ~ChannelGroup() = default;
};

class DSP
{
public:
    // Removes the unit from the network and frees it (its release callback runs).
    FMOD_RESULT release();
    // Takes the unit out of a chain, joining its inputs to its outputs.
    FMOD_RESULT remove();
    FMOD_RESULT addInput(DSP* input, void* connection);
    FMOD_RESULT disconnectFrom(DSP* target);
    FMOD_RESULT disconnectAll(bool inputs, bool outputs);
    FMOD_RESULT getNumInputs(int* count);
    FMOD_RESULT getNumOutputs(int* count);
    FMOD_RESULT getInput(int index, DSP** input, void* connection);
    FMOD_RESULT getOutput(int index, DSP** output, void* connection);
    FMOD_RESULT getInfo(char* name, unsigned int* version, int* channels, int* configWidth, int* configHeight);
    FMOD_RESULT setBypass(bool bypass);
    FMOD_RESULT getBypass(bool* bypass);
    FMOD_RESULT setActive(bool active);
    FMOD_RESULT setParameter(int index, float value);
    FMOD_RESULT getParameter(int index, float* value, char* valueString, int valueStringLength);
    FMOD_RESULT getNumParameters(int* count);
    FMOD_RESULT reset();
    FMOD_RESULT setUserData(void* userData);
    FMOD_RESULT getUserData(void** userData);

protected:
    DSP() = default;
    ~DSP() = default;
};
} // namespace FMOD
