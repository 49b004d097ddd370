// The kit's own threads: the real-time mixer behind the null output and the loader of non-blocking
// sounds.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include "Platform/AudioKit/Tests/KitTestSupport.h"

namespace
{
using namespace std::chrono_literals;

// Polls every millisecond for up to ten seconds, so a stuck thread fails the test instead of
// hanging it. The predicate is tried before the first sleep, and a condition that already holds
// returns at once.
template <class Predicate>
bool WaitFor(Predicate predicate)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!predicate())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Joins the two halves into one count that can be compared across the 32-bit wrap: high 1 and low
// 5 give 4294967301. The cast must come before the shift, since shifting a 32-bit value by 32 is
// undefined.
uint64_t ClockOf(FMOD::System* system)
{
    unsigned int high = 0, low = 0;
    system->getDSPClock(&high, &low);
    return (uint64_t(high) << 32) | low;
}

// The effect callback writes these two on the mixer thread while the test reads them, hence the
// atomics. The caller's id is a plain value and has to be set before the effect is attached.
std::atomic<int> g_Reads{0};
std::atomic<bool> g_ReadOnCaller{false};
std::thread::id g_Caller;

// Scales interleaved samples, length times the input channels, by the factor behind the user data,
// or by 2 when there is none. The flag for a call on the test's thread is set and never cleared
// here, so one such call is enough to fail the test.
FMOD_RESULT DoublingRead(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inChannels, int)
{
    ++g_Reads;
    if (std::this_thread::get_id() == g_Caller)
        g_ReadOnCaller = true;
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    const float factor = userData != nullptr ? *static_cast<float*>(userData) : 2.0f;
    for (unsigned int index = 0; index < length * unsigned(inChannels); ++index)
        out[index] = in[index] * factor;
    return FMOD_OK;
}

TEST(AudioKitThreads, TheNullOutputKeepsTheClockRunningAndCallsEffectsOnItsMixerThread)
{
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
    ASSERT_EQ(system->setDSPBufferSize(256, 4), FMOD_OK);
    ASSERT_EQ(system->init(16, 0, nullptr), FMOD_OK);
    // The mixer may call the effect as soon as addDSP returns, so the shared values are reset
    // before that.
    g_Caller = std::this_thread::get_id();
    g_Reads = 0;
    g_ReadOnCaller = false;
    float factor = 3.0f;
    FMOD_DSP_DESCRIPTION description{};
    std::snprintf(description.name, sizeof(description.name), "Doubler");
    description.read = DoublingRead;
    description.userdata = &factor;
    FMOD::DSP* dsp = nullptr;
    ASSERT_EQ(system->createDSP(&description, &dsp), FMOD_OK);
    FMOD::ChannelGroup* master = nullptr;
    ASSERT_EQ(system->getMasterChannelGroup(&master), FMOD_OK);
    ASSERT_EQ(master->addDSP(dsp, nullptr), FMOD_OK);

    const uint64_t before = ClockOf(system);
    // 4800 frames are just under 19 blocks of 256. No update has been called yet, so the clock has
    // to advance without the test's help.
    EXPECT_TRUE(WaitFor([&] { return ClockOf(system) >= before + 48000 / 10; }));
    EXPECT_TRUE(WaitFor([] { return g_Reads.load() >= 4; }));
    EXPECT_FALSE(g_ReadOnCaller.load());
    for (int frame = 0; frame < 20; ++frame)
    {
        system->update();
        std::this_thread::sleep_for(1ms);
    }
    // The effect reads its factor from this function's stack, so it is released before the
    // function ends.
    ASSERT_EQ(dsp->release(), FMOD_OK);
    ASSERT_EQ(system->release(), FMOD_OK);
}

// A file whose open waits until the test lets it go, so the sound stays loading as long as needed.
std::mutex g_GateMutex;
std::condition_variable g_GateChanged;
bool g_GateOpen = false;
std::thread::id g_OpenThread;

FMOD_RESULT GatedOpen(const char* name, int unicode, unsigned int* size, void** handle, void** userData)
{
    {
        // The inner block drops the lock before the file is opened, so the gate stays usable
        // meanwhile. The predicate keeps a spurious wake-up from letting an open through.
        std::unique_lock<std::mutex> lock(g_GateMutex);
        g_OpenThread = std::this_thread::get_id();
        g_GateChanged.wait(lock, [] { return g_GateOpen; });
    }
    return kittest::StdioOpen(name, unicode, size, handle, userData);
}

void OpenGate(bool open)
{
    std::lock_guard<std::mutex> guard(g_GateMutex);
    g_GateOpen = open;
    // More than one open may be waiting at the gate, so all are woken.
    g_GateChanged.notify_all();
}

class AudioKitLoaderThread : public kittest::ManualSystem
{
protected:
    void Configure() override
    {
        // The gate is global and an earlier test leaves it open, so it is shut again before each
        // test's system starts.
        OpenGate(false);
        m_System->setFileSystem(GatedOpen, kittest::StdioClose, kittest::StdioRead, kittest::StdioSeek, nullptr, nullptr, -1);
    }
    void TearDown() override
    {
        // A test that stopped early may leave an open waiting at the gate. Releasing the system
        // before opening it could then wait for ever.
        OpenGate(true);
        ManualSystem::TearDown();
    }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        m_Files.push_back(kittest::WriteTemporaryFile(name, bytes));
        return m_Files.back();
    }
    ~AudioKitLoaderThread() override
    {
        // GoogleTest destroys the fixture after TearDown, so the system is already released when
        // its files go.
        for (const std::string& path : m_Files)
            std::remove(path.c_str());
    }
    std::vector<std::string> m_Files;
};

int OpenStateOf(FMOD::Sound* sound)
{
    // The call's result is not checked; the state stays -1 if nothing was written, which matches
    // no state the tests wait for.
    int state = -1;
    sound->getOpenState(&state, nullptr, nullptr, nullptr);
    return state;
}

TEST_F(AudioKitLoaderThread, ANonBlockingSoundOpensOnTheLoaderAndIsNotReadyUntilThen)
{
    const std::string path = WriteFile("tone.wav", kittest::WavBytes(kittest::SineTone(440.0, 48000, 4800), 1, 48000));
    FMOD::Sound* sound = nullptr;
    // The gate is shut and opens only further down, so an open on this thread would block here for
    // good. Returning at all shows that the work was handed over.
    ASSERT_EQ(m_System->createSound(path.c_str(), FMOD_SOFTWARE | FMOD_NONBLOCKING, nullptr, &sound), FMOD_OK);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(OpenStateOf(sound), FMOD_OPENSTATE_LOADING);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_ERR_NOTREADY);
    int count = 0;
    EXPECT_EQ(sound->getNumSubSounds(&count), FMOD_ERR_NOTREADY);
    OpenGate(true);
    ASSERT_TRUE(WaitFor([&] { return OpenStateOf(sound) == FMOD_OPENSTATE_READY; }));
    EXPECT_NE(g_OpenThread, std::this_thread::get_id()) << "the file opens on the loader thread";
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
    unsigned int length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(length, 4800u);
}

TEST_F(AudioKitLoaderThread, ANonBlockingSoundThatCannotOpenFailsAndOneReleasedWhileLoadingWaitsForTheLoader)
{
    const std::string broken = WriteFile("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    const std::string good = WriteFile("good.wav", kittest::WavBytes(kittest::SineTone(440.0, 48000, 480), 1, 48000));
    FMOD::Sound* failing = nullptr;
    FMOD::Sound* released = nullptr;
    ASSERT_EQ(m_System->createSound(broken.c_str(), FMOD_NONBLOCKING, nullptr, &failing), FMOD_OK);
    ASSERT_EQ(m_System->createSound(good.c_str(), FMOD_NONBLOCKING, nullptr, &released), FMOD_OK);
    // The release below blocks this thread until the loader is done with the sound, so another
    // thread has to open the gate. The 20 ms give the release time to start while the sound is
    // still loading.
    std::thread opener([] {
        std::this_thread::sleep_for(20ms);
        OpenGate(true);
    });
    EXPECT_EQ(released->release(), FMOD_OK);
    opener.join();
    ASSERT_TRUE(WaitFor([&] { return OpenStateOf(failing) == FMOD_OPENSTATE_ERROR; }));
    FMOD::Channel* channel = nullptr;
    // Once loading has failed, playing reports the reason for the failure instead of
    // FMOD_ERR_NOTREADY.
    EXPECT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, failing, false, &channel), FMOD_ERR_FORMAT);
    EXPECT_EQ(failing->release(), FMOD_OK);
}
} // namespace
