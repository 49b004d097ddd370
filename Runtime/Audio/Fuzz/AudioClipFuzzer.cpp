// Any bytes as an audio clip: as the sound file a clip's resource names, opened by the audio kit's
// decoders in each load type (decompressed, compressed in memory, streamed; tracker or not) and
// played for a few mix blocks; and as a clip's stored form in each read kind, then woken. Decoders
// read only the bytes they were given; nothing crashes, reads past a buffer or leaks.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/FileSystem/FileFunctions.h"
#include "Runtime/Files/FileSystem/FileSystem.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Testing/ObjectModel/StoredFormTestSupport.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
constexpr const char* kFuzzClipPath = "mem:/AudioClipFuzzer/clip.bytes";

int SwallowAudioFuzzConsole(int, const char*, va_list) { return 0; }

AudioManager* StartAudio()
{
    RegisterAudioClasses();
    EnsurePersistenceTestEnvironment();
    SetConsoleHook(&SwallowAudioFuzzConsole);
    GetFileSystem().MountMemoryFileSystem();
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
    auto* manager = ObjectCast<AudioManager>(CreateObjectOfClass(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInSlot(kAudioManagerSlot, manager);
    manager->AwakeAfterLoad(0);
    return manager;
}

// A clip with every stored field set, whose resource is the fuzzed file.
AudioClip* SampleStoredClip()
{
    static AudioClip* s_Clip = [] {
        auto* clip = ObjectCast<AudioClip>(CreateObjectOfClass(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName("Sample");
        clip->m_Frequency = 48000;
        clip->m_Channels = 2;
        clip->m_BitsPerSample = 16;
        clip->m_Length = 0.5f;
        clip->m_LoadType = kAudioClipCompressedInMemory;
        clip->m_PreloadAudioData = true;
        clip->m_Resource.m_Source = kFuzzClipPath;
        clip->m_Resource.m_Offset = 4;
        clip->m_Resource.m_Size = 96;
        return clip;
    }();
    return s_Clip;
}

// Plays what the clip made for two mix blocks, so that streams decode too.
void PlayBriefly(AudioManager& manager, AudioClip& clip)
{
    SoundChannel channel = clip.CreateChannel(false, 0);
    if (FMOD::System* kit = manager.GetFMODSystem())
    {
        kit->mixFrames(1024);
        kit->mixFrames(1024);
    }
    if (channel.IsValid())
        channel->Stop();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static AudioManager* s_Manager = StartAudio();
    if (size == 0 || s_Manager->GetFMODSystem() == nullptr)
        return 0;
    // The first byte chooses the way in and the clip's settings; the rest is the input.
    const uint8_t way = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    AudioClip* clip = ObjectCast<AudioClip>(CreateObjectOfClass(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if ((way & 1) == 0)
    {
        WriteBytesToFile(bytes.data(), int(bytes.size()), kFuzzClipPath);
        clip->m_Resource.m_Source = kFuzzClipPath;
        clip->m_Resource.m_Size = bytes.size();
        clip->m_LoadType = (way >> 1) & 3; // 3 is no load type: nothing is made
        clip->m_IsTrackerFormat = (way & 8) != 0;
        clip->m_CompressionFormat = (way >> 4) & 7;
        clip->AwakeAfterLoad(0);
    }
    else
    {
        // The stream as given, or a valid stored clip with the input scattered over it.
        std::vector<uint8_t> stream = bytes;
        const StoredObject stored = StoreObject(*SampleStoredClip());
        if (way & 8)
        {
            stream = stored.bytes;
            for (size_t i = 0; i < bytes.size() && !stream.empty(); ++i)
                stream[(i * 29 + bytes[i]) % stream.size()] ^= bytes[i];
        }
        const uint32_t options = kTransferFromSerializedFile;
        if (way & 2)
            ReadObjectStream<LinearReadSwapped>(*clip, stream, options | kTransferSwapByteOrder);
        else if (way & 4)
            ReadStoredObject(*clip, stored.tree, stream, options);
        else
            ReadObjectStream<LinearRead>(*clip, stream, options);
        clip->AwakeAfterLoad(0);
    }
    PlayBriefly(*s_Manager, *clip);
    DestroyObject(clip);
    // Whatever the input made goes before the next one: a sound released by the clip waits for
    // the next frame, and the file would stay in memory. An input that leaves nothing behind is
    // not leak-checked again, which would cost more than the input itself.
    if (SoundManager* sounds = s_Manager->GetSoundManager())
        sounds->FlushDisposedSounds();
    DeleteFileOrDirectory(kFuzzClipPath);
    return 0;
}
