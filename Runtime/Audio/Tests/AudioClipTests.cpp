/*
 * Takes audio clips from their stored fields to playing channels, and exercises the file callbacks
 * that let the kit read a download. Tests that need a running kit call Start() first, then give a
 * clip a tone file, a download, queued bytes or script-fed settings and look at its sound, load
 * state or channels. The clips of a test share one manager, so closing, reloading or disabling it
 * affects them all. Several tests compare log text as well as state, so rewording a message breaks
 * them. The extension and download file tests need neither the fixture nor a running kit.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
// Adds playable clips and a reader for a channel's start clock to the manager fixture.
class AudioClipTest : public audiotest::AudioManagerTest
{
protected:
    // Each clip gets a file of its own: a clip loading in the background may still be reading an
    // earlier one while the next is written.
    AudioClip* ToneClip(const char* file = nullptr)
    {
        // The clip comes back with no sound made. The caller changes fields first and then loads
        // it, through AwakeAfterLoad, LoadAudioData or CreateSoundFromResource.
        AudioClip* clip = Make<AudioClip>();
        // gtest builds a new fixture object for each test, so the counter starts at 0 again and
        // the names run tone0.wav, tone1.wav and so on. A call that passes its own name does not
        // advance it.
        const std::string name = file != nullptr ? std::string(file) : "tone" + std::to_string(m_ToneFiles++) + ".wav";
        clip->m_Resource.m_Source = WriteTone(name).c_str();
        clip->m_Frequency = 48000;
        clip->m_Channels = 1;
        clip->m_Length = 0.1f;
        return clip;
    }

    int m_ToneFiles = 0;

    static uint64_t StartDelayOf(const SoundChannel& channel)
    {
        // FMOD hands out the 64-bit clock as two 32-bit halves. High 1 and low 16 join to
        // 4294967312. The cast has to come before the shift, because shifting a 32-bit value by 32
        // is undefined.
        unsigned int high = 0;
        unsigned int low = 0;
        channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
        return (uint64_t(high) << 32) | low;
    }
};

// The expected list fixes the stored layout: adding, renaming, retyping or moving a field fails
// the first half, and a field that is not transferred properly fails the second.
TEST_F(AudioClipTest, TheStoredFieldsKeepTheirOrderAndRoundTripInBothByteOrders)
{
    AudioClip* clip = Make<AudioClip>();
    TypeTree tree;
    BuildTypeTreeOfObject(*clip, tree, 0);
    std::vector<std::string> fields;
    // Only direct children of the root are visited, so m_Resource counts as one field and its own
    // members do not appear in the list.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
        fields.push_back(std::string(field.Name()) + " " + field.Type());
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name string", "m_LoadType int", "m_Channels int", "m_Frequency int",
                                                "m_BitsPerSample int", "m_Length float", "m_IsTrackerFormat bool",
                                                "m_SubsoundIndex int", "m_PreloadAudioData bool", "m_LoadInBackground bool",
                                                "m_Legacy3D bool", "m_Resource StreamedResource", "m_CompressionFormat int"}));

    clip->SetName("Narration");
    clip->m_LoadType = kAudioClipStreaming;
    clip->m_Channels = 2;
    clip->m_Frequency = 44100;
    clip->m_BitsPerSample = 16;
    clip->m_Length = 12.5f;
    clip->m_IsTrackerFormat = true;
    clip->m_SubsoundIndex = 3;
    clip->m_PreloadAudioData = false;
    clip->m_LoadInBackground = true;
    clip->m_Legacy3D = true;
    clip->m_Resource.m_Source = "sharedassets0.resource";
    // This is 2 to the power of 32, the first value that does not fit in 32 bits. An offset cut to
    // 32 bits on the way would come back as 0.
    clip->m_Resource.m_Offset = 0x100000000ull;
    clip->m_Resource.m_Size = 77;
    clip->m_CompressionFormat = 7;
    // The first pass keeps the byte order and the second swaps it. Save and load must be given the
    // same options: 44100 is 0x0000AC44, and read in the wrong order it would become 0x44AC0000.
    for (uint32_t options : {0u, uint32_t(kTransferSwapByteOrder)})
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        SaveObjectToBytes(*clip, bytes, options);
        // A new object each pass, so values left over from the first pass cannot hide a failure in
        // the second.
        AudioClip* copy = Make<AudioClip>();
        LoadObjectFromBytes(*copy, bytes, options);
        EXPECT_STREQ(copy->GetName(), "Narration");
        EXPECT_EQ(copy->m_LoadType, kAudioClipStreaming);
        EXPECT_EQ(copy->m_Channels, 2);
        EXPECT_EQ(copy->m_Frequency, 44100);
        EXPECT_EQ(copy->m_BitsPerSample, 16);
        EXPECT_FLOAT_EQ(copy->m_Length, 12.5f);
        EXPECT_TRUE(copy->m_IsTrackerFormat);
        EXPECT_EQ(copy->m_SubsoundIndex, 3);
        EXPECT_FALSE(copy->m_PreloadAudioData);
        EXPECT_TRUE(copy->m_LoadInBackground);
        EXPECT_TRUE(copy->m_Legacy3D);
        EXPECT_EQ(copy->m_Resource, clip->m_Resource);
        EXPECT_EQ(copy->m_CompressionFormat, 7);
    }
}

TEST_F(AudioClipTest, SoundModesFollowTheFormatAndTheLoadType)
{
    Start();
    struct Case
    {
        int channels, compression, loadType;
        float length;
        bool tracker, background;
        FMOD_MODE expectedMode;
        uint32_t expectedFlags;
    };
    // Load type 2 expects a compressed sample at 0.3 seconds but a stream at 2.0 seconds. Load
    // type 1 expects a stream with 6 channels, yet a compressed sample with FMOD_ACCURATETIME when
    // the clip is a tracker. Compression 4 is the one row that expects FMOD_HARDWARE, and only the
    // background row adds FMOD_NONBLOCKING.
    const Case cases[] = {
        {1, 0, 0, 0.1f, false, false, FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_CREATESAMPLE, 0},
        {1, 4, 0, 0.1f, false, false, FMOD_HARDWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_CREATESAMPLE, 0},
        // A short stream is kept compressed in memory; many compressed channels are streamed.
        {2, 3, 2, 0.3f, false, false, FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_CREATECOMPRESSEDSAMPLE, 0},
        {6, 3, 1, 1.0f, false, false, FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_CREATESTREAM, kSoundFlagInstancePerChannel},
        {1, 0, 2, 2.0f, false, true, FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_CREATESTREAM | FMOD_NONBLOCKING,
         kSoundFlagInstancePerChannel},
        {1, 0, 1, 1.0f, true, false,
         FMOD_SOFTWARE | FMOD_3D | FMOD_LOOP_NORMAL | FMOD_ACCURATETIME | FMOD_CREATECOMPRESSEDSAMPLE, kSoundFlagInstancePerChannel},
    };
    for (const Case& c : cases)
    {
        // The files are written the same way for every row and only the fields differ, so a
        // different mode has to come from the fields. They must be set before
        // CreateSoundFromResource, which makes the sound from them.
        AudioClip* clip = ToneClip();
        clip->m_Channels = c.channels;
        clip->m_CompressionFormat = c.compression;
        clip->m_LoadType = c.loadType;
        clip->m_Length = c.length;
        clip->m_IsTrackerFormat = c.tracker;
        clip->m_LoadInBackground = c.background;
        clip->CreateSoundFromResource();
        SoundHandle::Instance* instance = clip->GetSoundHandle().GetInstance();
        // Stops the test on a null instance, since the checks below dereference it.
        ASSERT_NE(instance, nullptr) << c.channels << " channels, load type " << c.loadType;
        EXPECT_EQ(instance->GetMode(), c.expectedMode) << c.channels << " channels, load type " << c.loadType;
        EXPECT_EQ(instance->GetFlags(), c.expectedFlags) << c.channels << " channels, load type " << c.loadType;
        EXPECT_EQ(instance->GetClip(), clip);
    }

    // A tracker clip cannot load in the background: it says so and loads blocking.
    AudioClip* tracker = ToneClip();
    tracker->m_IsTrackerFormat = true;
    tracker->m_LoadInBackground = true;
    // The capture has to exist before the call, as the message is written while the sound is being
    // made.
    LogCapture log;
    tracker->CreateSoundFromResource();
    EXPECT_EQ(log.CountContaining("At present background loading of tracked music files is not supported"), 1);
    EXPECT_EQ(tracker->GetSoundHandle().GetInstance()->GetMode() & FMOD_NONBLOCKING, 0u);
}

// A stored load type beyond the three makes no sound: the read says so once, and the plays that
// follow find nothing to play without another word.
TEST_F(AudioClipTest, AnUnknownStoredLoadTypeIsReportedOnceAtLoadAndPlaysNothing)
{
    Start();
    // The values 0, 1 and 2 are known. The others lie just above, just below and far above that
    // range, and 1000 also covers a clip that is not preloaded. A reported row is also one whose
    // channels must be invalid.
    const struct
    {
        int32_t loadType;
        bool preloaded;
        bool reported;
    } cases[] = {{3, true, true},  {-1, true, true},   {1000, false, true},
                 {0, true, false}, {1, false, false}, {2, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.loadType);
        AudioClip* stored = ToneClip();
        stored->SetName("Narration");
        stored->m_LoadType = c.loadType;
        stored->m_PreloadAudioData = c.preloaded;
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // The value travels through saved bytes because the report belongs to reading them; a
        // field set directly on a live clip would not go that way.
        SaveObjectToBytes(*stored, bytes, 0);
        AudioClip* clip = Make<AudioClip>();
        // Covers the read, the awake, the load and three plays together, so a count of one shows
        // that the later steps stay silent.
        LogCapture log;
        LoadObjectFromBytes(*clip, bytes, 0);
        clip->AwakeAfterLoad(0);
        clip->LoadAudioData();
        for (int play = 0; play < 3; ++play)
        {
            SoundChannel channel = clip->CreateChannel(true, 0);
            EXPECT_EQ(channel.IsValid(), !c.reported);
            channel.Release();
        }
        EXPECT_EQ(log.Count(Format("AudioClip 'Narration' has corrupt stored data (an unknown load type %d); it plays nothing.",
                                   c.loadType)),
                  c.reported ? 1 : 0);
        // The total rules out other messages too: one entry for an unknown type, none for a known
        // one.
        EXPECT_EQ(log.Entries().size(), c.reported ? 1u : 0u);
        // An unknown value is kept as it was stored, not replaced by a valid one.
        EXPECT_EQ(clip->m_LoadType, c.loadType);
    }
}

TEST_F(AudioClipTest, OnlyClipsThatAreNotPreloadedLoadAndUnloadOnDemand)
{
    Start();
    // m_PreloadAudioData is not set here, so this half relies on a new clip being preloaded by
    // default. AwakeAfterLoad alone then brings it to loaded, which leaves LoadAudioData nothing
    // to do and makes it return false.
    AudioClip* preloaded = ToneClip("preloaded.wav");
    preloaded->AwakeAfterLoad(0);
    EXPECT_EQ(preloaded->GetLoadState(), kSoundLoadLoaded);
    EXPECT_FALSE(preloaded->LoadAudioData());
    {
        LogCapture log;
        EXPECT_FALSE(preloaded->UnloadAudioData());
        EXPECT_TRUE(log.Contains("Currently only clips that are not pre-loaded can be unloaded via UnloadAudioData()."));
    }

    AudioClip* onDemand = ToneClip("ondemand.wav");
    // Has to be set before AwakeAfterLoad, which loads the sound or leaves it alone according to
    // this flag.
    onDemand->m_PreloadAudioData = false;
    onDemand->AwakeAfterLoad(0);
    EXPECT_EQ(onDemand->GetLoadState(), kSoundLoadNone);
    EXPECT_FALSE(onDemand->CreateChannel(true, 0).IsValid()); // no sound before it is loaded
    EXPECT_FALSE(onDemand->UnloadAudioData());                  // nothing loaded yet
    EXPECT_TRUE(onDemand->LoadAudioData());
    // Loading on demand links the clip's node into a list and unloading takes it out again, so the
    // link tells whether such a load is in force.
    EXPECT_TRUE(onDemand->GetModifiedClipNode().IsLinked());
    EXPECT_EQ(onDemand->GetLoadState(), kSoundLoadLoaded);
    EXPECT_FALSE(onDemand->LoadAudioData()); // already loaded
    SoundChannel channel = onDemand->CreateChannel(true, 0);
    EXPECT_TRUE(channel.IsValid());
    // Given back before the unload, so that the unload is tried with no channel held on the sound.
    channel.Release();
    EXPECT_TRUE(onDemand->UnloadAudioData());
    EXPECT_FALSE(onDemand->GetModifiedClipNode().IsLinked());
    EXPECT_FALSE(onDemand->IsLoadedOnDemand());

    // Disabled audio answers at once.
    m_Manager->m_DisableAudio = true;
    EXPECT_TRUE(onDemand->LoadAudioData());
    EXPECT_TRUE(preloaded->UnloadAudioData());
    EXPECT_EQ(preloaded->GetLoadState(), kSoundLoadNone);
    EXPECT_FALSE(preloaded->CreateChannel(false, 0).IsValid());
    // Put back so that the teardown runs with audio enabled, as in the other tests.
    m_Manager->m_DisableAudio = false;
}

TEST_F(AudioClipTest, AStartTimeBecomesTheChannelsStartDelayOnTheOutputClock)
{
    Start();
    AudioClip* clip = ToneClip();
    clip->AwakeAfterLoad(0);
    // Both halves of the clock are non-zero, high 1 and low 16, so a half that is dropped or
    // swapped on its way to the kit changes the value read back.
    const uint64_t startTime = (uint64_t(1) << 32) + 16;
    SoundChannel delayed = clip->CreateChannel(true, startTime);
    ASSERT_TRUE(delayed.IsValid());
    EXPECT_EQ(StartDelayOf(delayed), startTime);
    // A start time of 0 leaves the channel without a delay.
    SoundChannel now = clip->CreateChannel(true, 0);
    EXPECT_EQ(StartDelayOf(now), 0u);
}

TEST_F(AudioClipTest, ClosingTheKitReleasesEveryClipsSoundAndAReloadMakesItAgain)
{
    Start();
    AudioClip* clip = ToneClip();
    clip->AwakeAfterLoad(0);
    ASSERT_TRUE(clip->GetSoundHandle().IsValid());
    m_Manager->CloseAudioSystem();
    EXPECT_FALSE(clip->GetSoundHandle().IsValid());
    // The order matters: a kit has to be running again before the reload can make the clip's sound
    // in it.
    m_Manager->InitializeAudioSystem();
    m_Manager->ReloadAudioSystem();
    EXPECT_TRUE(clip->GetSoundHandle().IsValid());
    EXPECT_EQ(clip->GetLoadState(), kSoundLoadLoaded);
}

TEST(AudioClipExtensions, TypesAndSupportFollowTheLowerCasedExtension)
{
    struct Case
    {
        const char* extension;
        uint32_t type; // of the lower-cased text
        bool supported;
    };
    // The two answers are independent: ogg has a known type but is not supported. Text that
    // matches nothing gives type 0, and so does mp3 with a query behind it, so whoever cuts the
    // extension out of a URL must drop the query first.
    const Case cases[] = {
        {"wav", FMOD_SOUND_TYPE_WAV, true}, {"WAV", FMOD_SOUND_TYPE_WAV, true}, {"mp3", FMOD_SOUND_TYPE_MPEG, true},
        {"mp2", FMOD_SOUND_TYPE_MPEG, true}, {"it", FMOD_SOUND_TYPE_IT, true},  {"xm", FMOD_SOUND_TYPE_XM, true},
        {"s3m", FMOD_SOUND_TYPE_S3M, true}, {"mod", FMOD_SOUND_TYPE_MOD, true}, {"ogg", FMOD_SOUND_TYPE_OGGVORBIS, false},
        {"flac", 0, false},                 {"", 0, false},                     {"mp3?x=1", 0, false},
    };
    for (const Case& c : cases)
    {
        // AudioTypeFromExtension is given lower-cased text, while IsSupportedAudioExtension gets
        // the text as written. The WAV row therefore checks that the second one ignores case by
        // itself.
        std::string lower = c.extension;
        for (char& ch : lower)
            ch = char(std::tolower(ch));
        EXPECT_EQ(AudioTypeFromExtension(lower.c_str()), c.type) << c.extension;
        EXPECT_EQ(IsSupportedAudioExtension(c.extension), c.supported) << c.extension;
    }
}

TEST_F(AudioClipTest, DownloadsNeedAKnownTypeThatCanBePlayedAsAsked)
{
    Start();
    struct Case
    {
        const char* url;
        bool stream;
        uint32_t audioType;
        bool accepted;
        const char* message;
    };
    // An audioType of 0 leaves the type to the URL. With a query the extension of the first URL is
    // not recognised, so the same address is refused with 0 and accepted with
    // FMOD_SOUND_TYPE_MPEG. In the last URL the dot belongs to a folder and must not be taken for
    // the start of an extension.
    const Case cases[] = {
        {"http://host/a.MP3?x=1", false, 0, false, "Unable to determine the audio type from the URL (http://host/a.MP3?x=1) . Please specify the type."},
        {"http://host/a.MP3?x=1", false, FMOD_SOUND_TYPE_MPEG, true, nullptr},
        {"http://host/theme.Ogg", false, 0, false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://host/theme.Ogg", true, 0, false, "Streaming of 'ogg' on this platform is not supported"},
        {"http://host/song.xm", true, 0, false, "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play."},
        {"http://host/song.xm", false, 0, true, nullptr},
        {"http://host.example/folder.v2/sound", false, 0, false, "Unable to determine the audio type"},
    };
    for (const Case& c : cases)
    {
        audiotest::TestDownload* download = new audiotest::TestDownload(c.url);
        download->m_Progress = 0.5f;
        AudioClip* clip = Make<AudioClip>();
        LogCapture log;
        EXPECT_EQ(clip->InitStream(download, nullptr, c.stream, false, c.audioType), c.accepted) << c.url;
        if (c.message != nullptr)
        {
            EXPECT_EQ(log.CountContaining(c.message), 1) << c.url;
        }
        // A new download carries the test's one reference. An accepting clip adds its own, which
        // makes 2, while a refusing clip must leave it at 1 and not stay registered as the
        // download's clip.
        EXPECT_EQ(download->GetRefCount(), c.accepted ? 2 : 1) << c.url;
        EXPECT_EQ(download->GetAudioClip(), c.accepted ? clip : nullptr) << c.url;
        // Gives up the test's reference only; an accepted download lives on through its clip.
        download->Release();
    }
}

TEST_F(AudioClipTest, ADownloadThatIsNotStreamedWaitsForTheWholeFile)
{
    Start();
    audiotest::TestDownload* download = new audiotest::TestDownload("http://host/tone.wav");
    download->m_Bytes = kittest::WavBytes(kittest::SineTone(440, 48000, 4800), 1, 48000);
    // All the bytes are already there, so it is the progress and not the buffer that holds the
    // sound back.
    download->m_Progress = 0.99f;
    AudioClip* clip = Make<AudioClip>();
    ASSERT_TRUE(clip->InitStream(download, nullptr, false, false, 0));
    EXPECT_FALSE(clip->GetSoundHandle().IsValid());
    EXPECT_EQ(clip->GetLegacyData()->stateWord, 3);
    download->m_Progress = 1.0f;
    // The same clip is asked again once the progress is 1.0, and its stateWord goes from 3 to 0 as
    // the sound is made.
    EXPECT_TRUE(clip->ReloadSound());
    EXPECT_EQ(clip->GetLegacyData()->stateWord, 0);
    EXPECT_TRUE(clip->CreateChannel(true, 0).IsValid());
    // Every lock taken on the download while its bytes were read has been undone.
    EXPECT_EQ(download->m_Locks, 0);

    // Destroying the clip lets go of the download.
    m_Objects.pop_back();
    DestroyObject(clip);
    EXPECT_EQ(download->GetRefCount(), 1);
    EXPECT_EQ(download->GetAudioClip(), nullptr);
    download->Release();
}

TEST(AudioClipDownloadFile, ReadsAndSeeksStayWithinTheBytesThatArrived)
{
    audiotest::TestDownload* download = new audiotest::TestDownload("http://host/a.wav");
    unsigned int size = 0;
    void* handle = nullptr;
    void* cursor = nullptr;
    EXPECT_EQ(WWWFileOpen(nullptr, 0, &size, &handle, &cursor), FMOD_ERR_INVALID_PARAM);
    // The name is no path: it is the address of the download in the guise of a string, which the
    // open callback turns back into the object. That is why the handle equals the download further
    // down.
    const char* name = reinterpret_cast<const char*>(download);
    EXPECT_EQ(WWWFileOpen(name, 0, &size, &handle, &cursor), FMOD_ERR_NOTREADY); // nothing arrived yet
    EXPECT_EQ(download->m_Locks, 0);

    download->m_Bytes.assign(5000, 7);
    download->m_Progress = 0.5f;
    ASSERT_EQ(WWWFileOpen(name, 0, &size, &handle, &cursor), FMOD_OK);
    // 5000 bytes at progress 0.5 give 5000 / 0.5 = 10000.
    EXPECT_EQ(size, 10000u); // the whole file, estimated from the progress
    EXPECT_EQ(handle, download);
    std::vector<uint8_t> buffer(4096);
    unsigned int read = 0;
    EXPECT_EQ(WWWFileSeek(handle, 4000, cursor), FMOD_OK);
    // From 4000 only 1000 of the 5000 arrived bytes are left. The read delivers those, reports
    // their count and still returns end of file, so a caller has to look at both.
    EXPECT_EQ(WWWFileRead(handle, buffer.data(), 4096, &read, cursor), FMOD_ERR_FILE_EOF);
    EXPECT_EQ(read, 1000u);
    // The limit is the 5000 bytes that arrived, not the estimated 10000, so 5001 is refused
    // although it lies within the size given at open.
    EXPECT_EQ(WWWFileSeek(handle, 5001, cursor), FMOD_ERR_FILE_COULDNOTSEEK);
    EXPECT_EQ(WWWFileSeek(handle, 0, cursor), FMOD_OK);
    EXPECT_EQ(WWWFileRead(handle, buffer.data(), 4096, &read, cursor), FMOD_OK);
    EXPECT_EQ(read, 4096u);
    EXPECT_EQ(WWWFileClose(handle, cursor), FMOD_OK);
    EXPECT_EQ(WWWFileClose(nullptr, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(WWWFileRead(nullptr, buffer.data(), 1, &read, nullptr), FMOD_ERR_INVALID_PARAM);
    EXPECT_EQ(WWWFileSeek(nullptr, 0, nullptr), FMOD_ERR_INVALID_PARAM);

    // No total length known yet: the size is what arrived, not a division by zero.
    download->m_Progress = 0.0f;
    ASSERT_EQ(WWWFileOpen(name, 0, &size, &handle, &cursor), FMOD_OK);
    EXPECT_EQ(size, 5000u);
    EXPECT_EQ(WWWFileClose(handle, cursor), FMOD_OK);
    // Each successful open has been matched by a close, so no lock is left.
    EXPECT_EQ(download->m_Locks, 0);
    download->Release();
}

TEST_F(AudioClipTest, QueuedAudioIsHandedOutOnlyWhenEnoughIsQueued)
{
    Start();
    AudioClip* resourceClip = ToneClip();
    std::vector<uint8_t> out(16);
    void* destination = out.data();
    {
        LogCapture log;
        // This clip has no legacy data, so the call fails with a message before the queue comes
        // into question.
        EXPECT_FALSE(resourceClip->GetQueuedAudioData(&destination, 4));
        EXPECT_TRUE(log.Contains("Trying to call bool AudioClip::GetQueuedAudioData(void **, unsigned int) on non-legacy AudioClip!"));
    }
    AudioClip* movieClip = Make<AudioClip>();
    // Creating the legacy data is what makes the clip one that can have a queue.
    AudioClipLegacyData& legacy = movieClip->GetOrCreateLegacyData();
    legacy.queue = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Taking 4 of the 10 bytes removes them from the front and leaves 6. The request for 8 is then
    // refused whole: nothing is handed out and the 6 stay queued.
    EXPECT_TRUE(movieClip->GetQueuedAudioData(&destination, 4));
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_FALSE(movieClip->GetQueuedAudioData(&destination, 8));
    EXPECT_EQ(legacy.queue.size(), 6u);
}

TEST_F(AudioClipTest, AScriptFedClipTooLongForTheKitIsRefused)
{
    Start();
    AudioClip* clip = Make<AudioClip>();
    clip->SetName("Generated");
    clip->m_Channels = 2;
    clip->m_Frequency = 44100;
    AudioClipLegacyData& legacy = clip->GetOrCreateLegacyData();
    legacy.scriptFed = true;
    legacy.sampleFormat = FMOD_SOUND_FORMAT_PCMFLOAT;
    // The byte count is 2 to the power of 34. Cut to 32 bits it would be 0, so a length check
    // works only on a product computed in a wider type.
    legacy.sampleFrames = 0x80000000u; // 2 channels × 4 bytes: 16 GiB
    {
        LogCapture log;
        EXPECT_FALSE(clip->ReloadSound());
        EXPECT_EQ(log.CountContaining("is too long for the audio system"), 1);
    }
    // The same clip is tried again, which shows that the refusal left it usable. One second is
    // 44100 × 2 × 4 = 352800 bytes, and FMOD_TIMEUNIT_PCM counts samples per channel, hence 44100
    // and not 88200.
    legacy.sampleFrames = 44100;
    legacy.scriptFedStreams = false;
    ASSERT_TRUE(clip->ReloadSound());
    unsigned int length = 0;
    clip->GetSoundHandle().GetInstance()->GetSound()->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(length, 44100u);
}
} // namespace
