#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Audio/Sound/SoundManager.h"
#include "Runtime/Audio/Tests/AudioPlaybackTestSupport.h"
#include "Runtime/Testing/Foundation/LogCapture.h"

namespace
{
constexpr int kVirtualVoices = 8;
constexpr int kRealVoices = 4;
const char kFirstRefusal[] = "Ran out of virtual channels. Sound will not be played.";

// Sources of the tone over a kit of few voices: 8 channels, 4 of them heard.
class AudioSourceVoiceTest : public audiotest::AudioSceneTest
{
protected:
    void ConfigureManager() override
    {
        m_Manager->m_VirtualVoiceCount = kVirtualVoices;
        m_Manager->m_RealVoiceCount = kRealVoices;
    }

    std::vector<AudioSource*> PlaySources(int count)
    {
        std::vector<AudioSource*> sources;
        for (int i = 0; i < count; ++i)
        {
            AudioSource& source = Speaker(Place(("Speaker" + std::to_string(m_Placed++)).c_str()));
            source.Play(0.0);
            sources.push_back(&source);
        }
        return sources;
    }

    // A frame of the audio module: the manager's update, the sounds' update, and a block mixed.
    void Frame()
    {
        m_Manager->Update();
        m_Manager->GetSoundManager()->Update();
        Kit()->mixFrames(1024);
    }

    FMOD_KIT_MIXMEMORY Held() const
    {
        FMOD_KIT_MIXMEMORY memory{};
        FMOD_Kit_GetMixMemory(Kit(), &memory);
        return memory;
    }

    static bool HasVoice(const AudioSource& source)
    {
        return source.GetChannel().IsValid() && source.GetChannel()->GetFMODChannel() != nullptr;
    }

    int m_Placed = 0;
};

// Every source that plays used to make its two groups with their mix buffers at once (132 KB), the
// refused ones too. Now the heard voices hold buffers, the virtual ones their groups alone, and the
// refused ones nothing in the kit, however many.
TEST_F(AudioSourceVoiceTest, TheMixHoldsBuffersForHeardVoicesAndNothingForRefusedSources)
{
    const FMOD_KIT_MIXMEMORY idle = Held();
    PlaySources(kRealVoices);
    Frame();
    const FMOD_KIT_MIXMEMORY heard = Held();
    EXPECT_EQ(heard.groups, idle.groups + 2 * kRealVoices);
    EXPECT_GT(heard.bufferBytes, idle.bufferBytes);

    PlaySources(kVirtualVoices - kRealVoices);
    Frame();
    const FMOD_KIT_MIXMEMORY voices = Held();
    EXPECT_EQ(voices.groups, heard.groups + 2 * (kVirtualVoices - kRealVoices));
    EXPECT_EQ(voices.bufferBytes, heard.bufferBytes) << "virtual voices hold no mix buffers";

    // A size series of refused sources: twice as many hold what half as many hold, nothing.
    for (const int refused : {16, 32})
    {
        std::vector<AudioSource*> waiting = PlaySources(refused / 2);
        Frame();
        const FMOD_KIT_MIXMEMORY held = Held();
        EXPECT_EQ(held.groups, voices.groups) << refused << " refused sources";
        EXPECT_EQ(held.units, voices.units) << refused << " refused sources";
        EXPECT_EQ(held.bufferBytes, voices.bufferBytes) << refused << " refused sources";
        for (AudioSource* source : waiting)
        {
            EXPECT_TRUE(source->GetChannel().IsValid()) << "a refused source keeps its play state";
            EXPECT_FALSE(HasVoice(*source));
            EXPECT_EQ(source->GetDryGroup(), nullptr);
        }
    }
}

TEST_F(AudioSourceVoiceTest, AFreedVoiceIsTakenByAWaitingSourceWhichThenPlays)
{
    std::vector<AudioSource*> playing = PlaySources(kVirtualVoices);
    std::vector<AudioSource*> waiting = PlaySources(2);
    Frame();
    for (AudioSource* source : waiting)
    {
        EXPECT_FALSE(HasVoice(*source));
        EXPECT_FALSE(source->IsPlaying());
    }
    // The first waiting source stops before any voice frees: it leaves the queue.
    waiting[0]->Stop();
    playing[0]->Stop();
    EXPECT_FALSE(HasVoice(*waiting[1]));
    Frame();
    EXPECT_FALSE(waiting[0]->GetChannel().IsValid());
    AudioSource& late = *waiting[1];
    ASSERT_TRUE(HasVoice(late));
    EXPECT_TRUE(late.IsPlaying());
    FMOD::ChannelGroup* group = nullptr;
    late.GetChannel()->GetFMODChannel()->getChannelGroup(&group);
    EXPECT_NE(group, nullptr);
    EXPECT_EQ(group, late.GetDryGroup());
    const unsigned int before = PositionOf(late);
    Kit()->mixFrames(4800);
    EXPECT_GE(PositionOf(late), before + 4800u);

    // Its voice gone, the source gives its groups back.
    late.Stop();
    EXPECT_EQ(late.GetDryGroup(), nullptr);
    EXPECT_EQ(late.GetWetGroup(), nullptr);
}

// Said once a flood, the rest counted in one message when the flood ends; a later flood is said again.
TEST_F(AudioSourceVoiceTest, RefusalsAreSaidOnceAFloodWithTheirCount)
{
    LogCapture log;
    std::vector<AudioSource*> sources = PlaySources(kVirtualVoices + 20);
    Frame();
    Frame();
    EXPECT_EQ(log.Count(kFirstRefusal), 1);
    EXPECT_EQ(log.Entries().size(), 1u);

    for (AudioSource* source : sources)
        source->Stop();
    Frame();
    EXPECT_EQ(log.Count("Ran out of virtual channels for 19 further sounds, refused without another message."), 1);
    EXPECT_EQ(log.Entries().size(), 2u);
    Frame();
    EXPECT_EQ(log.Entries().size(), 2u);

    PlaySources(kVirtualVoices + 1);
    Frame();
    EXPECT_EQ(log.Count(kFirstRefusal), 2);
    EXPECT_EQ(log.Entries().size(), 3u);
}
} // namespace
