/*
 * Creates and releases the sound behind an audio clip, whose data comes from a resource, a
 * download, a movie or a script. The last three keep their state in the legacy data block; a clip
 * without a source or script feed there is a resource clip. InitStream records the source and
 * calls ReloadSound, which drops the old handle and has CreateSound choose the path from that
 * record, so the fields must be set first. The byte queues in the legacy blocks share one mutex
 * across all clips.
 */
#include "Runtime/Audio/Clips/AudioClip.h"
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include "Runtime/Audio/AudioKitCalls.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Filters/CustomFilterBuffers.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"

namespace
{
constexpr int kCreateScriptSoundLine = 846;
constexpr size_t kQueueReserve = 0x10000;

// Kit modes of a script-fed clip: a user-opened stream, or a user-opened sample.
constexpr FMOD_MODE kScriptStreamMode = FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;
constexpr FMOD_MODE kScriptSampleMode = FMOD_OPENUSER | FMOD_CREATESAMPLE | FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL;

// InitStream uses this to refuse streaming for the tracker formats, which must be fully downloaded
// before playing.
bool IsTrackerType(uint32_t type)
{
    return type == FMOD_SOUND_TYPE_IT || type == FMOD_SOUND_TYPE_MOD || type == FMOD_SOUND_TYPE_S3M || type == FMOD_SOUND_TYPE_XM;
}

// The text after the URL's last '.', lower-cased; empty when a '/' follows that dot.
std::string ExtensionOfUrl(const char* url)
{
    // "clips.v2/Theme.WAV" gives "wav", while "clips.v2/theme" gives an empty string because its
    // last dot belongs to a folder.
    const char* dot = std::strrchr(url, '.');
    if (dot == nullptr || std::strchr(dot, '/') != nullptr)
        return std::string();
    std::string extension(dot + 1);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return extension;
}
} // namespace

// Every legacy queue is guarded by this one mutex.
std::mutex& AudioQueueMutex()
{
    // A function-local static is built on first use, and the language makes that first use
    // thread-safe.
    static std::mutex mutex;
    return mutex;
}

// Frees only the legacy block. The sound and the download reference are given up earlier, in
// CleanupBeforeDestroy.
AudioClip::~AudioClip()
{
    if (m_LegacyData != nullptr)
        ORLEN_DELETE(m_LegacyData, kMemAudio);
}

void AudioClip::CleanupBeforeDestroy()
{
    // The mixer thread reads a script-fed clip through its sounds under the clip-read lock: once
    // this returns, none of them leads here.
    if (AudioManager* manager = GetAudioManagerPtr())
    {
        if (SoundManager* sounds = manager->GetSoundManager())
        {
            MutexGuard guard(manager->GetCustomFilterBuffers().GetClipReadLock());
            sounds->ForgetClip(*this);
        }
    }
    m_Sound.Release();
    if (m_LegacyData != nullptr && m_LegacyData->download != nullptr)
    {
        // The download's pointer back to this clip is cleared while the clip still holds its
        // reference; after Release the download may be gone.
        m_LegacyData->download->SetAudioClip(nullptr);
        m_LegacyData->download->Release();
        m_LegacyData->download = nullptr;
    }
    Super::CleanupBeforeDestroy();
}

void AudioClip::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    // With kAwakeKeepSound set the present sound survives the awake; otherwise it is rebuilt from
    // the current fields.
    if ((awakeMode & kAwakeKeepSound) == 0)
        ReloadSound();
}

AudioClipLegacyData& AudioClip::GetOrCreateLegacyData()
{
    if (m_LegacyData == nullptr)
        m_LegacyData = ORLEN_NEW(AudioClipLegacyData, kMemAudio)();
    return *m_LegacyData;
}

// Returns false when audio is disabled or no valid sound came out, which includes a download that
// is still arriving. The old sound is released first, so a failed reload does not bring it back.
bool AudioClip::ReloadSound()
{
    if (IsAudioDisabled())
        return false;
    m_Sound.Release();
    m_Sound = CreateSound();
    if (!m_Sound.IsValid())
        return false;
    if (m_LegacyData != nullptr)
        m_LegacyData->stateWord = 0;
    return true;
}

SoundHandle AudioClip::CreateSound()
{
    if (IsAudioDisabled())
        return SoundHandle();
    AudioClipLegacyData* legacy = m_LegacyData;
    // A legacy block alone does not make a clip legacy here: GetOrCreateLegacyData may have made
    // an empty one, and such a clip still loads from its resource.
    if (legacy == nullptr || (!legacy->hasSource && !legacy->scriptFed))
    {
        CreateSoundFromResource();
        return m_Sound;
    }
    AudioManager* manager = GetAudioManagerPtr();
    SoundManager* sounds = GetSoundManager();
    if (manager == nullptr || sounds == nullptr)
        return m_Sound;

    if (legacy->hasSource && legacy->download != nullptr)
    {
        // A streamed download gets its sound at once. Otherwise the empty handle makes ReloadSound
        // report false, and the sound has to be requested again once progress reaches 1.
        if (!legacy->streamDownload && legacy->download->GetProgress() != 1.0f)
            return SoundHandle(); // waits for the whole file
        FMOD_CREATESOUNDEXINFO callbacks;
        // Zeroed so that the fields not set here reach the manager as null or 0; only the four
        // file callbacks are supplied.
        std::memset(&callbacks, 0, sizeof(callbacks));
        callbacks.useropen = &WWWFileOpen;
        callbacks.userclose = &WWWFileClose;
        callbacks.userread = &WWWFileRead;
        callbacks.userseek = &WWWFileSeek;
        FMOD::Sound* sound = manager->CreateSoundFromDownload(legacy->download, int(legacy->audioType), int(legacy->sampleFormat),
                                                             m_Frequency, m_Channels, legacy->streamDownload,
                                                             legacy->compressedDownload, callbacks);
        return sounds->GetHandleFromFMODSound(sound, 0, this, GetInstanceID());
    }
    // With no download, a source can only be a movie, whose samples the kit pulls through pcmread.
    if (legacy->hasSource)
    {
        if (legacy->movie == nullptr)
            return m_Sound;
        return sounds->GetHandleFromFMODSound(manager->CreateMovieStream(this, &AudioClip::pcmread), 0, this, GetInstanceID());
    }

    // Script-fed: the managed clip's two callbacks hand the kit's requests to the script's delegates.
    if (IsScriptingRuntimeRunning())
    {
        // Each method is looked up once and kept in the legacy block, so later reloads skip the
        // search. Without a running scripting runtime both stay as they are.
        if (legacy->pcmReader.IsNull())
            legacy->pcmReader = ScriptingInvocation("OrlenEngine.dll", "OrlenEngine", "AudioClip", "InvokePCMReaderCallback").method;
        if (legacy->pcmSetPosition.IsNull())
            legacy->pcmSetPosition =
                ScriptingInvocation("OrlenEngine.dll", "OrlenEngine", "AudioClip", "InvokePCMSetPositionCallback").method;
    }
    // The length in bytes is computed wide; a clip the kit cannot address is refused.
    const uint64_t lengthBytes = uint64_t(uint32_t(std::max(m_Channels, 0))) * legacy->sampleFrames * 4u;
    // At 4 bytes a sample, 2 channels of 48000 frames need 384000 bytes. With 2 channels 536870911
    // frames still fit (4294967288 bytes), while one more gives 4294967296 and is refused. A
    // negative channel count counts as 0.
    if (lengthBytes > 0xFFFFFFFFull)
    {
        ErrorStringObject(Format("The AudioClip '%s' is too long for the audio system (%llu bytes).", GetName(),
                                 static_cast<unsigned long long>(lengthBytes)),
                          GetInstanceID());
        return SoundHandle();
    }
    FMOD_CREATESOUNDEXINFO exinfo;
    std::memset(&exinfo, 0, sizeof(exinfo));
    exinfo.cbsize = sizeof(exinfo);
    // The check above makes this narrowing lossless.
    exinfo.length = uint32_t(lengthBytes);
    exinfo.numchannels = m_Channels;
    exinfo.defaultfrequency = m_Frequency;
    exinfo.format = int(legacy->sampleFormat);
    exinfo.suggestedsoundtype = int(legacy->audioType);
    exinfo.pcmreadcallback = &AudioClip::ScriptPCMReadCallback;
    exinfo.pcmsetposcallback = &AudioClip::ScriptPCMSetPositionCallback;
    const FMOD_MODE mode = legacy->scriptFedStreams ? kScriptStreamMode : kScriptSampleMode;
    CheckKitCall(sounds->createSound(GetName(), mode, &exinfo, m_Sound, 0, this, GetInstanceID()), kAudioClipFile,
                 kCreateScriptSoundLine, "GetSoundManager()->createSound(GetName(), mode, &exinfo, m_Sound, 0, this)");
    return m_Sound;
}

// Attaches a download, a movie or neither, and returns false only when a download's type is
// unknown or refused. Those checks precede the Retain, so a refused clip holds no reference to the
// download.
bool AudioClip::InitStream(WWW* download, void* movie, bool stream, bool compressed, uint32_t audioType)
{
    AudioClipLegacyData& legacy = GetOrCreateLegacyData();
    if (download != nullptr)
    {
        const std::string extension = ExtensionOfUrl(download->GetUrl());
        // A type given by the caller wins; the extension is consulted only for 0.
        legacy.audioType = audioType != 0 ? audioType : AudioTypeFromExtension(extension.c_str());
        if (legacy.audioType == 0)
        {
            ErrorStringObject(Format("Unable to determine the audio type from the URL (%s) . Please specify the type.",
                                     download->GetUrl()),
                              GetInstanceID());
            return false;
        }
        if (stream && IsTrackerType(legacy.audioType))
        {
            ErrorStringObject("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded "
                              "before they can play.",
                              GetInstanceID());
            return false;
        }
        if (legacy.audioType == FMOD_SOUND_TYPE_OGGVORBIS)
        {
            ErrorStringObject(Format("Streaming of '%s' on this platform is not supported", extension.c_str()), GetInstanceID());
            return false;
        }
        legacy.download = download;
        download->SetAudioClip(this);
        // Balanced by the Release in CleanupBeforeDestroy; the download stays alive while the
        // clip's sound may read from it.
        download->Retain();
        legacy.hasSource = true;
        legacy.streamDownload = stream;
        legacy.compressedDownload = compressed;
        {
            std::lock_guard<std::mutex> guard(AudioQueueMutex());
            // Sets aside 65536 bytes up front, so the queue does not reallocate until it grows
            // past that.
            legacy.queue.reserve(kQueueReserve);
        }
        // The result is ignored on purpose: false is normal for a download that must first
        // complete, and InitStream still succeeds.
        ReloadSound();
    }
    // Assigned even when null, so a call that passes only a download clears an earlier movie.
    legacy.movie = movie;
    if (movie != nullptr)
    {
        legacy.hasSource = true;
        ReloadSound();
    }
    return true;
}

void* AudioClip::GetMovie() const
{
    if (IsAudioDisabled() || m_LegacyData == nullptr)
        return nullptr;
    return m_LegacyData->movie;
}

// Guards calls that need the legacy block: without one it logs the caller's signature against this
// clip and returns false.
bool AudioClip::LegacyCheck(const char* function) const
{
    if (m_LegacyData != nullptr)
        return true;
    ErrorStringObject(Format("Trying to call %s on non-legacy AudioClip!", function), GetInstanceID());
    return false;
}

// Hands out exactly length bytes or none. From 100 queued bytes a request for 64 copies the oldest
// 64 and leaves 36; a second request for 64 returns false with the destination and queue
// untouched.
bool AudioClip::GetQueuedAudioData(void** destination, unsigned int length)
{
    if (IsAudioDisabled())
        return false;
    if (!LegacyCheck("bool AudioClip::GetQueuedAudioData(void **, unsigned int)"))
        return false;
    // Held from the size test to the erase, so the bytes counted are the bytes copied and removed.
    std::lock_guard<std::mutex> guard(AudioQueueMutex());
    std::vector<uint8_t>& queue = m_LegacyData->queue;
    if (queue.size() < length)
        return false;
    std::memcpy(*destination, queue.data(), length);
    queue.erase(queue.begin(), queue.begin() + length);
    return true;
}

// Unlike AudioBehaviour, the clip class also passes its own InitializeClass and CleanupClass.
void RegisterClassCallbacks_AudioClip()
{
    RegisterClassCallbacks(AudioClip::kClassID, &RegisterObjectClass<AudioClip>, &AudioClip::InitializeClass, nullptr,
                           &AudioClip::CleanupClass);
}
