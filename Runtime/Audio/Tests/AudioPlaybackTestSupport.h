/*
 * Gives playback tests a fixture that sets up the message dispatch table, the scene and the
 * started manager in that order, and takes them down in reverse. A test calls Place for an active
 * object, hands it to Speaker or Attach for a component, and then drives playback through the
 * source, the manager and the kit. Sources made by Speaker share m_Clip, so a change to that
 * clip's fields reaches all of them.
 */
#pragma once
// Audio components on game objects of a small scene over a started audio manager, with a
// preloaded one-second tone to play.
#include <memory>
#include "Runtime/Audio/Clips/AudioClip.h"
#include "Runtime/Audio/Listeners/AudioListener.h"
#include "Runtime/Audio/Sources/AudioSource.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

namespace audiotest
{
inline void RegisterAudioMessageHandlers()
{
    AudioSource::RegisterMessageHandlers();
    AudioListener::RegisterMessageHandlers();
    MonoBehaviour::RegisterEngineMessageHandler();
}

class AudioSceneTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        SceneTestEnvironment::BuildDispatchTable({}, &RegisterAudioMessageHandlers);
        m_Scene = std::make_unique<SceneBuilder>();
        ConfigureManager();
        Start();
        m_Clip = Make<AudioClip>();
        m_Clip->m_Resource.m_Source = WriteTone("second.wav", 48000, 48000).c_str();
        // These fields repeat what the file holds, and must change with it: 48000 samples at 48000
        // Hz in one channel last 1.0 second.
        m_Clip->m_Frequency = 48000;
        m_Clip->m_Channels = 1;
        m_Clip->m_Length = 1.0f;
        m_Clip->AwakeAfterLoad(0);
    }

    void TearDown() override
    {
        // The scene goes before the dispatch table, so the table exists for as long as the scene's
        // objects do.
        m_Scene.reset();
        SceneTestEnvironment::DestroyDispatchTable();
        AudioManagerTest::TearDown();
    }

    GameObject& Place(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f))
    {
        GameObject& gameObject = m_Scene->Create(name);
        SceneBuilder::Activate(gameObject);
        SceneBuilder::TransformOf(gameObject).SetPosition(position);
        return gameObject;
    }

    template<class T>
    T& Attach(GameObject& gameObject)
    {
        T* component = ObjectCast<T>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AttachComponent(*component);
        return *component;
    }

    // Settings the kit starts with (voice counts and the like), set before it starts.
    virtual void ConfigureManager() {}

    // A source of the tone that waits for Play.
    AudioSource& Speaker(GameObject& gameObject)
    {
        // Attach is not used here because the settings must be in place before the component joins
        // an object that is already active: with m_PlayOnAwake still set, the source could start
        // at once.
        AudioSource* source = ObjectCast<AudioSource>(CreateObjectOfClass(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        source->m_PlayOnAwake = false;
        source->m_audioClip = m_Clip;
        // A new source has a single pan level key of 1, which makes it 3-D. Once that key is
        // removed, CheckConsistency fills the empty curve, so the two calls must keep this order.
        source->panLevelCustomCurve.RemoveKeys(0, 1);
        source->CheckConsistency(); // a 2-D source: distance does not change its level
        gameObject.AttachComponent(*source);
        return *source;
    }

    // The source must have a channel, so Play comes first; the result counts samples, not
    // milliseconds.
    static unsigned int PositionOf(const AudioSource& source)
    {
        unsigned int position = 0;
        source.GetChannel()->GetFMODChannel()->getPosition(&position, FMOD_TIMEUNIT_PCM);
        return position;
    }

    static uint64_t StartDelayOf(const AudioSource& source)
    {
        uint32_t high = 0;
        uint32_t low = 0;
        source.GetChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &high, &low);
        // The widening comes before the shift, as shifting a 32-bit value by 32 is undefined. High
        // 1 and low 5 give 4294967301.
        return (uint64_t(high) << 32) | low;
    }

    std::unique_ptr<SceneBuilder> m_Scene;
    AudioClip* m_Clip = nullptr;
};
} // namespace audiotest
