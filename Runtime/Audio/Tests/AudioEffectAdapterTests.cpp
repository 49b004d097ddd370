/*
 * Runs native audio effects inside a kit system and checks how definition, entry, unit and state
 * depend on each other. An entry wraps a definition and makes DSP units from it; each unit carries
 * its effect state as user data and holds a reference to the shared definition. Some tests mix
 * sound through a unit and look at what the probe kept, others call the adapter's callbacks
 * directly with a kit state built by hand. The host state and its clock are shared by all tests,
 * so a test sets the clock back or compares it with an earlier reading.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Audio/AudioEffectAdapter.h"
#include "Runtime/Player/Services/RenderingPlugins.h"

namespace
{
// A kit system mixing only as the test asks, with a probe unit at the master group's head that
// keeps what reaches it.
class AudioEffectAdapter : public testing::Test
{
protected:
    void SetUp() override
    {
        // The default output has to be chosen before the system is created and initialised. This
        // one needs no sound device and advances only through mixFrames.
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT, nullptr);
        ASSERT_EQ(FMOD::System_Create(&m_System), FMOD_OK);
        // Blocks are 256 frames long, so mixFrames(256) runs each unit exactly once.
        ASSERT_EQ(m_System->setDSPBufferSize(256, 4), FMOD_OK);
        ASSERT_EQ(m_System->init(16, 0, nullptr), FMOD_OK);
        FMOD_DSP_DESCRIPTION probe{};
        probe.read = ProbeRead;
        probe.userdata = &m_Heard;
        ASSERT_EQ(m_System->createDSP(&probe, &m_Probe), FMOD_OK);
        ASSERT_EQ(m_System->getMasterChannelGroup(&m_Master), FMOD_OK);
    }

    void TearDown() override
    {
        // Releasing the system frees the units and sounds made from it. The default output applies
        // to the whole process and is put back for later tests.
        m_System->release();
        FMOD_Kit_SetDefaultOutput(FMOD_OUTPUTTYPE_AUTODETECT, nullptr);
    }

    // The unit's user data is the address of m_Heard. Each block replaces the one before, so the
    // vector holds the last block only, with the channels interleaved. Copying the input to the
    // output keeps the probe from changing the mix.
    static FMOD_RESULT ProbeRead(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int channels, int)
    {
        void* heard = nullptr;
        state->instance->getUserData(&heard);
        static_cast<std::vector<float>*>(heard)->assign(in, in + length * unsigned(channels));
        std::memcpy(out, in, sizeof(float) * length * unsigned(channels));
        return FMOD_OK;
    }

    // Plays a constant 0.5 through the master group with `dsp` on its head and the probe above.
    void MixThrough(FMOD::DSP* dsp)
    {
        // A 16-bit sample of 16384 is 16384 / 32768 = 0.5 as a float.
        static const std::vector<int16_t> half(4096, 16384);
        FMOD_CREATESOUNDEXINFO info{};
        info.cbsize = sizeof(info);
        // The length is in bytes: 4096 samples × 2 = 8192. Raw memory has no header, so the
        // channel count, rate and format must be given as well.
        info.length = unsigned(half.size() * 2);
        info.numchannels = 1;
        info.defaultfrequency = 48000;
        info.format = FMOD_SOUND_FORMAT_PCM16;
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(m_System->createSound(reinterpret_cast<const char*>(half.data()), FMOD_OPENMEMORY | FMOD_OPENRAW,
                                        &info, &sound),
                  FMOD_OK);
        FMOD::Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel), FMOD_OK);
        ASSERT_EQ(m_Master->addDSP(dsp, nullptr), FMOD_OK);
        // A unit added to the group goes to its head and hears what is below it. The probe must
        // therefore be added last; added first, it would record the sound before `dsp` touched it.
        ASSERT_EQ(m_Master->addDSP(m_Probe, nullptr), FMOD_OK);
        ASSERT_EQ(m_System->mixFrames(256), FMOD_OK);
    }

    FMOD::System* m_System = nullptr;
    FMOD::ChannelGroup* m_Master = nullptr;
    FMOD::DSP* m_Probe = nullptr;
    std::vector<float> m_Heard;
};

// Starts from zero, so callbacks, flags and parameter count stay empty until a test sets them. The
// two struct sizes are filled in, and snprintf cuts a long name and still terminates it.
EffectDefinition Definition(const char* name)
{
    EffectDefinition definition{};
    definition.structSize = sizeof(EffectDefinition);
    definition.parameterStructSize = sizeof(EffectParameterDefinition);
    std::snprintf(definition.name, sizeof(definition.name), "%s", name);
    return definition;
}

// Reads the state the way a plug-in compiled against the published offsets does.
struct SeenByPlugin
{
    uint32_t structSize = 0;
    uint32_t hostAPIVersion = 0;
    void* effectData = nullptr;
    void* hostState = nullptr;
    uint32_t frames = 0;
};
SeenByPlugin g_Seen;

int32_t RecordingProcess(EffectState* state, float* in, float* out, uint32_t frames, int32_t inChannels, int32_t)
{
    // Reads by byte offset instead of by member name, so a field that moves in EffectState fails
    // the test even though everything still compiles. Copying 8 bytes for a pointer assumes a
    // 64-bit build.
    const char* bytes = reinterpret_cast<const char*>(state);
    std::memcpy(&g_Seen.structSize, bytes + 0, 4);
    std::memcpy(&g_Seen.effectData, bytes + 32, 8);
    std::memcpy(&g_Seen.hostState, bytes + 48, 8);
    std::memcpy(&g_Seen.hostAPIVersion, bytes + 68, 4);
    g_Seen.frames = frames;
    // Doubling makes the effect visible in the mix: 0.5 goes in and 1.0 comes out.
    for (uint32_t index = 0; index < frames * uint32_t(inChannels); ++index)
        out[index] = in[index] * 2.0f;
    return 0;
}

// Any result other than 0 from a create callback counts as failure.
int32_t FailingCreate(EffectState*)
{
    return 1;
}

TEST_F(AudioEffectAdapter, APluginProcessesTheMixAndSeesItsStateAtThePublishedOffsets)
{
    EffectDefinition definition = Definition("Doubler");
    definition.process = RecordingProcess;
    EffectDefinitionEntry* entry = EffectDefinitionEntry::Create(definition, true);
    int effectData = 0;
    FMOD::DSP* dsp = entry->CreateInstance(m_System, &effectData, nullptr);
    ASSERT_NE(dsp, nullptr);
    EXPECT_EQ(entry->InstanceCount(), 1);
    char name[32] = {};
    dsp->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(name, "Doubler");
    MixThrough(dsp);
    EXPECT_EQ(g_Seen.structSize, 80u);
    EXPECT_EQ(g_Seen.hostAPIVersion, 0x10300u);
    EXPECT_EQ(g_Seen.effectData, &effectData);
    EXPECT_EQ(g_Seen.hostState, &GetAudioHostState());
    EXPECT_EQ(g_Seen.frames, 256u);
    ASSERT_FALSE(m_Heard.empty());
    // The input is constant, so one sample can stand for the block.
    EXPECT_FLOAT_EQ(m_Heard[10], 1.0f);
    // Destroying the entry releases its instances.
    entry->Destroy();
}

TEST_F(AudioEffectAdapter, ADefinitionWithoutCallbacksSucceedsEverywhereAndItsReadLeavesSilence)
{
    EffectDefinitionEntry* entry = EffectDefinitionEntry::Create(Definition("Nothing"), true);
    FMOD::DSP* dsp = entry->CreateInstance(m_System, nullptr, nullptr);
    ASSERT_NE(dsp, nullptr);
    EXPECT_EQ(dsp->reset(), FMOD_OK);
    // Bypassed first, the unit's output holds the mix; processing again, it must not keep it.
    ASSERT_EQ(dsp->setBypass(true), FMOD_OK);
    MixThrough(dsp);
    ASSERT_FALSE(m_Heard.empty());
    EXPECT_FLOAT_EQ(m_Heard[10], 0.5f);
    ASSERT_EQ(dsp->setBypass(false), FMOD_OK);
    // Adds no units; it runs the chain built by MixThrough for one more block and overwrites
    // m_Heard.
    ASSERT_EQ(m_System->mixFrames(256), FMOD_OK);
    for (float sample : m_Heard)
        ASSERT_EQ(sample, 0.0f);
    ASSERT_EQ(dsp->release(), FMOD_OK);
    EXPECT_EQ(entry->InstanceCount(), 0);
    // The released unit gave its reference back, which leaves the entry's own.
    EXPECT_EQ(entry->GetShared()->GetRefCount(), 1);
    entry->Destroy();
}

TEST_F(AudioEffectAdapter, AFailingCreateMakesNoUnitAndLeavesNoState)
{
    EffectDefinition definition = Definition("Refuses");
    definition.create = FailingCreate;
    definition.flags = kEffectDefinitionFlagSpatializer;
    EffectDefinitionEntry* entry = EffectDefinitionEntry::Create(definition, true);
    SpatializerData* data = nullptr;
    // Creation fails as a whole: no unit, no spatializer data in the out parameter, no instance
    // counted and no reference kept on the shared definition.
    EXPECT_EQ(entry->CreateInstance(m_System, nullptr, &data), nullptr);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(entry->InstanceCount(), 0);
    EXPECT_EQ(entry->GetShared()->GetRefCount(), 1);
    FMOD_DSP_STATE orphan{};
    FMOD::DSP* bare = nullptr;
    // A mixer unit made by the kit itself has no effect state behind it, so the reset callback
    // must refuse it instead of using a null state.
    m_System->createDSPByType(FMOD_DSP_TYPE_MIXER, &bare);
    orphan.instance = bare;
    EXPECT_EQ(EffectResetCallback(&orphan), FMOD_ERR_INVALID_HANDLE) << "a unit without a state";
    entry->Destroy();
}

TEST_F(AudioEffectAdapter, ASpatializerGetsIdentityMatricesAndZeroedFields)
{
    EffectDefinition definition = Definition("Spatial");
    definition.flags = kEffectDefinitionFlagSpatializer;
    EffectDefinitionEntry* entry = EffectDefinitionEntry::Create(definition, true);
    SpatializerData* data = nullptr;
    ASSERT_NE(entry->CreateInstance(m_System, nullptr, &data), nullptr);
    ASSERT_NE(data, nullptr);
    for (int index = 0; index < 16; ++index)
    {
        // In a 4 by 4 matrix stored as 16 floats the diagonal is at 0, 5, 10 and 15, the multiples
        // of 5.
        const float expected = index % 5 == 0 ? 1.0f : 0.0f;
        EXPECT_EQ(data->listenerMatrix[index], expected);
        EXPECT_EQ(data->sourceMatrix[index], expected);
    }
    EXPECT_EQ(data->spatialBlend, 0.0f);
    EXPECT_EQ(data->stereoPan, 0.0f);
    EXPECT_EQ(data->distanceAttenuationCallback, nullptr);
    entry->Destroy();
}

// The side chain: processed after a skipped block, the target sees a cleared buffer.
float g_SideChainSeen = -1.0f;
int32_t ReadSideChain(EffectState* state, float*, float*, uint32_t, int32_t, int32_t)
{
    g_SideChainSeen = state->sideChainBuffer[0];
    return 0;
}

TEST_F(AudioEffectAdapter, ASideChainBufferIsClearedBeforeAStaleProcessAndAfterAFreshOne)
{
    EffectDefinition definition = Definition("Ducker");
    definition.flags = kEffectDefinitionFlagSideChainTarget;
    definition.process = ReadSideChain;
    EffectDefinitionEntry* entry = EffectDefinitionEntry::Create(definition, true);
    FMOD::DSP* dsp = entry->CreateInstance(m_System, nullptr, nullptr);
    ASSERT_NE(dsp, nullptr);
    void* userData = nullptr;
    dsp->getUserData(&userData);
    // The adapter keeps the effect state as the unit's user data, which lets the test reach the
    // fields a plug-in sees.
    EffectState* state = static_cast<EffectState*>(userData);
    EXPECT_NE(state->flags & kEffectStateFlagSideChainTarget, 0u);
    // Room for 256 frames of 2 channels. The state only borrows this memory, so the vector has to
    // outlive both reads.
    std::vector<float> sideChain(512, 0.75f);
    state->sideChainBuffer = sideChain.data();
    std::vector<float> in(512, 0.0f), out(512, 0.0f);
    // Only the instance is filled in; the callback finds the effect state through it.
    FMOD_DSP_STATE kitState{};
    kitState.instance = dsp;
    HostState& host = GetAudioHostState();

    host.dspClock = 1000; // previous tick 0: a skipped block
    ASSERT_EQ(EffectReadCallback(&kitState, in.data(), out.data(), 256, 2, 2), FMOD_OK);
    EXPECT_EQ(g_SideChainSeen, 0.0f) << "stale: cleared before";
    // Filled again because the stale pass cleared it; otherwise the fresh pass would see 0 for the
    // wrong reason.
    std::fill(sideChain.begin(), sideChain.end(), 0.75f);
    // The first call left 1000 as the previous tick, and 1000 + 256 = 1256 is where the next block
    // belongs. Any other distance would count as stale again.
    host.dspClock = 1256; // exactly one block later
    ASSERT_EQ(EffectReadCallback(&kitState, in.data(), out.data(), 256, 2, 2), FMOD_OK);
    EXPECT_EQ(g_SideChainSeen, 0.75f) << "fresh: read as given";
    EXPECT_EQ(sideChain[0], 0.0f) << "and cleared after";
    EXPECT_EQ(state->previousDSPTick, 1256u);
    // The clock is shared with the other tests, so it goes back to 0.
    host.dspClock = 0;
    entry->Destroy();
}

TEST_F(AudioEffectAdapter, TheMasterDSPAdvancesTheHostClockByEachBlockAndPassesItsInputThrough)
{
    EffectDefinitionEntry* entry = EffectDefinitionEntry::Create(MakeMasterDSPDefinition(), false);
    EXPECT_EQ(entry->GetDefinition().structSize, 136u);
    EXPECT_EQ(entry->GetDefinition().parameterStructSize, 64u);
    EXPECT_EQ(entry->GetDefinition().parameterCount, 0u);
    // The host state is passed as the effect's data, which is how the master unit reaches the
    // clock it advances.
    FMOD::DSP* dsp = entry->CreateInstance(m_System, &GetAudioHostState(), nullptr);
    ASSERT_NE(dsp, nullptr);
    // Made once and destroyed: the instance keeps the shared definition alive.
    entry->Destroy();
    // Read first and compared as a difference, since the clock may start anywhere. One block adds
    // 256.
    const uint64_t before = GetAudioHostState().dspClock.load();
    MixThrough(dsp);
    EXPECT_EQ(GetAudioHostState().dspClock.load(), before + 256);
    EXPECT_FLOAT_EQ(m_Heard[10], 0.5f);
    // The entry is already gone, so it is the unit itself that is released here.
    ASSERT_EQ(dsp->release(), FMOD_OK);
}

// Plug-ins in the registry: their definitions become entries, matched by name.
std::vector<EffectDefinition> g_FirstOffers;
// Filled again at each query, because the pointers lead into g_FirstOffers and erasing or adding a
// definition there moves the others.
std::vector<EffectDefinition*> g_FirstPointers;
int32_t FirstPluginEffects(void* out)
{
    g_FirstPointers.clear();
    for (EffectDefinition& definition : g_FirstOffers)
        g_FirstPointers.push_back(&definition);
    *static_cast<EffectDefinition***>(out) = g_FirstPointers.data();
    return int32_t(g_FirstPointers.size());
}
EffectDefinition g_SecondOffer = Definition("Shared name");
EffectDefinition* g_SecondPointer = &g_SecondOffer;
// When false, the second plug-in stays registered but reports a count of 0.
bool g_SecondOffering = true;
int32_t SecondPluginEffects(void* out)
{
    *static_cast<EffectDefinition***>(out) = &g_SecondPointer;
    return g_SecondOffering ? 1 : 0;
}
int g_Releases = 0;
int32_t CountRelease(EffectState*)
{
    ++g_Releases;
    return 0;
}

TEST_F(AudioEffectAdapter, RefreshingFollowsTheRegistryByNameAndDropsWhatIsGone)
{
    // "Shared name" comes from both plug-ins, so four offers must become three entries.
    g_FirstOffers = {Definition("Shared name"), Definition("Goes away"), Definition("Spatial one")};
    // Lets the test count how many units of this definition are released when it disappears.
    g_FirstOffers[1].release = CountRelease;
    g_FirstOffers[2].flags = kEffectDefinitionFlagSpatializer;
    RenderingPluginDesc first;
    first.audioEffectQueryCallback = FirstPluginEffects;
    RegisterRenderingPlugin(nullptr, first);
    RenderingPluginDesc second;
    second.audioEffectQueryCallback = SecondPluginEffects;
    RegisterRenderingPlugin(nullptr, second);

    EffectDefinitionList list;
    // Starts at a value that is never expected, so the check fails if Refresh leaves it unwritten.
    uint32_t count = 99;
    EXPECT_EQ(list.Refresh(true, count), nullptr);
    EXPECT_EQ(count, 0u) << "audio disabled";
    EffectDefinitionEntry** entries = list.Refresh(false, count);
    ASSERT_EQ(count, 3u) << "two plug-ins offering one name share its entry";
    EXPECT_STREQ(entries[0]->GetDefinition().name, "Shared name");
    EffectDefinitionEntry* goesAway = entries[1];
    // Two units are made, and the refresh below must release both, though nothing here kept a
    // pointer to them.
    ASSERT_NE(goesAway->CreateInstance(m_System, nullptr, nullptr), nullptr);
    ASSERT_NE(goesAway->CreateInstance(m_System, nullptr, nullptr), nullptr);

    EXPECT_EQ(list.FindSpatializer(false, "Spatial one"), entries[2]);
    EXPECT_EQ(list.FindSpatializer(false, "Spatial"), nullptr) << "exact names only";
    EXPECT_EQ(list.FindSpatializer(false, ""), nullptr);

    g_Releases = 0;
    // Removes "Goes away". "Spatial one" then moves from place 2 to place 1, so places are not
    // stable and entry pointers have to be fetched again after each refresh.
    g_FirstOffers.erase(g_FirstOffers.begin() + 1);
    entries = list.Refresh(false, count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(g_Releases, 2) << "every unit made from the lost definition was released";
    EXPECT_STREQ(entries[1]->GetDefinition().name, "Spatial one") << "the last entry took the free place";
    // The registrations stay, but both callbacks now offer nothing, so the refresh drops every
    // remaining entry.
    g_FirstOffers.clear();
    g_SecondOffering = false;
    list.Refresh(false, count);
    EXPECT_EQ(count, 0u);
}
} // namespace
