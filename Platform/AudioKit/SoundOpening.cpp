// Making sounds: reading their bytes through the file callbacks, decoding them now or on the
// loader thread (non-blocking sounds), and user sounds whose PCM reader supplies the data.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/KitObjects.h"

namespace audiokit
{
namespace
{
// The Plain functions are the default file access, stdio behind the kit's callback signatures,
// with the FILE pointer as the handle. The size is found by seeking to the end and back; if it
// cannot be told, 0 is reported.
FMOD_RESULT PlainOpen(const char* name, int, unsigned int* fileSize, void** handle, void**)
{
    FILE* file = std::fopen(name, "rb");
    if (file == nullptr)
        return FMOD_ERR_FILE_NOTFOUND;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    *fileSize = size < 0 ? 0u : unsigned(size);
    *handle = file;
    return FMOD_OK;
}

FMOD_RESULT PlainClose(void* handle, void*)
{
    return std::fclose(static_cast<FILE*>(handle)) == 0 ? FMOD_OK : FMOD_ERR_FILE_BAD;
}

FMOD_RESULT PlainRead(void* handle, void* buffer, unsigned int size, unsigned int* read, void*)
{
    *read = unsigned(std::fread(buffer, 1, size, static_cast<FILE*>(handle)));
    // A short read reports the end of the file even when some bytes came; ReadSoundFile turns that
    // case into success.
    return *read < size ? FMOD_ERR_FILE_EOF : FMOD_OK;
}

FMOD_RESULT PlainSeek(void* handle, unsigned int position, void*)
{
    return std::fseek(static_cast<FILE*>(handle), long(position), SEEK_SET) == 0 ? FMOD_OK : FMOD_ERR_FILE_COULDNOTSEEK;
}

// Takes the sound's own callbacks if all four are given, else the system's unless exinfo opts out,
// else stdio. An incomplete set in exinfo is passed over as a whole, so callbacks of different
// origins do not mix.
FileAccess AccessFor(const SystemImpl& system, const FMOD_CREATESOUNDEXINFO* exinfo)
{
    if (exinfo != nullptr && exinfo->useropen != nullptr && exinfo->userclose != nullptr && exinfo->userread != nullptr &&
        exinfo->userseek != nullptr)
        return FileAccess{exinfo->useropen, exinfo->userclose, exinfo->userread, exinfo->userseek};
    if (system.fileOpen != nullptr && (exinfo == nullptr || exinfo->ignoresetfilesystem == 0))
        return FileAccess{system.fileOpen, system.fileClose, system.fileRead, system.fileSeek};
    return FileAccess{PlainOpen, PlainClose, PlainRead, PlainSeek};
}

// Fills the sound from decoded data; a sample bank's sub-sounds become sounds of their own.
FMOD_RESULT Adopt(SystemImpl& system, SoundImpl& sound, DecodedSound& decoded)
{
    // Both callers hold the system's mutex, which keeps other calls from seeing a half-filled
    // sound. The samples are moved, so decoded is spent afterwards.
    sound.data = std::move(decoded.data);
    sound.loopStart = 0;
    // The loop end is inclusive: 48000 frames loop from 0 to 47999. An empty sound gets 0, as the
    // unsigned count would wrap below it.
    sound.loopEnd = sound.data.frames > 0 ? sound.data.frames - 1 : 0;
    for (SoundData& data : decoded.subSounds)
    {
        SoundImpl* sub = New<SoundImpl>();
        if (sub == nullptr)
            return FMOD_ERR_MEMORY;
        sub->system = &system;
        // This link is what makes Sound::release refuse a sub-sound.
        sub->parent = &sound;
        // The sub-sound's data is already decoded, so it does not inherit the non-blocking bit.
        sub->mode = sound.mode & ~FMOD_NONBLOCKING;
        sub->data = std::move(data);
        sub->loopEnd = sub->data.frames > 0 ? sub->data.frames - 1 : 0;
        sound.subSounds.push_back(sub);
    }
    return FMOD_OK;
}

FMOD_RESULT Decode(const KitVector<uint8_t>& bytes, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* exinfo,
                   DecodedSound& decoded)
{
    // Without creation info the type is unknown, and DecodeSound goes by the bytes.
    const int suggested = exinfo != nullptr ? exinfo->suggestedsoundtype : FMOD_SOUND_TYPE_UNKNOWN;
    return DecodeSound(bytes.data(), bytes.size(), suggested, exinfo, mode, decoded);
}

// A user sound: its format from the creation info; a sample reads all of its data now.
FMOD_RESULT OpenUser(SoundImpl& sound, const FMOD_CREATESOUNDEXINFO* exinfo)
{
    if (exinfo == nullptr || exinfo->numchannels <= 0 || exinfo->numchannels > kMaxMixChannels ||
        exinfo->defaultfrequency <= 0)
        return FMOD_ERR_INVALID_PARAM;
    const int sampleBytes = BytesPerSample(exinfo->format);
    if (sampleBytes == 0)
        return FMOD_ERR_FORMAT;
    SoundData& data = sound.data;
    data.channels = exinfo->numchannels;
    data.rate = exinfo->defaultfrequency;
    data.format = exinfo->format;
    data.bits = sampleBytes * 8;
    data.type = FMOD_SOUND_TYPE_USER;
    const size_t frameBytes = size_t(sampleBytes) * size_t(data.channels);
    // The length is in bytes: 176400 bytes of 16-bit stereo, 4 bytes a frame, are 44100 frames.
    data.frames = exinfo->length / frameBytes;
    sound.loopEnd = data.frames > 0 ? data.frames - 1 : 0;
    sound.pcmRead = exinfo->pcmreadcallback;
    sound.pcmSetPosition = exinfo->pcmsetposcallback;
    // The number of frames asked of the reader at a time. The default is 0.4 seconds of sound:
    // 44100 * 2 / 5 = 17640.
    sound.decodeFrames = exinfo->decodebuffersize != 0 ? exinfo->decodebuffersize : unsigned(data.rate * 2 / 5);
    // The stream flag outweighs a sample flag, and with neither the sound is a stream as well.
    const bool sample = (sound.mode & (FMOD_CREATESAMPLE | FMOD_CREATECOMPRESSEDSAMPLE)) != 0 &&
                        (sound.mode & FMOD_CREATESTREAM) == 0;
    if (!sample)
    {
        sound.userStream = true;
        return FMOD_OK;
    }
    // Starts as silence, which is what stays when there is no reader, or after the point where the
    // reader fails; neither counts as an error.
    data.samples.assign(size_t(data.frames) * size_t(data.channels), 0.0f);
    if (sound.pcmRead == nullptr)
        return FMOD_OK;
    KitVector<uint8_t> piece;
    for (uint64_t frame = 0; frame < data.frames;)
    {
        // The last piece is cut to what is left: 44100 frames come as 17640, 17640 and 8820.
        const uint64_t count = std::min<uint64_t>(sound.decodeFrames, data.frames - frame);
        piece.assign(size_t(count) * frameBytes, 0);
        // Runs inside createSound with the system's mutex held; the mutex is recursive, so the
        // reader may call the kit from this thread.
        if (sound.pcmRead(&sound, piece.data(), unsigned(piece.size())) != FMOD_OK)
            break;
        ConvertPCM(piece.data(), data.format, size_t(count) * size_t(data.channels),
                   data.samples.data() + size_t(frame) * size_t(data.channels));
        frame += count;
    }
    return FMOD_OK;
}
} // namespace

// Reads length bytes from offset, or the rest of the file when length is 0 or reaches past the
// end: offset 44 in 1000 bytes with length 0 reads 956. Once the file is open, every path goes
// through the close.
FMOD_RESULT ReadSoundFile(const FileAccess& access, const char* name, unsigned int offset, unsigned int length,
                          KitVector<uint8_t>& bytes)
{
    unsigned int fileSize = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    FMOD_RESULT result = access.open(name, 0, &fileSize, &handle, &userData);
    if (result != FMOD_OK)
        return result;
    // Tested before the subtraction below, which is unsigned and would wrap.
    if (offset > fileSize)
        result = FMOD_ERR_FILE_EOF;
    else
    {
        const unsigned int available = fileSize - offset;
        const unsigned int count = length == 0 || length > available ? available : length;
        if (offset != 0)
            result = access.seek(handle, offset, userData);
        if (result == FMOD_OK)
        {
            bytes.resize(count);
            unsigned int read = 0;
            result = count == 0 ? FMOD_OK : access.read(handle, bytes.data(), count, &read, userData);
            // Cut to what arrived, so that the decoder does not take unread zeros for data.
            bytes.resize(read);
            // Reaching the end is how a read of a whole file ends.
            if (result == FMOD_ERR_FILE_EOF && read > 0)
                result = FMOD_OK;
        }
    }
    access.close(handle, userData);
    return result;
}

// The first non-blocking load starts the loader thread, and later ones share it. The new thread
// cannot miss this sound, since it needs loaderMutex, held here until the sound is queued.
void SystemImpl::QueueLoad(SoundImpl* sound)
{
    std::lock_guard<std::mutex> guard(loaderMutex);
    if (!loader.joinable())
        loader = std::thread([this] { RunLoader(); });
    loadQueue.push_back(sound);
    loaderWake.notify_all();
}

// Reading and decoding run without the system's mutex, so the mixer and the main thread go on;
// the result is handed over under it.
void SystemImpl::RunLoader()
{
    std::unique_lock<std::mutex> lock(loaderMutex);
    for (;;)
    {
        loaderWake.wait(lock, [this] { return loaderQuit || !loadQueue.empty(); });
        // The wait ends with an empty queue only when loaderQuit is set, so loads already queued
        // are finished before the thread ends.
        if (loadQueue.empty())
            return;
        SoundImpl* sound = loadQueue.front();
        loadQueue.pop_front();
        // Set under the same lock that took the sound off the queue, so WaitUntilLoaded finds it
        // in one place or the other throughout the load.
        loading = sound;
        // createSound takes the system's mutex first and loaderMutex second. This thread lets go
        // of loaderMutex before it takes the other, so the two cannot block each other.
        lock.unlock();

        PendingOpen* pending = sound->pending;
        const FMOD_CREATESOUNDEXINFO* exinfo = pending->hasExinfo ? &pending->exinfo : nullptr;
        FMOD_RESULT result = FMOD_OK;
        if (!pending->fromMemory)
            result = ReadSoundFile(pending->access, pending->name.c_str(), exinfo != nullptr ? exinfo->fileoffset : 0,
                                   exinfo != nullptr ? exinfo->length : 0, pending->bytes);
        DecodedSound decoded;
        if (result == FMOD_OK)
            result = Decode(pending->bytes, sound->mode, exinfo, decoded);
        {
            std::lock_guard<std::recursive_mutex> guard(mutex);
            if (result == FMOD_OK)
                result = Adopt(*this, *sound, decoded);
            sound->pending = nullptr;
            sound->openResult.store(result);
            // Stored last: whoever sees the sound ready also finds its data adopted and its result
            // set.
            sound->openState.store(result == FMOD_OK ? FMOD_OPENSTATE_READY : FMOD_OPENSTATE_ERROR);
        }
        Delete(pending);
        // Called with both mutexes free but while loading still names the sound, so a release on
        // another thread waits until the callback has returned.
        if (sound->nonBlockCallback != nullptr)
            sound->nonBlockCallback(sound, result);

        lock.lock();
        loading = nullptr;
        loaderDone.notify_all();
    }
}

// Returns at once for a sound that was not queued; otherwise it lasts until the load and its
// callback are over.
void SystemImpl::WaitUntilLoaded(SoundImpl* sound)
{
    std::unique_lock<std::mutex> lock(loaderMutex);
    loaderDone.wait(lock, [this, sound] {
        return loading != sound && std::find(loadQueue.begin(), loadQueue.end(), sound) == loadQueue.end();
    });
}
} // namespace audiokit

using namespace audiokit;

FMOD_RESULT FMOD::System::createSound(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                      Sound** sound)
{
    SystemImpl& self = *static_cast<SystemImpl*>(this);
    // Held until the return, past QueueLoad as well. The loader may start at once but cannot hand
    // over its result before that, so *sound is written before the callback can run.
    std::lock_guard<std::recursive_mutex> guard(self.mutex);
    if (sound == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *sound = nullptr;
    if (exinfo != nullptr && exinfo->cbsize != int(sizeof(FMOD_CREATESOUNDEXINFO)))
        return FMOD_ERR_INVALID_PARAM;
    const bool user = (mode & FMOD_OPENUSER) != 0;
    const bool memory = (mode & FMOD_OPENMEMORY) != 0;
    if (!user && nameOrData == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    // Bytes in memory carry no size of their own; here length gives it, while for a file it limits
    // the read.
    if (memory && (exinfo == nullptr || exinfo->length == 0))
        return FMOD_ERR_INVALID_PARAM;

    SoundImpl* created = New<SoundImpl>();
    if (created == nullptr)
        return FMOD_ERR_MEMORY;
    created->system = &self;
    created->mode = mode;
    if (exinfo != nullptr)
    {
        created->userData = exinfo->userdata;
        created->nonBlockCallback = exinfo->nonblockcallback;
    }
    FMOD_RESULT result = FMOD_OK;
    if (user)
        result = OpenUser(*created, exinfo);
    else if ((mode & FMOD_NONBLOCKING) != 0)
    {
        PendingOpen* pending = New<PendingOpen>();
        if (pending == nullptr)
            result = FMOD_ERR_MEMORY;
        else
        {
            pending->fromMemory = memory;
            // Copied because the load outlasts this call, and the caller may free or reuse its
            // memory after it.
            if (memory)
                pending->bytes.assign(reinterpret_cast<const uint8_t*>(nameOrData),
                                      reinterpret_cast<const uint8_t*>(nameOrData) + exinfo->length);
            else
                pending->name = nameOrData;
            pending->hasExinfo = exinfo != nullptr;
            if (exinfo != nullptr)
                pending->exinfo = *exinfo;
            // Chosen now, so a later change of the system's callbacks does not affect a load
            // already queued.
            pending->access = AccessFor(self, exinfo);
            created->pending = pending;
            created->openState.store(FMOD_OPENSTATE_LOADING);
        }
    }
    else
    {
        KitVector<uint8_t> bytes;
        if (memory)
            bytes.assign(reinterpret_cast<const uint8_t*>(nameOrData),
                         reinterpret_cast<const uint8_t*>(nameOrData) + exinfo->length);
        else
            result = ReadSoundFile(AccessFor(self, exinfo), nameOrData, exinfo != nullptr ? exinfo->fileoffset : 0,
                                   exinfo != nullptr ? exinfo->length : 0, bytes);
        DecodedSound decoded;
        if (result == FMOD_OK)
            result = Decode(bytes, mode, exinfo, decoded);
        if (result == FMOD_OK)
            result = Adopt(self, *created, decoded);
    }
    // Serves all three ways of opening. The sound is not yet listed or queued and *sound is still
    // null, so nothing else refers to it when it is freed.
    if (result != FMOD_OK)
    {
        self.FreeSound(created);
        return result;
    }
    self.sounds.push_back(created);
    if (created->pending != nullptr)
        self.QueueLoad(created);
    *sound = created;
    return FMOD_OK;
}

// The added flag decides for user sounds, which it keeps from being read whole; other sounds are
// decoded in full, as by createSound.
FMOD_RESULT FMOD::System::createStream(const char* nameOrData, FMOD_MODE mode, FMOD_CREATESOUNDEXINFO* exinfo,
                                       Sound** sound)
{
    return createSound(nameOrData, mode | FMOD_CREATESTREAM, exinfo, sound);
}
