// The DSP network: group chains and their heads, connections, effects and their callbacks.
#include "Platform/AudioKit/Tests/KitTestSupport.h"

namespace
{
using kittest::ManualSystem;
using kittest::WavContents;

class AudioKitNetwork : public ManualSystem
{
protected:
    // The description starts zeroed, so a callback that is not given stays null. The check is an
    // EXPECT because a gtest ASSERT returns without a value and would not compile here. The new
    // unit is in no chain until a test adds it.
    FMOD::DSP* Effect(FMOD_DSP_READCALLBACK read, FMOD_DSP_CREATECALLBACK create = nullptr)
    {
        FMOD_DSP_DESCRIPTION description{};
        std::snprintf(description.name, sizeof(description.name), "Effect");
        description.read = read;
        description.create = create;
        FMOD::DSP* dsp = nullptr;
        EXPECT_EQ(m_System->createDSP(&description, &dsp), FMOD_OK);
        return dsp;
    }
};

// The buffers are interleaved and length counts frames, so a stereo block of 512 frames is 1024
// floats to scale.
FMOD_RESULT Halve(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int channels, int)
{
    for (unsigned int index = 0; index < length * unsigned(channels); ++index)
        out[index] = in[index] * 0.5f;
    return FMOD_OK;
}

// Reports success without touching the output buffer, so whatever the kit left there is what would
// be heard.
FMOD_RESULT WritesNothing(FMOD_DSP_STATE*, float*, float*, unsigned int, int, int)
{
    return FMOD_OK;
}

// Its error code is the one createDSP is expected to pass back unchanged.
FMOD_RESULT RefusesToStart(FMOD_DSP_STATE*)
{
    return FMOD_ERR_UNSUPPORTED;
}

std::string NameOf(FMOD::DSP* dsp)
{
    char name[32] = {};
    dsp->getInfo(name, nullptr, nullptr, nullptr, nullptr);
    return name;
}

TEST_F(AudioKitNetwork, GroupsNestAndAnAddedUnitBecomesTheHeadAboveTheGroupsMixer)
{
    FMOD::ChannelGroup* master = nullptr;
    ASSERT_EQ(m_System->getMasterChannelGroup(&master), FMOD_OK);
    FMOD::ChannelGroup* outer = nullptr;
    FMOD::ChannelGroup* inner = nullptr;
    ASSERT_EQ(m_System->createChannelGroup("outer", &outer), FMOD_OK);
    ASSERT_EQ(m_System->createChannelGroup("inner", &inner), FMOD_OK);
    FMOD::ChannelGroup* parent = nullptr;
    inner->getParentGroup(&parent);
    EXPECT_EQ(parent, master) << "a new group plays into the master group";
    ASSERT_EQ(outer->addGroup(inner), FMOD_OK);
    inner->getParentGroup(&parent);
    EXPECT_EQ(parent, outer);
    // outer already holds inner, so this would make a ring with no way up to the master.
    EXPECT_EQ(inner->addGroup(outer), FMOD_ERR_INVALID_PARAM) << "no group goes under its own descendant";
    int count = -1;
    master->getNumGroups(&count);
    // Only direct children count: outer remains, while inner has moved beneath it.
    EXPECT_EQ(count, 1);

    FMOD::DSP* mixer = nullptr;
    // Taken before the effect goes in, while the group's own mixer is still the head, to compare
    // against later.
    ASSERT_EQ(master->getDSPHead(&mixer), FMOD_OK);
    FMOD::DSP* added = Effect(Halve);
    ASSERT_EQ(master->addDSP(added, nullptr), FMOD_OK);
    FMOD::DSP* head = nullptr;
    master->getDSPHead(&head);
    EXPECT_EQ(head, added);
    // head → soundcard above; head ← master mixer ← the child group's head below.
    FMOD::DSP* above = nullptr;
    ASSERT_EQ(head->getOutput(0, &above, nullptr), FMOD_OK);
    EXPECT_EQ(NameOf(above), "Soundcard");
    FMOD::DSP* below = nullptr;
    ASSERT_EQ(head->getInput(0, &below, nullptr), FMOD_OK);
    EXPECT_EQ(below, mixer);
    FMOD::DSP* outerHead = nullptr;
    outer->getDSPHead(&outerHead);
    // Steps one unit further down, reusing below: from the master's mixer to what feeds it.
    ASSERT_EQ(below->getInput(0, &below, nullptr), FMOD_OK);
    EXPECT_EQ(below, outerHead);

    // Taken out again, the chain closes behind it.
    ASSERT_EQ(added->remove(), FMOD_OK);
    master->getDSPHead(&head);
    EXPECT_EQ(head, mixer);
    mixer->getOutput(0, &above, nullptr);
    EXPECT_EQ(NameOf(above), "Soundcard");
    EXPECT_EQ(added->release(), FMOD_OK);
}

TEST_F(AudioKitNetwork, AConnectionThatWouldCloseALoopIsRefused)
{
    FMOD::DSP* a = nullptr;
    FMOD::DSP* b = nullptr;
    m_System->createDSPByType(FMOD_DSP_TYPE_MIXER, &a);
    m_System->createDSPByType(FMOD_DSP_TYPE_MIXER, &b);
    ASSERT_EQ(a->addInput(b, nullptr), FMOD_OK);
    EXPECT_EQ(b->addInput(a, nullptr), FMOD_ERR_DSP_CONNECTION);
    EXPECT_EQ(a->addInput(a, nullptr), FMOD_ERR_DSP_CONNECTION);
    // Drops the inputs and keeps the outputs. With the link from b to a gone, the reverse link
    // below no longer closes a loop.
    ASSERT_EQ(a->disconnectAll(true, false), FMOD_OK);
    int inputs = -1;
    a->getNumInputs(&inputs);
    EXPECT_EQ(inputs, 0);
    EXPECT_EQ(b->addInput(a, nullptr), FMOD_OK);
}

TEST_F(AudioKitNetwork, EffectsProcessTheGroupsMixAndOnesThatWriteNothingLeaveSilence)
{
    // 16384 of 32768 decodes to 0.5, the level the checks below start from. The 4096 frames
    // outlast the 1536 mixed.
    const std::vector<int16_t> half(4096, 16384);
    FMOD::Sound* sound = RawSound(half, 1, 48000, FMOD_LOOP_NORMAL);
    FMOD::ChannelGroup* group = nullptr;
    m_System->createChannelGroup("fx", &group);
    FMOD::Channel* channel = nullptr;
    m_System->playSound(FMOD_CHANNEL_FREE, sound, false, &channel);
    channel->setChannelGroup(group);
    FMOD::DSP* halve = Effect(Halve);
    group->addDSP(halve, nullptr);
    m_System->mixFrames(512);
    halve->setBypass(true);
    m_System->mixFrames(512);
    halve->remove();
    FMOD::DSP* silent = Effect(WritesNothing);
    group->addDSP(silent, nullptr);
    m_System->mixFrames(512);

    // Each 512-frame block is sampled 100 frames in: 100 is halved to 0.25, 612 (512 + 100) passes
    // through at 0.5, and 1124 (1024 + 100) falls under the effect that writes nothing.
    const WavContents wav = Finish();
    EXPECT_NEAR(wav.At(100, 0), 0.25f, 1e-5f);
    EXPECT_NEAR(wav.At(612, 0), 0.5f, 1e-5f) << "bypassed";
    EXPECT_EQ(wav.At(1124, 0), 0.0f);
}

TEST_F(AudioKitNetwork, AnEffectWhoseCreateFailsIsNotMade)
{
    FMOD_DSP_DESCRIPTION description{};
    description.create = RefusesToStart;
    // A non-null start value shows that the failed call itself cleared the pointer; it is never
    // dereferenced.
    FMOD::DSP* dsp = reinterpret_cast<FMOD::DSP*>(1);
    EXPECT_EQ(m_System->createDSP(&description, &dsp), FMOD_ERR_UNSUPPORTED);
    EXPECT_EQ(dsp, nullptr);
}

TEST_F(AudioKitNetwork, AReleasedGroupHandsItsChannelsAndGroupsToTheMaster)
{
    FMOD::ChannelGroup* master = nullptr;
    m_System->getMasterChannelGroup(&master);
    FMOD::ChannelGroup* doomed = nullptr;
    FMOD::ChannelGroup* child = nullptr;
    m_System->createChannelGroup("doomed", &doomed);
    m_System->createChannelGroup("child", &child);
    doomed->addGroup(child);
    FMOD::Channel* channel = nullptr;
    m_System->playSound(FMOD_CHANNEL_FREE, RawSound(std::vector<int16_t>(48000, 16384)), false, &channel);
    channel->setChannelGroup(doomed);
    // The channel and the child group are both still attached here, so release must rehome them
    // rather than end them.
    ASSERT_EQ(doomed->release(), FMOD_OK);
    FMOD::ChannelGroup* group = nullptr;
    channel->getChannelGroup(&group);
    EXPECT_EQ(group, master);
    child->getParentGroup(&group);
    EXPECT_EQ(group, master);
    EXPECT_EQ(master->release(), FMOD_ERR_INVALID_HANDLE) << "the kit owns the master group";
    // Mixing after the move shows that the channel still reaches the output and is not just listed
    // under the master.
    m_System->mixFrames(256);
    EXPECT_NEAR(Finish().At(10, 0), 0.5f, 1e-5f);
}
} // namespace
