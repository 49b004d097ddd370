// The kit callbacks of clip sounds: the download read as a file while it arrives, the movie queue
// reader, the script-fed readers, and the extension table of downloads.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Filters/CustomFilterBuffers.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Files/Bundles/WWW.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingExceptionLog.h"

namespace
{
// The kit reads a download through this cursor.
struct DownloadCursor
{
    // The cursor keeps a plain pointer and takes no reference of its own, so the download has to
    // outlive the open file.
    WWW* download;
    // Byte offset from the start of the download; reads and seeks never put it past the bytes
    // received at that moment.
    unsigned int position;
    // Worked out once in WWWFileOpen and not refreshed as more data arrives; WWWFileSeek uses it
    // as an upper bound.
    unsigned int estimatedSize;
};

// The size the whole download will have: the bytes so far over the progress. While no total is
// known (progress 0) the bytes received so far are all that can be promised.
unsigned int EstimatedDownloadSize(int received, float progress)
{
    const double bytes = double(std::max(received, 0));
    // Written as a negated comparison so that a NaN progress also ends here instead of reaching
    // the division.
    if (!(progress > 0.0f))
        return unsigned(bytes);
    // 1000 bytes at progress 0.25 give 1000 * 4 = 4000.
    const double estimate = bytes * (1.0 / double(progress));
    // Converting a double outside the unsigned range is undefined, so large estimates stop at the
    // top: 2,000,000,000 bytes at progress 0.25 would be 8,000,000,000 and become 0xFFFFFFFF.
    if (!std::isfinite(estimate) || estimate >= 4294967295.0)
        return 0xFFFFFFFFu;
    return unsigned(estimate);
}

// The position handed to scripts is a 32-bit integer; positions past its range stay at its top.
int32_t ScriptPosition(unsigned int position)
{
    // 3,000,000,000 would turn negative in a plain cast; it is handed over as 2147483647.
    return position > unsigned(INT_MAX) ? INT_MAX : int32_t(position);
}
} // namespace

uint32_t AudioTypeFromExtension(const char* extension)
{
    struct Entry
    {
        const char* extension;
        uint32_t type;
    };
    static const Entry kTypes[] = {
        {"ogg", FMOD_SOUND_TYPE_OGGVORBIS}, {"mp2", FMOD_SOUND_TYPE_MPEG}, {"mp3", FMOD_SOUND_TYPE_MPEG},
        {"wav", FMOD_SOUND_TYPE_WAV},       {"it", FMOD_SOUND_TYPE_IT},    {"xm", FMOD_SOUND_TYPE_XM},
        {"s3m", FMOD_SOUND_TYPE_S3M},       {"mod", FMOD_SOUND_TYPE_MOD},
    };
    // The comparison is case-sensitive, so "WAV" finds nothing here; IsSupportedAudioExtension
    // lowers the letters before it asks.
    for (const Entry& entry : kTypes)
        if (std::strcmp(extension, entry.extension) == 0)
            return entry.type;
    return 0;
}

bool IsSupportedAudioExtension(const char* extension)
{
    // Room for seven characters; the zero fill supplies the terminator that the copy loop does not
    // write.
    char lower[8] = {};
    const size_t length = std::strlen(extension);
    // The longest known extension has three characters, so refusing eight or more loses no match
    // and keeps the loop inside the buffer.
    if (length >= sizeof(lower))
        return false;
    for (size_t i = 0; i < length; ++i)
        lower[i] = extension[i] >= 'A' && extension[i] <= 'Z' ? char(extension[i] - 'A' + 'a') : extension[i];
    const uint32_t type = AudioTypeFromExtension(lower);
    // "MP3" is lowered to "mp3" and accepted; "OGG" has a known type but is still refused.
    return type != 0 && type != FMOD_SOUND_TYPE_OGGVORBIS;
}

FMOD_RESULT WWWFileOpen(const char* name, int, unsigned int* fileSize, void** handle, void** userData)
{
    // The name is not a path: the caller passes the WWW pointer itself through the kit's file name
    // argument.
    WWW* download = reinterpret_cast<WWW*>(const_cast<char*>(name));
    if (download == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    download->LockPartialData();
    const int received = download->GetPartialSize();
    // Without a first byte there is nothing to estimate a size from. No cursor has been allocated
    // yet, so this exit leaves nothing to close.
    if (received <= 0)
    {
        download->UnlockPartialData();
        return FMOD_ERR_NOTREADY;
    }
    // The handle is the download and the user data is this cursor. Read and seek work through the
    // cursor and test the handle only for null; WWWFileClose frees the cursor.
    auto* cursor = ORLEN_NEW(DownloadCursor, kMemAudio){download, 0, EstimatedDownloadSize(received, download->GetProgress())};
    *fileSize = cursor->estimatedSize;
    *userData = cursor;
    *handle = download;
    download->UnlockPartialData();
    return FMOD_OK;
}

FMOD_RESULT WWWFileClose(void* handle, void* userData)
{
    if (handle == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Only the cursor is freed; the download is left as it is.
    if (userData != nullptr)
        ORLEN_DELETE(static_cast<DownloadCursor*>(userData), kMemAudio);
    return FMOD_OK;
}

FMOD_RESULT WWWFileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData)
{
    if (handle == nullptr || userData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    auto* cursor = static_cast<DownloadCursor*>(userData);
    WWW* download = cursor->download;
    download->LockPartialData();
    const unsigned int received = unsigned(std::max(download->GetPartialSize(), 0));
    // Guards the unsigned subtraction below: 300 received with the cursor at 500 would wrap to a
    // huge count.
    if (received < cursor->position)
    {
        download->UnlockPartialData();
        return FMOD_ERR_NOTREADY;
    }
    // With 1500 bytes received, the cursor at 1000 and 4096 asked for, 500 are copied, the cursor
    // moves to 1500 and the result is end of file, with bytesRead telling the kit that 500 are
    // valid.
    const unsigned int count = std::min(received - cursor->position, sizeBytes);
    if (count > 0)
        std::memcpy(buffer, download->GetPartialData() + cursor->position, count);
    cursor->position += count;
    *bytesRead = count;
    download->UnlockPartialData();
    return count < sizeBytes ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT WWWFileSeek(void* handle, unsigned int position, void* userData)
{
    if (handle == nullptr || userData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    auto* cursor = static_cast<DownloadCursor*>(userData);
    WWW* download = cursor->download;
    download->LockPartialData();
    const unsigned int received = unsigned(std::max(download->GetPartialSize(), 0));
    // The end of the received data is still a valid target: with 1500 received, 1500 is accepted
    // and 1501 refused. A refused seek leaves the cursor where it was.
    const bool beyond = position > received || position > cursor->estimatedSize;
    if (!beyond)
        cursor->position = position;
    download->UnlockPartialData();
    return beyond ? FMOD_ERR_FILE_COULDNOTSEEK : FMOD_OK;
}

// Both script callbacks call this while holding the clip read lock, and must keep holding it for
// as long as they use the returned clip.
AudioClip* AudioClip::ClipOfSound(FMOD::Sound* sound)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != FMOD_OK || userData == nullptr)
        return nullptr;
    const auto* record = static_cast<const SoundUserDataGeneric*>(userData);
    // The user data is untyped, so the tag has to be checked before the instance pointer is cast.
    if (record->tag != kSoundUserDataTagSoundInstance || record->instance == nullptr)
        return nullptr;
    SampleClip* clip = static_cast<const SoundHandle::Instance*>(record->instance)->GetClip();
    // A sound may belong to a plain SampleClip, for which the downcast would be invalid. The test
    // is for the exact class.
    return clip != nullptr && clip->GetClassIDVirtual() == AudioClip::kClassID ? static_cast<AudioClip*>(clip) : nullptr;
}

FMOD_RESULT AudioClip::pcmread(FMOD::Sound* sound, void* data, unsigned int length)
{
    void* userData = nullptr;
    if (sound == nullptr || sound->getUserData(&userData) != FMOD_OK || userData == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    // Here the sound's user data is the clip itself, not the tagged record that ClipOfSound
    // expects, so a sound using this callback must be set up with the clip pointer.
    auto* clip = static_cast<AudioClip*>(userData);
    if (!clip->LegacyCheck("static FMOD_RESULT AudioClip::pcmread(FMOD_SOUND *, void *, unsigned int)"))
        return FMOD_ERR_NOTREADY;
    // All or nothing: if fewer than length bytes are queued, the kit is told to come back later.
    return clip->GetQueuedAudioData(&data, length) ? FMOD_OK : FMOD_ERR_NOTREADY;
}

FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int length)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return FMOD_OK;
    CustomFilterBuffers& buffers = manager->GetCustomFilterBuffers();
    // Held from the clip's lookup to the script's end: a clip destroyed meanwhile waits for it.
    MutexGuard guard(buffers.GetClipReadLock());
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return FMOD_ERR_FILE_EOF;
    if (!clip->LegacyCheck("static FMOD_RESULT AudioClip::ScriptPCMReadCallback(FMOD_SOUND *, void *, unsigned int)"))
        return FMOD_ERR_FILE_EOF;
    // This runs on a kit thread, which has to be attached before the scripting calls that follow.
    buffers.AttachMixerThread();
    // The length is in bytes: 4098 bytes make 1024 whole floats, with 2 bytes left over.
    const int count = int(length / sizeof(float));
    ScriptingArrayPtr array = buffers.GetClipReadArray(count);
    if (array == nullptr || !IsScriptingRuntimeRunning())
        return FMOD_OK;
    // The legacy record is dereferenced without a null test of its own, so LegacyCheck has to come
    // first.
    ScriptingInvocation invocation(clip->m_LegacyData->pcmReader);
    invocation.target = GetOrCreateScriptingWrapper(clip);
    invocation.logContextInstanceID = clip->GetInstanceID();
    invocation.arguments.AddArray(array);
    ScriptingExceptionPtr exception = nullptr;
    // Without a reader method the call is skipped, but the array is still copied out below.
    if (!invocation.method.IsNull())
        invocation.Invoke(&exception);
    if (exception == nullptr)
    {
        // Only whole floats come from the array; a trailing part of a float is silence.
        const int copied = std::min(count, GetScriptingArrayLength(array));
        // The script may see a shorter array than asked for, hence the minimum above. For 4098
        // bytes and 1024 floats, 4096 bytes are copied and the last 2 zeroed. After an exception
        // neither step runs.
        std::memcpy(data, GetScriptingArrayElementPtr(array, 0, sizeof(float)), size_t(copied) * sizeof(float));
        std::memset(static_cast<uint8_t*>(data) + size_t(copied) * sizeof(float), 0, length - size_t(copied) * sizeof(float));
    }
    return FMOD_OK;
}

FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD::Sound* sound, int, unsigned int position, FMOD_TIMEUNIT)
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return FMOD_OK;
    // The same lock as in ScriptPCMReadCallback, so another thread cannot run a clip's reader
    // while its position is being set.
    MutexGuard guard(manager->GetCustomFilterBuffers().GetClipReadLock());
    AudioClip* clip = ClipOfSound(sound);
    if (clip == nullptr)
        return FMOD_ERR_FILE_COULDNOTSEEK;
    if (!clip->LegacyCheck("static FMOD_RESULT AudioClip::ScriptPCMSetPositionCallback(FMOD_SOUND *, int, unsigned int, "
                           "FMOD_TIMEUNIT)"))
        return FMOD_ERR_FILE_COULDNOTSEEK;
    if (!IsScriptingRuntimeRunning())
        return FMOD_OK;
    manager->GetCustomFilterBuffers().AttachMixerThread();
    ScriptingInvocation invocation(clip->m_LegacyData->pcmSetPosition);
    invocation.target = GetOrCreateScriptingWrapper(clip);
    invocation.logContextInstanceID = clip->GetInstanceID();
    invocation.arguments.AddInt(ScriptPosition(position));
    // An exception is caught here but does not alter the result; the kit is told the seek
    // succeeded.
    ScriptingExceptionPtr exception = nullptr;
    if (!invocation.method.IsNull())
        invocation.Invoke(&exception);
    return FMOD_OK;
}
