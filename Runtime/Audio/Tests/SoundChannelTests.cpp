/*
 * Tests what a sound channel does with values set before its kit channel exists, with setters
 * called on a started one, and with ending or being stopped. A test closes g_OpenGate to hold a
 * non-blocking sound in loading, sets values that the instance buffers, then opens the gate and
 * updates until the kit channel appears. What arrived is read back from the kit channel, and
 * refused calls are read from the captured log. The gate has to be closed before the load and
 * opened before waiting for it.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Audio/Tests/SoundTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
using soundtest::g_OpenGate;

// Keeps the stopped instances in the order they were reported. A channel that ran to its end is
// already destroyed when a test looks at the list, so the pointers serve for comparing addresses
// and must not be dereferenced.
class RecordingOwner : public SoundChannelOwner
{
public:
    void OnChannelStopped(SoundChannelInstance& channel) override { stopped.push_back(&channel); }
    std::vector<SoundChannelInstance*> stopped;
};

class SoundChannelTest : public soundtest::SoundSystem
{
protected:
    // A channel of a sound still loading.
    SoundChannel PendingChannel(FMOD_MODE extraMode = 0)
    {
        // The gate closes before the load begins; otherwise the sound could be loaded first and
        // the channel would start at once, with nothing buffered.
        g_OpenGate = false;
        m_Sound = Load(FMOD_NONBLOCKING | extraMode);
        return m_Sound.CreateChannel(false);
    }

    // Returns void because gtest's fatal assertions need a void function. A failed wait ends this
    // helper, not the test that called it.
    void FinishLoading(const SoundChannel& channel)
    {
        g_OpenGate = true;
        ASSERT_TRUE(UpdateUntil([&] { return channel->GetFMODChannel() != nullptr; }));
    }

    std::vector<std::string> KitErrorCalls(const LogCapture& log) const
    {
        std::vector<std::string> calls;
        for (const std::string& message : log.Messages())
        {
            // Sixteen is the length of the search text. From "Error executing channel->setPan(pan)
            // (text)" the cut runs from behind those 16 characters to the last " (", leaving
            // "channel->setPan(pan)". An error text with a " (" of its own would move the cut.
            const size_t start = message.find("Error executing ");
            if (message.rfind("Runtime/Audio/sound/SoundChannel(", 0) == 0 && start != std::string::npos)
                calls.push_back(message.substr(start + 16, message.rfind(" (") - start - 16));
        }
        return calls;
    }

    SoundHandle m_Sound;
};

TEST_F(SoundChannelTest, BufferedValuesReachTheKitInTheirOrderBeforeUnpausing)
{
    SoundChannel channel = PendingChannel();
    ASSERT_TRUE(channel.IsValid());
    // Values the kit refuses (a 2-D sound, out-of-range levels) show the order they are sent in;
    // the others must have arrived by the time the channel runs.
    const FMOD_VECTOR position{1, 2, 3};
    EXPECT_EQ(channel->set3DAttributes(&position, nullptr), FMOD_OK);
    EXPECT_EQ(channel->set3DSpread(400.0f), FMOD_OK);
    EXPECT_EQ(channel->set3DPanLevel(2.0f), FMOD_OK);
    EXPECT_EQ(channel->set3DMinMaxDistance(5.0f, 1.0f), FMOD_OK);
    EXPECT_EQ(channel->set3DDopplerLevel(-1.0f), FMOD_OK);
    EXPECT_EQ(channel->setPriority(300), FMOD_OK);
    // From here on the values are ones the kit accepts, so they must not turn up among the logged
    // errors.
    EXPECT_EQ(channel->setPan(-0.5f), FMOD_OK);
    EXPECT_EQ(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 9600), FMOD_OK);
    EXPECT_EQ(channel->SetLoop(true), FMOD_OK);
    EXPECT_EQ(channel->setMute(true), FMOD_OK);
    channel->volume = 0.5f;
    channel->m_Pitch = 2.0f;
    EXPECT_TRUE(channel->GetBuffer().IsPending(SoundChannelInstance::ParameterBuffer::kAnyPending));

    LogCapture log;
    FinishLoading(channel);
    // The setters ran in another order, with the priority sixth, yet the kit gets it first. The
    // list checks the order of the flush, not that of the calls.
    EXPECT_EQ(KitErrorCalls(log), (std::vector<std::string>{
                                      "channel->setPriority(priority)",
                                      "channel->set3DAttributes(&pos, &vel)",
                                      "channel->set3DDopplerLevel(dopplerlevel)",
                                      "channel->set3DMinMaxDistance(minDist, maxDist)",
                                      "channel->set3DPanLevel(panlevel)",
                                      "channel->set3DSpread(spread)",
                                  }));
    // A refused value is cleared from the pending set just like an accepted one.
    EXPECT_FALSE(channel->GetBuffer().IsPending(SoundChannelInstance::ParameterBuffer::kAnyPending));
    FMOD::Channel* kit = channel->GetFMODChannel();
    // The variables start out different from the expected results, so a getter that writes nothing
    // fails the test.
    bool muted = false;
    bool paused = true;
    float volume = 0.0f;
    float frequency = 0.0f;
    FMOD_MODE mode = 0;
    unsigned int low = 0;
    kit->getMute(&muted);
    kit->getPaused(&paused);
    kit->getVolume(&volume);
    kit->getFrequency(&frequency);
    kit->getMode(&mode);
    kit->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, nullptr, &low);
    EXPECT_TRUE(muted);
    EXPECT_FALSE(paused);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    EXPECT_FLOAT_EQ(channel->m_BaseFrequency, 48000.0f);
    // The pitch scales the base frequency: 48000 x 2.0 = 96000.
    EXPECT_FLOAT_EQ(frequency, 96000.0f);
    EXPECT_EQ(mode & FMOD_LOOP_NORMAL, FMOD_LOOP_NORMAL);
    EXPECT_EQ(low, 9600u);
}

TEST_F(SoundChannelTest, AVelocityAloneWaitsForAPosition)
{
    using Buffer = SoundChannelInstance::ParameterBuffer;
    SoundChannel channel = PendingChannel(FMOD_3D);
    const FMOD_VECTOR velocity{4, 5, 6};
    // With a null position only the velocity is marked pending. Both go to the kit in one call,
    // which is not made without a position, so the kit still answers 0 and not 4.
    channel->set3DAttributes(nullptr, &velocity);
    EXPECT_TRUE(channel->GetBuffer().IsPending(Buffer::kVelocity));
    EXPECT_FALSE(channel->GetBuffer().IsPending(Buffer::kPosition));
    FinishLoading(channel);
    FMOD_VECTOR kitPosition{};
    FMOD_VECTOR kitVelocity{};
    channel->GetFMODChannel()->get3DAttributes(&kitPosition, &kitVelocity);
    EXPECT_EQ(kitVelocity.x, 0.0f);

    // Given with a later position, both arrive.
    SoundChannel second = m_Sound.CreateChannel(true);
    // The sound is loaded by now, so this channel has its kit channel from the start and the
    // setter reaches it directly.
    ASSERT_NE(second->GetFMODChannel(), nullptr);
    const FMOD_VECTOR position{1, 2, 3};
    EXPECT_EQ(second->set3DAttributes(&position, &velocity), FMOD_OK);
    second->GetFMODChannel()->get3DAttributes(&kitPosition, &kitVelocity);
    EXPECT_EQ(kitPosition.z, 3.0f);
    EXPECT_EQ(kitVelocity.z, 6.0f);
}

TEST_F(SoundChannelTest, SettersOnAStartedChannelCallTheKitAndLogItsErrors)
{
    SoundHandle sound = Load();
    SoundChannel channel = sound.CreateChannel(true);
    ASSERT_NE(channel->GetFMODChannel(), nullptr);
    LogCapture log;
    // Here the kit's error comes back to the caller, while a buffered setter answers FMOD_OK even
    // for a value the kit refuses later. The logged call names m_FMODChannel here and channel in a
    // flush, which tells the two paths apart.
    EXPECT_EQ(channel->set3DDopplerLevel(9.0f), FMOD_ERR_INVALID_PARAM);
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Messages()[0].rfind("Runtime/Audio/sound/SoundChannel(", 0), 0u);
    EXPECT_NE(log.Messages()[0].find(") : Error executing m_FMODChannel->set3DDopplerLevel(dopplerlevel) ("), std::string::npos);
    EXPECT_FALSE(channel->GetBuffer().IsPending(SoundChannelInstance::ParameterBuffer::kDopplerLevel));

    // The buffered delay is what getDelay answers, whatever the kit made of it.
    EXPECT_EQ(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 7, 8), FMOD_OK);
    unsigned int high = 0;
    unsigned int low = 0;
    EXPECT_EQ(channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low), FMOD_OK);
    // The two numbers are the high and low 32 bits of one DSP clock value; unequal ones would show
    // a swap.
    EXPECT_EQ(high, 7u);
    EXPECT_EQ(low, 8u);

    // Null reverb properties store nothing but still reach the kit.
    FMOD_REVERB_CHANNELPROPERTIES reverb{-100, 0, 0, 0, 0, 0};
    EXPECT_EQ(channel->setReverbProperties(&reverb), FMOD_OK);
    EXPECT_EQ(channel->setReverbProperties(nullptr), FMOD_ERR_INVALID_PARAM);
    FMOD_REVERB_CHANNELPROPERTIES read{};
    EXPECT_EQ(channel->getReverbProperties(&read), FMOD_OK);
    EXPECT_EQ(read.Direct, -100);
}

TEST_F(SoundChannelTest, AChannelThatEndsDestroysItsObjectAndTellsItsOwner)
{
    SoundHandle sound = Load();
    RecordingOwner owner;
    SoundChannel channel = sound.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    // The address is taken while the handle is valid: once the channel has ended the handle is
    // empty, and the comparison below still needs it.
    SoundChannelInstance* instance = channel.Get();
    instance->owner = &owner;
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    ASSERT_EQ(m_System->mixFrames(9600), FMOD_OK); // the tone is 4800 frames long
    // The kit's own update delivers the end of the channel; the manager's Update plays no part
    // here.
    m_System->update();
    EXPECT_FALSE(channel.IsValid());
    EXPECT_EQ(owner.stopped, std::vector<SoundChannelInstance*>{instance});
    EXPECT_EQ(m_Manager->GetChannelCount(), 0);

    // Stopping a channel that never had a kit channel marks it and tells the owner at once.
    SoundChannel pending = PendingChannel();
    pending->owner = &owner;
    pending->Stop();
    // Unlike after a natural end, the handle stays valid, so the channel can still be asked for
    // its state.
    EXPECT_TRUE(pending->IsStopped());
    EXPECT_EQ(owner.stopped.size(), 2u);
    bool pendingPlaying = true;
    EXPECT_EQ(pending->isPlaying(&pendingPlaying), FMOD_OK);
    EXPECT_FALSE(pendingPlaying);
}
} // namespace
