// Opening sounds: decoders, sample banks, user PCM readers, the file and memory callbacks, and the
// end callback's place.
#include <map>
#include "Platform/AudioKit/Tests/KitTestSupport.h"

namespace
{
using kittest::ManualSystem;
using kittest::SineTone;
using kittest::WavBytes;
using kittest::WavContents;

class AudioKitSound : public ManualSystem
{
protected:
    // With FMOD_OPENMEMORY the name argument is the data pointer, so the length must come through
    // info. suggestedType narrows which decoder may take the bytes; FMOD_SOUND_TYPE_UNKNOWN leaves
    // it open.
    FMOD_RESULT FromMemory(const std::vector<uint8_t>& bytes, int suggestedType, FMOD::Sound** sound)
    {
        FMOD_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof(info);
        info.length = unsigned(bytes.size());
        info.suggestedsoundtype = suggestedType;
        return m_System->createSound(reinterpret_cast<const char*>(bytes.data()), FMOD_OPENMEMORY | FMOD_SOFTWARE,
                                     &info, sound);
    }
};

// Builds a bank as a four-letter tag, a word of 1, an entry count at byte 8, then for each entry
// its name length, name, type, data size and data. There is no padding, so a wrong size shifts
// everything after it. With no entries the bank ends after the count.
std::vector<uint8_t> SampleBank(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries)
{
    std::vector<uint8_t> bytes = {'O', 'K', 'S', 'B'};
    kittest::PutWord(bytes, 1);
    kittest::PutWord(bytes, uint32_t(entries.size()));
    for (const auto& [name, data] : entries)
    {
        kittest::PutWord(bytes, uint32_t(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        kittest::PutWord(bytes, FMOD_SOUND_TYPE_WAV);
        kittest::PutWord(bytes, uint32_t(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    return bytes;
}

TEST_F(AudioKitSound, AWavFileDecodesWithItsFormatAndLength)
{
    // 4410 samples in two channels make 2205 frames, which at 22050 Hz last 100 ms.
    const std::vector<int16_t> tone = SineTone(500.0, 22050, 2205 * 2); // stereo, interleaved
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FromMemory(WavBytes(tone, 2, 22050), FMOD_SOUND_TYPE_UNKNOWN, &sound), FMOD_OK);
    int type = 0, channels = 0;
    ASSERT_EQ(sound->getFormat(&type, nullptr, &channels, nullptr), FMOD_OK);
    EXPECT_EQ(type, FMOD_SOUND_TYPE_WAV);
    EXPECT_EQ(channels, 2);
    unsigned int length = 0;
    ASSERT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(length, 2205u);
    ASSERT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_MS), FMOD_OK);
    EXPECT_EQ(length, 100u);
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(frequency, 22050.0f);
    int subSounds = -1;
    ASSERT_EQ(sound->getNumSubSounds(&subSounds), FMOD_OK);
    EXPECT_EQ(subSounds, 0);
}

TEST_F(AudioKitSound, ASampleBankOpensAsItsSubSoundsAndNothingElseOpensAsABank)
{
    // The two entries differ in length, 480 and 960 frames, so the length tells which one
    // getSubSound returned.
    const std::vector<uint8_t> first = WavBytes(SineTone(300.0, 48000, 480), 1, 48000);
    const std::vector<uint8_t> second = WavBytes(SineTone(600.0, 48000, 960), 1, 48000);
    FMOD::Sound* bank = nullptr;
    ASSERT_EQ(FromMemory(SampleBank({{"a", first}, {"b", second}}), FMOD_SOUND_TYPE_SAMPLEBANK, &bank), FMOD_OK);
    int count = 0;
    ASSERT_EQ(bank->getNumSubSounds(&count), FMOD_OK);
    ASSERT_EQ(count, 2);
    FMOD::Sound* sub = nullptr;
    ASSERT_EQ(bank->getSubSound(1, &sub), FMOD_OK);
    unsigned int length = 0;
    sub->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(length, 960u);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, bank, false, &channel), FMOD_ERR_SUBSOUNDS);
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sub, false, &channel), FMOD_OK);
    // Indices start at 0, so with two entries 2 is the first one out of range.
    EXPECT_EQ(bank->getSubSound(2, &sub), FMOD_ERR_INVALID_PARAM);

    // A plain WAV asked for as a bank is an unsupported format; asked for as anything it opens.
    FMOD::Sound* plain = nullptr;
    EXPECT_EQ(FromMemory(first, FMOD_SOUND_TYPE_SAMPLEBANK, &plain), FMOD_ERR_FORMAT);
    EXPECT_EQ(plain, nullptr);
    EXPECT_EQ(FromMemory(first, FMOD_SOUND_TYPE_UNKNOWN, &plain), FMOD_OK);
}

TEST_F(AudioKitSound, BrokenDataIsAnUnsupportedFormat)
{
    std::vector<uint8_t> truncatedBank = SampleBank({{"a", WavBytes(SineTone(300.0, 48000, 480), 1, 48000)}});
    // The WAV holds 960 bytes of 16-bit samples, so the cut falls inside the entry's data and
    // leaves its declared size running past the end.
    truncatedBank.resize(truncatedBank.size() - 100);
    std::vector<uint8_t> hugeCount = SampleBank({});
    // Bytes 8 and 9 are the low half of the entry count, so the bank now claims 65535 entries and
    // holds none.
    hugeCount[8] = 0xFF;
    hugeCount[9] = 0xFF;
    std::vector<uint8_t> noise = {'n', 'o', 't', ' ', 'a', 'u', 'd', 'i', 'o', 0, 1, 2, 3, 4, 5, 6};
    // The type is left open here, so no decoder at all may accept these bytes.
    for (const std::vector<uint8_t>* bytes : {&truncatedBank, &hugeCount, &noise})
    {
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(FromMemory(*bytes, FMOD_SOUND_TYPE_UNKNOWN, &sound), FMOD_ERR_FORMAT);
    }
}

TEST_F(AudioKitSound, TheSystemsFileCallbacksReadTheNamedFileFromItsOffset)
{
    // 100 filler bytes go before the WAV and 50 after it, so a read from the start of the file
    // finds no WAV header.
    std::vector<uint8_t> file(100, 0xEE);
    const std::vector<uint8_t> wav = WavBytes(SineTone(440.0, 48000, 4800), 1, 48000);
    file.insert(file.end(), wav.begin(), wav.end());
    file.insert(file.end(), 50, 0xEE);
    const std::string path = kittest::WriteTemporaryFile("offset.bin", file);

    // Static because the callbacks are plain function pointers and can capture nothing; cleared
    // because it outlives a repeated run.
    static std::map<std::string, int> opened;
    opened.clear();
    struct Callbacks
    {
        static FMOD_RESULT Open(const char* name, int unicode, unsigned int* size, void** handle, void** userData)
        {
            ++opened[name];
            return kittest::StdioOpen(name, unicode, size, handle, userData);
        }
    };
    ASSERT_EQ(m_System->setFileSystem(Callbacks::Open, kittest::StdioClose, kittest::StdioRead, kittest::StdioSeek, nullptr,
                                      nullptr, -1),
              FMOD_OK);
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.fileoffset = 100;
    info.length = unsigned(wav.size());
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(m_System->createSound(path.c_str(), FMOD_SOFTWARE, &info, &sound), FMOD_OK);
    // The count is kept by name, so this shows both that the path reached the callback unchanged
    // and that the file was opened just once.
    EXPECT_EQ(opened[path], 1);
    unsigned int length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(length, 4800u);
    EXPECT_EQ(m_System->createSound((path + ".missing").c_str(), FMOD_SOFTWARE, nullptr, &sound), FMOD_ERR_FILE_NOTFOUND);
    std::remove(path.c_str());
}

TEST_F(AudioKitSound, AUserStreamIsReadAsItPlaysInTheFormatItNamed)
{
    static int calls = 0;
    static float value = 0.0f;
    calls = 0;
    struct Reader
    {
        // length is in bytes. The value climbs by 0.001 per sample across calls, so frame n should
        // carry (n + 1) * 0.001, and a skipped or repeated block would shift the later frames.
        static FMOD_RESULT Read(FMOD::Sound*, void* data, unsigned int length)
        {
            ++calls;
            float* samples = static_cast<float*>(data);
            for (unsigned int index = 0; index < length / 4; ++index)
                samples[index] = value += 0.001f;
            return FMOD_OK;
        }
    };
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.length = 48000 * 4;
    info.numchannels = 1;
    info.defaultfrequency = 48000;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    info.decodebuffersize = 256;
    info.pcmreadcallback = Reader::Read;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(m_System->createSound(nullptr, FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_SOFTWARE, &info, &sound), FMOD_OK);
    // Creating the stream must not read ahead; the first read belongs to playback.
    EXPECT_EQ(calls, 0);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    m_System->mixFrames(1024);
    // 1024 frames need four buffers of 256. Up to two more are allowed for reading ahead.
    EXPECT_GE(calls, 4);
    EXPECT_LE(calls, 6);
    const WavContents wav = Finish();
    EXPECT_NEAR(wav.At(0, 0), 0.001f, 1e-6f);
    // Frame 999 is the thousandth sample, 1000 * 0.001 = 1.0. The tolerance is wider than at frame
    // 0 because the rounding of a thousand additions builds up.
    EXPECT_NEAR(wav.At(999, 0), 1.0f, 1e-4f);
}

TEST_F(AudioKitSound, UserDataComesBackUnchangedOnEveryObject)
{
    int marker = 0;
    FMOD::Sound* sound = RawSound(std::vector<int16_t>(4800, 100));
    ASSERT_EQ(sound->setUserData(&marker), FMOD_OK);
    FMOD::Channel* channel = nullptr;
    m_System->playSound(FMOD_CHANNEL_FREE, sound, true, &channel);
    channel->setUserData(&marker + 1);
    FMOD::DSP* dsp = nullptr;
    m_System->createDSPByType(FMOD_DSP_TYPE_MIXER, &dsp);
    // Each object gets a different address, so pointers mixed up between objects would be caught.
    // They are only compared.
    dsp->setUserData(&marker + 2);
    void* back = nullptr;
    sound->getUserData(&back);
    EXPECT_EQ(back, &marker);
    channel->getUserData(&back);
    EXPECT_EQ(back, &marker + 1);
    dsp->getUserData(&back);
    EXPECT_EQ(back, &marker + 2);
}

TEST_F(AudioKitSound, EndCallbacksRunOnlyInsideStopAndUpdateOnTheCallingThread)
{
    static std::vector<std::pair<FMOD::Channel*, std::thread::id>> ended;
    ended.clear();
    struct End
    {
        static FMOD_RESULT Callback(FMOD::Channel* channel, int type, void*, void*)
        {
            if (type == FMOD_CHANNEL_CALLBACKTYPE_END)
                ended.emplace_back(channel, std::this_thread::get_id());
            void* userData = reinterpret_cast<void*>(1);
            // The channel is still readable inside its callback.
            EXPECT_EQ(channel->getUserData(&userData), FMOD_OK);
            return FMOD_OK;
        }
    };
    FMOD::Sound* shortSound = RawSound(std::vector<int16_t>(100, 100));
    FMOD::Sound* longSound = RawSound(std::vector<int16_t>(48000, 100));
    FMOD::Channel* runsOut = nullptr;
    FMOD::Channel* stopped = nullptr;
    m_System->playSound(FMOD_CHANNEL_FREE, shortSound, false, &runsOut);
    m_System->playSound(FMOD_CHANNEL_FREE, longSound, false, &stopped);
    runsOut->setCallback(End::Callback);
    stopped->setCallback(End::Callback);
    // 1024 frames run past the end of the 100-frame sound but not of the 48000-frame one, so just
    // one channel is due an end callback.
    m_System->mixFrames(1024);
    EXPECT_TRUE(ended.empty()) << "mixing alone runs no callback";
    m_System->update();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].first, runsOut);
    EXPECT_EQ(ended[0].second, std::this_thread::get_id());
    // stop() runs the callback before it returns, so the second entry is there without another
    // update().
    ASSERT_EQ(stopped->stop(), FMOD_OK);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1].first, stopped);
    bool playing = true;
    // The handle is dead once the channel has stopped, yet isPlaying still writes false to its
    // output.
    EXPECT_EQ(stopped->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
}

// The memory callbacks serve the kit's allocations, tagged with what they hold.
std::map<FMOD_MEMORY_TYPE, int> g_Allocations;
// Counts calls rather than bytes, under the type the kit passes.
void* CountingAllocate(unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    ++g_Allocations[type];
    return std::malloc(size);
}
void* CountingReallocate(void* pointer, unsigned int size, FMOD_MEMORY_TYPE type, const char*)
{
    ++g_Allocations[type];
    return std::realloc(pointer, size);
}
// Pairs with malloc and realloc above, as memory from one allocator cannot go back to another.
// Frees are not counted.
void CountingFree(void* pointer, FMOD_MEMORY_TYPE, const char*)
{
    std::free(pointer);
}

TEST(AudioKitMemory, TheMemoryCallbacksServeTheKitByType)
{
    g_Allocations.clear();
    // Installed before System_Create so that the system's own allocations go through the callbacks
    // too.
    ASSERT_EQ(FMOD::Memory_Initialize(nullptr, 0, CountingAllocate, CountingReallocate, CountingFree, FMOD_MEMORY_ALL),
              FMOD_OK);
    // The default output is set outside any one system, so it is chosen before the system is made
    // and put back at the end for later tests.
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    // Memory given out must go back through the same callbacks: no change while a system exists.
    EXPECT_EQ(FMOD::Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0), FMOD_ERR_INITIALIZED);
    ASSERT_EQ(system->init(8, 0, nullptr), FMOD_OK);
    const std::vector<int16_t> samples(1000, 5);
    FMOD_CREATESOUNDEXINFO info = kittest::RawInfo(samples, 1, 48000);
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(samples.data()), FMOD_OPENMEMORY | FMOD_OPENRAW, &info,
                                  &sound),
              FMOD_OK);
    // operator[] yields 0 for a type that was never passed, so a missing kind of allocation simply
    // fails the check.
    EXPECT_GT(g_Allocations[FMOD_MEMORY_NORMAL], 0);
    EXPECT_GT(g_Allocations[FMOD_MEMORY_SAMPLEDATA], 0);
    EXPECT_GT(g_Allocations[FMOD_MEMORY_DSP_OUTPUTBUFFER], 0);
    // Releasing the system gives back its memory while the counting callbacks are still installed;
    // only then can Memory_Initialize succeed in dropping them.
    system->release();
    FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
    EXPECT_EQ(FMOD::Memory_Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0), FMOD_OK);
}
} // namespace
