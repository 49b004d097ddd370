/*
 * Runs filters written as scripts on sources and listeners, and clips whose samples a script
 * supplies, then asks a log class on the script side what happened. The filter scripts count
 * calls, exceptions and overlaps there, and the tests read those numbers through Log(). A filter
 * is a DSP unit of its behaviour: a source or listener takes it into its channel group, and each
 * mixed block calls the script. Depending on the fixture's output type, blocks are mixed when the
 * test asks, written to a file for checking, or produced by the kit's own mixer thread.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Filters/AudioCustomFilter.h"
#include "Runtime/Audio/Filters/CustomFilterBuffers.h"
#include "Runtime/Audio/Tests/AudioPlaybackTestSupport.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/Destruction.h"
#include "Runtime/Mono/Core/Backend/ScriptingArguments.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/Scripting/ScriptingTestEnvironment.h"

namespace
{
// Script filters on game objects of a scene, with the audio module installed as the engine's.
template<int kOutput>
class ScriptFilterFixture : public audiotest::AudioSceneTest
{
protected:
    void SetUp() override
    {
        // The scripting runtime and the test image have to be there before anything else, since
        // every test looks up script classes in them.
        ASSERT_TRUE(IsScriptingRuntimeRunning() && GetTestScriptImage() != nullptr);
        audiotest::AudioSceneTest::SetUp();
        // Installing the audio module replaces the engine's audio interface, so the earlier one is
        // remembered for TearDown.
        m_PreviousAudio = GetIAudio();
        InitializeAudioModule();
        // Makes the shared arrays for the kit that has just started, as their length depends on
        // its block size and channel count.
        m_Manager->GetCustomFilterBuffers().Reallocate();
        // The counts live on the script side and outlast a test, so they are cleared before each
        // one.
        Log("Reset");
    }

    void TearDown() override
    {
        // The scene goes first, because its sources, listeners and filters still need the audio
        // module while they are destroyed.
        audiotest::AudioSceneTest::TearDown();
        CleanupAudioModule();
        SetIAudio(m_PreviousAudio);
    }

    // The template argument selects the way of mixing. The two outputs ending in NRT mix only
    // through mixFrames, while FMOD_OUTPUTTYPE_NOSOUND runs in real time on a mixer thread.
    int OutputType() const override { return kOutput; }

    MonoBehaviour& AddScript(GameObject& gameObject, const char* className)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", className);
        EXPECT_NE(klass, nullptr) << className;
        LabelledString error;
        // Adds the behaviour under the same rules as any component; if it is refused, the reason
        // in `error` appears in the failure.
        Component* component = AddComponentWithRequirements(gameObject, kClassMonoBehaviour, klass, &error);
        EXPECT_NE(component, nullptr) << error.c_str();
        return *static_cast<MonoBehaviour*>(component);
    }

    // Calls a static method of the log class that takes no arguments, hence the null target. A
    // returned number arrives as a boxed object and is unboxed; a method that returns nothing,
    // such as Reset, gives 0.
    static int Log(const char* method)
    {
        ScriptingClassPtr klass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "AudioFilterLog");
        ScriptingMethod found = FindScriptingMethod(klass, method, 0);
        EXPECT_FALSE(found.IsNull()) << method;
        ScriptingArguments none;
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = InvokeScriptingMethod(found, nullptr, none, &exception, 0);
        return result != nullptr ? *static_cast<int*>(GetScriptingObjectUnboxedData(result)) : 0;
    }

    static FMOD::DSP* DSPOf(MonoBehaviour& behaviour) { return reinterpret_cast<FMOD::DSP*>(behaviour.GetAudioFilterDSP()); }

    // The head is the unit nearest the group's output, which is where a newly added one goes.
    static FMOD::DSP* HeadOf(FMOD::ChannelGroup* group)
    {
        FMOD::DSP* head = nullptr;
        group->getDSPHead(&head);
        return head;
    }

    IAudio* m_PreviousAudio = nullptr;
};

using ScriptFilterTest = ScriptFilterFixture<FMOD_OUTPUTTYPE_NOSOUND_NRT>;
using RenderedScriptFilterTest = ScriptFilterFixture<FMOD_OUTPUTTYPE_WAVWRITER_NRT>;
using MixerThreadScriptFilterTest = ScriptFilterFixture<FMOD_OUTPUTTYPE_NOSOUND>;

TEST_F(ScriptFilterTest, AFilterStartsBypassedAndFollowsItsBehavioursEnabledState)
{
    GameObject& speaker = Place("Speaker");
    AudioSource& source = Speaker(speaker);
    MonoBehaviour& filter = AddScript(speaker, "GainAudioFilter");
    ASSERT_NE(filter.GetAudioCustomFilter(), nullptr);
    FMOD::DSP* dsp = DSPOf(filter);
    ASSERT_NE(dsp, nullptr);
    // Starts as the opposite of the expected value, so a getBypass that writes nothing would fail.
    bool bypass = true;
    dsp->getBypass(&bypass);
    EXPECT_FALSE(bypass); // enabled in an active game object
    // Disabling keeps the unit and only bypasses it, so the same `dsp` pointer can be asked again
    // afterwards.
    filter.SetEnabled(false);
    dsp->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    filter.SetEnabled(true);

    // Added while the source exists: the source's wet group takes it at once.
    source.Play(0.0);
    EXPECT_EQ(HeadOf(source.GetWetGroup()), dsp);
    EXPECT_EQ(filter.GetAudioCustomFilter()->m_OwnerSource, &source);
}

TEST_F(ScriptFilterTest, TheListenerTakesTheFiltersOfItsGameObjectIntoTheListenerEffects)
{
    GameObject& ear = Place("Ear");
    AudioListener& listener = Attach<AudioListener>(ear);
    // A script is bound after its component is attached, so the listener takes its filter with the
    // next component added to the game object, or when it is next enabled.
    MonoBehaviour& first = AddScript(ear, "GainAudioFilter");
    // Adding this script makes the listener look again. It finds the first filter, now bound, but
    // not this one, which is why the head is still the first.
    MonoBehaviour& second = AddScript(ear, "GainAudioFilter");
    EXPECT_EQ(HeadOf(m_Manager->GetChannelGroup_FX_IgnoreVolume()), DSPOf(first));
    EXPECT_EQ(first.GetAudioCustomFilter()->m_OwnerListener, &listener);
    listener.SetEnabled(false);
    // Enabling collects the filters anew, and by now both are bound. They are added in component
    // order and the last one added ends up at the head.
    listener.SetEnabled(true);
    EXPECT_EQ(HeadOf(m_Manager->GetChannelGroup_FX_IgnoreVolume()), DSPOf(second)); // in component order

    // A filter a source of the same game object took first stays with the source: the listener
    // says so as it is enabled and again as it announces itself to the game object.
    GameObject& both = Place("Both");
    AudioSource& source = Speaker(both);
    MonoBehaviour& shared = AddScript(both, "GainAudioFilter");
    source.Play(0.0);
    ASSERT_EQ(HeadOf(source.GetWetGroup()), DSPOf(shared));
    LogCapture log;
    Attach<AudioListener>(both);
    EXPECT_EQ(log.CountContaining("GameObject has both an AudioSource and an AudioListener attached."), 2);
    // The refused listener must also leave the group untouched: the filter still heads the
    // source's wet group.
    EXPECT_EQ(HeadOf(source.GetWetGroup()), DSPOf(shared));
}

TEST_F(ScriptFilterTest, ThePooledArrayServesBlocksOfItsLengthAndOthersGetTheirOwn)
{
    CustomFilterBuffers& buffers = m_Manager->GetCustomFilterBuffers();
    unsigned int bufferLength = 0;
    Kit()->getDSPBufferSize(&bufferLength, nullptr);
    int outputChannels = 0;
    Kit()->getSoftwareFormat(nullptr, nullptr, &outputChannels, nullptr, nullptr, nullptr);
    // The pooled array holds one interleaved block: with 1024 samples and 2 channels its length
    // would be 2048.
    EXPECT_EQ(buffers.GetFilterArrayLength(), int(bufferLength) * outputChannels);
    EXPECT_EQ(buffers.GetClipReadArrayLength(), 4096);
    EXPECT_EQ(buffers.GetFilterArray(buffers.GetFilterArrayLength()), buffers.GetPooledFilterArray());
    // One channel's worth is shorter than the pooled array as long as the output has more than one
    // channel, so the pooled one cannot serve it.
    ScriptingArrayPtr other = buffers.GetFilterArray(int(bufferLength));
    EXPECT_NE(other, buffers.GetPooledFilterArray());
    EXPECT_EQ(GetScriptingArrayLength(other), int(bufferLength));
    EXPECT_NE(buffers.GetFilterArray(int(bufferLength)), other); // a fresh one every time

    GameObject& speaker = Place("Speaker");
    AudioSource& source = Speaker(speaker);
    AddScript(speaker, "GainAudioFilter");
    source.Play(0.0);
    m_Manager->Update();
    // Four blocks, so the filter is called at least four times.
    Kit()->mixFrames(bufferLength * 4);
    const int calls = Log("Calls");
    EXPECT_GE(calls, 4);
    EXPECT_EQ(Log("LastLength"), int(bufferLength) * Log("LastChannels"));
    // A block fits the pooled array only if the filter runs with as many channels as the output.
    // Otherwise each block gets a new array and there is no reuse to count.
    if (Log("LastLength") == buffers.GetFilterArrayLength())
    {
        // The first call has no earlier array to compare with, so 4 calls give 3 reuses.
        EXPECT_EQ(Log("ReusedArrays"), calls - 1);
    }
}

TEST_F(ScriptFilterTest, AThrowingFilterIsLoggedOncePerBlock)
{
    GameObject& speaker = Place("Speaker");
    AudioSource& source = Speaker(speaker);
    AddScript(speaker, "ThrowingAudioFilter");
    source.Play(0.0);
    m_Manager->Update();
    unsigned int bufferLength = 0;
    Kit()->getDSPBufferSize(&bufferLength, nullptr);
    LogCapture log;
    Kit()->mixFrames(bufferLength * 3);
    const int throws = Log("Throws");
    EXPECT_GE(throws, 3);
    // Compared with the script's own count and not with 3, so the check holds however often the
    // filter ran: one message for each exception.
    EXPECT_EQ(log.CountContaining("the filter failed"), throws);
}

TEST_F(ScriptFilterTest, DestroyingAFilterThatASourcePlaysStopsTheSourceFirst)
{
    GameObject& speaker = Place("Speaker");
    AudioSource& source = Speaker(speaker);
    // Without a clip the source has to play the filter itself.
    source.SetAudioClip(nullptr);
    MonoBehaviour& filter = AddScript(speaker, "GainAudioFilter");
    {
        LogCapture quiet;
        source.Play(0.0); // no clip: the filter is the sound, on a 3-D channel
        EXPECT_TRUE(quiet.Entries().empty()) << quiet.Console();
    }
    ASSERT_TRUE(source.GetChannel().IsValid());
    FMOD_MODE mode = 0;
    source.GetChannel()->GetFMODChannel()->getMode(&mode);
    EXPECT_NE(mode & FMOD_3D, 0u);
    EXPECT_EQ(source.GetPlayingDSP(), DSPOf(filter));
    // Filter and source point at each other, which is how destroying the filter finds the source
    // it must stop.
    EXPECT_EQ(filter.GetAudioCustomFilter()->m_PlayingSource, &source);
    m_Manager->Update();
    Kit()->mixFrames(2048);
    EXPECT_GT(Log("Calls"), 0);

    DestroyObjectImmediate(&filter, false);
    EXPECT_FALSE(source.GetChannel().IsValid());
    EXPECT_EQ(source.GetPlayingDSP(), nullptr);
    // Mixes on after the filter is gone; a unit still connected to the graph would be called here.
    Kit()->mixFrames(2048);

    // Without a clip or a filter there is nothing to play.
    LogCapture log;
    source.Play(0.0);
    EXPECT_TRUE(log.Contains("Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (Speaker)."));
}

TEST_F(RenderedScriptFilterTest, AFilterOfTheSourceShapesWhatIsHeardUnlessTheSourceBypassesItsEffects)
{
    GameObject& speaker = Place("Speaker");
    AudioSource& source = Speaker(speaker);
    AddScript(speaker, "GainAudioFilter"); // gain 0
    source.Play(0.0);
    m_Manager->Update();
    // The first 4800 frames go through the filter with gain 0, and the next 4800 are mixed with
    // effects bypassed. The peaks below are taken over these same two ranges.
    Kit()->mixFrames(4800);
    source.BypassEffects = true;
    // Setting the field alone does not reach the playing channel; this call passes it on.
    source.ApplySettings();
    Kit()->mixFrames(4800);
    source.Stop();
    // Has to come after the last mixFrames, since it ends the rendering and returns what was
    // written.
    const kittest::WavContents mix = FinishRendering();
    ASSERT_GE(mix.Frames(), 9600u);
    EXPECT_EQ(PeakBetween(mix, 0, 4800), 0.0f);
    EXPECT_GT(PeakBetween(mix, 4800, 9600), 0.1f);
}

TEST_F(MixerThreadScriptFilterTest, FiltersRunOnTheMixerThreadOneAtATime)
{
    for (const char* name : {"First", "Second"})
    {
        GameObject& speaker = Place(name);
        AudioSource& source = Speaker(speaker);
        // Keeps the sound going for as long as the test waits, so the mixer thread does not run
        // out of blocks to filter.
        source.Loop = true;
        AddScript(speaker, "GainAudioFilter");
        source.Play(0.0);
    }
    m_Manager->Update();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The mixer thread works at its own pace, so the test polls. The deadline turns a filter that
    // never runs into a failure instead of a hang.
    while (Log("Calls") < 20 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(Log("Calls"), 20);
    EXPECT_EQ(Log("MainThreadCalls"), 0);
    // Two filters are active, and the script log would count a call that began while another was
    // still running.
    EXPECT_EQ(Log("Overlaps"), 0);
}

TEST_F(MixerThreadScriptFilterTest, AFilterIsReleasedOnlyAfterTheScriptCallInFlightReturns)
{
    GameObject& speaker = Place("Speaker");
    AudioSource& source = Speaker(speaker);
    source.Loop = true;
    MonoBehaviour& filter = AddScript(speaker, "SlowAudioFilter");
    source.Play(0.0);
    m_Manager->Update();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits until the script is inside its slow call, so that the destruction below meets a call
    // in flight.
    while (Log("SlowEntered") == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(Log("SlowEntered"), 1);
    DestroyObjectImmediate(&filter, false);
    // Checked straight after the destruction returns, with no waiting in between: the call has
    // already ended only because the destruction waited for it.
    EXPECT_EQ(Log("SlowExited"), 1);
}

TEST_F(ScriptFilterTest, AScriptFedClipIsReadThroughTheScriptInWholeSamples)
{
    AudioClip* clip = Make<AudioClip>();
    clip->SetName("Generated");
    clip->m_Channels = 1;
    clip->m_Frequency = 48000;
    AudioClipLegacyData& legacy = clip->GetOrCreateLegacyData();
    legacy.scriptFed = true;
    legacy.scriptFedStreams = false; // a sample: the kit reads it whole as it is made
    legacy.sampleFormat = FMOD_SOUND_FORMAT_PCMFLOAT;
    legacy.sampleFrames = 48000;
    ScriptingClassPtr logClass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "AudioFilterLog");
    // Both methods take one argument, the array to fill and the position to move to. The lookup
    // goes by name and argument count.
    legacy.pcmReader = FindScriptingMethod(logClass, "FillClip", 1);
    legacy.pcmSetPosition = FindScriptingMethod(logClass, "MoveClip", 1);
    ASSERT_TRUE(clip->ReloadSound());
    FMOD::Sound* sound = clip->GetSoundHandle().GetInstance()->GetSound();
    // With scriptFedStreams off the script has already been called by the time ReloadSound
    // returns.
    EXPECT_GT(Log("ClipReads"), 0);

    // A request that is not a whole number of floats gets whole floats and silence after them.
    float block[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    // Ten bytes hold two floats (8 bytes) and 2 bytes over. The script is asked for 2 samples, and
    // bytes 8 and 9 are set to zero.
    EXPECT_EQ(AudioClip::ScriptPCMReadCallback(sound, block, 10), FMOD_OK);
    EXPECT_EQ(Log("ClipReadLength"), 2);
    EXPECT_FLOAT_EQ(block[0], 0.5f);
    EXPECT_FLOAT_EQ(block[1], 0.5f);
    uint16_t tail = 0xFFFF;
    std::memcpy(&tail, reinterpret_cast<uint8_t*>(block) + 8, 2);
    EXPECT_EQ(tail, 0u);
    // This float covers bytes 12 to 15, outside the ten requested, so it keeps the value it
    // started with.
    EXPECT_FLOAT_EQ(block[3], 9.0f); // nothing past the request

    // Positions past the script's integer range stay at its top.
    EXPECT_EQ(AudioClip::ScriptPCMSetPositionCallback(sound, 0, 1000, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(Log("ClipPosition"), 1000);
    // 0x80000010 is 2147483664, which is 17 more than INT_MAX. Converted directly it would reach
    // the script as a negative position.
    EXPECT_EQ(AudioClip::ScriptPCMSetPositionCallback(sound, 0, 0x80000010u, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(Log("ClipPosition"), INT_MAX);

    // A sound of no clip is refused.
    EXPECT_EQ(AudioClip::ScriptPCMReadCallback(nullptr, block, 4), FMOD_ERR_FILE_EOF);
    EXPECT_EQ(AudioClip::ScriptPCMSetPositionCallback(nullptr, 0, 0, FMOD_TIMEUNIT_PCM), FMOD_ERR_FILE_COULDNOTSEEK);
}
// The mixer thread reaches a script-fed clip through its sound: once the clip is destroyed, a sound
// of it that lives on (a clone playing, a handle kept) no longer leads to it.
TEST_F(ScriptFilterTest, ASoundOutlivingItsScriptFedClipNoLongerReachesIt)
{
    // Made here, not through Make: the test destroys it itself.
    AudioClip* clip = ObjectCast<AudioClip>(CreateObjectOfClass(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->m_Channels = 1;
    clip->m_Frequency = 48000;
    AudioClipLegacyData& legacy = clip->GetOrCreateLegacyData();
    legacy.scriptFed = true;
    legacy.scriptFedStreams = false;
    legacy.sampleFormat = FMOD_SOUND_FORMAT_PCMFLOAT;
    legacy.sampleFrames = 4800;
    ScriptingClassPtr logClass = GetScriptingClassFromName(GetTestScriptImage(), "OrlenTests", "AudioFilterLog");
    legacy.pcmReader = FindScriptingMethod(logClass, "FillClip", 1);
    legacy.pcmSetPosition = FindScriptingMethod(logClass, "MoveClip", 1);
    ASSERT_TRUE(clip->ReloadSound());
    // A second handle to the same sound keeps it alive past the clip; without it `sound` would
    // dangle after the destruction.
    SoundHandle kept = clip->GetSoundHandle();
    ASSERT_NE(kept.GetInstance(), nullptr);
    FMOD::Sound* sound = kept.GetInstance()->GetSound();
    float block[4] = {};
    EXPECT_EQ(AudioClip::ScriptPCMReadCallback(sound, block, sizeof(block)), FMOD_OK) << "read through the script while it lives";

    DestroyObjectImmediate(clip, true);
    ASSERT_NE(kept.GetInstance(), nullptr) << "the kept handle holds the sound";
    // The same sound and the same request as before, now answered like a sound of no clip: end of
    // file for a read and a failed seek for a position.
    EXPECT_EQ(AudioClip::ScriptPCMReadCallback(sound, block, sizeof(block)), FMOD_ERR_FILE_EOF);
    EXPECT_EQ(AudioClip::ScriptPCMSetPositionCallback(sound, 0, 0, FMOD_TIMEUNIT_PCM), FMOD_ERR_FILE_COULDNOTSEEK);
    // The last hold on the sound is dropped here, while the kit is still running and before the
    // fixture closes it.
    kept.Release();
}
} // namespace
