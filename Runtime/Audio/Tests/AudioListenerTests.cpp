#include <gtest/gtest.h>
#include "Runtime/Audio/Tests/AudioPlaybackTestSupport.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Testing/Foundation/StepGrowth.h"

namespace
{
class AudioListenerTest : public audiotest::AudioSceneTest
{
protected:
    void SetUp() override
    {
        audiotest::AudioSceneTest::SetUp();
        m_PreviousTime = GetManagerFromSlot(kTimeManagerSlot);
        m_Time = Make<TimeManager>();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        m_Time->SetFixedDeltaTime(0.02f);
        m_Time->SetInsideFixedStep(true); // a step of 0.02 s
    }

    void TearDown() override
    {
        SetManagerInSlot(kTimeManagerSlot, m_PreviousTime);
        audiotest::AudioSceneTest::TearDown();
    }

    struct Attributes
    {
        FMOD_VECTOR position, velocity, forward, up;
    };
    Attributes KitListener() const
    {
        Attributes attributes = {};
        Kit()->get3DListenerAttributes(0, &attributes.position, &attributes.velocity, &attributes.forward, &attributes.up);
        return attributes;
    }

    GameManager* m_PreviousTime = nullptr;
    TimeManager* m_Time = nullptr;
};

TEST_F(AudioListenerTest, TheKitsListenerFollowsTheGameObjectWithItsVelocity)
{
    ASSERT_FLOAT_EQ(m_Time->GetInvDeltaTime(), 50.0f);
    GameObject& ear = Place("Ear", Vector3f(1.0f, 2.0f, 3.0f));
    AudioListener& listener = Attach<AudioListener>(ear);
    EXPECT_EQ(m_Manager->GetAudioListener(), &listener);
    Attributes still = KitListener();
    EXPECT_FLOAT_EQ(still.position.x, 1.0f);
    EXPECT_FLOAT_EQ(still.velocity.x, 0.0f); // it did not move

    // One unit along x in a step of 0.02 s: 50 units per second.
    SceneBuilder::TransformOf(ear).SetPosition(Vector3f(2.0f, 2.0f, 3.0f));
    listener.Update();
    EXPECT_EQ(listener.GetUpdatePhase(), AudioListener::kPhaseFrame); // nothing here registers rigid bodies
    const Attributes moved = KitListener();
    EXPECT_FLOAT_EQ(moved.position.x, 2.0f);
    EXPECT_FLOAT_EQ(moved.velocity.x, 50.0f);
    EXPECT_FLOAT_EQ(moved.velocity.y, 0.0f);
    listener.FixedUpdate(); // the frame update is its phase: the fixed step changes nothing
    EXPECT_FLOAT_EQ(KitListener().velocity.x, 50.0f);
    listener.Update();
    EXPECT_FLOAT_EQ(KitListener().velocity.x, 0.0f);
}

TEST_F(AudioListenerTest, OnlyTheRotationTurnsTheListener)
{
    GameObject& ear = Place("Ear");
    Transform& transform = SceneBuilder::TransformOf(ear);
    transform.SetLocalScale(Vector3f(3.0f, 0.5f, 2.0f));
    // A quarter turn about y: forward becomes +x, up stays +y.
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.5707963f));
    Attach<AudioListener>(ear);
    const Attributes turned = KitListener();
    EXPECT_NEAR(turned.forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.forward.z, 0.0f, 1e-5f);
    EXPECT_NEAR(turned.up.y, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.up.x * turned.up.x + turned.up.y * turned.up.y + turned.up.z * turned.up.z, 1.0f, 1e-5f);
}

TEST_F(AudioListenerTest, SourcesMeasureToTheFirstListenerAndTheLaterOneWinsTheKit)
{
    AudioListener& first = Attach<AudioListener>(Place("First", Vector3f(0.0f, 0.0f, 4.0f)));
    AudioListener& second = Attach<AudioListener>(Place("Second", Vector3f(0.0f, 0.0f, 100.0f)));
    EXPECT_EQ(m_Manager->GetAudioListener(), &first);
    first.Update();
    second.Update();
    EXPECT_FLOAT_EQ(KitListener().position.z, 100.0f);

    AudioSource& source = Speaker(Place("Speaker"));
    EXPECT_NEAR(source.GetAttenuation(), 0.25f, 1e-5f); // 4 units from the first listener
    first.SetEnabled(false);
    EXPECT_EQ(m_Manager->GetAudioListener(), &second);
    EXPECT_NEAR(source.GetAttenuation(), 0.01f, 1e-5f);
}

// A listener on every level of a chain below moving content (a tracked scene's), each updated every
// frame as the manager does: reading its world pose and world-to-local matrix costs one level, not a
// walk to the root, and the matrix still takes the listener's own position to its origin.
TEST_F(AudioListenerTest, ListenersOnEveryLevelOfAMovedChainReadTheirPosesInLinearSteps)
{
    const auto stepsForFrames = [&](int depth) {
        std::vector<AudioListener*> listeners;
        Transform* root = nullptr;
        Transform* father = nullptr;
        for (int level = 0; level < depth; ++level)
        {
            GameObject& link = Place("Link", Vector3f(0.0f, 0.1f, 0.0f));
            Transform& transform = SceneBuilder::TransformOf(link);
            if (father != nullptr)
                transform.SetParent(father, 0);
            else
                root = &transform;
            transform.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 0.01f));
            listeners.push_back(&Attach<AudioListener>(link));
            father = &transform;
        }
        const uint64_t before = Transform::GetWorldPoseStepCount();
        for (int frame = 0; frame < 3; ++frame)
        {
            root->SetLocalPosition(Vector3f(float(frame), 0.0f, 0.0f));
            for (AudioListener* listener : listeners)
                listener->Update();
        }
        const uint64_t steps = Transform::GetWorldPoseStepCount() - before;
        const Vector3f leafOrigin = listeners.back()->GetListenerMatrix().MultiplyPoint3(father->GetPosition());
        EXPECT_NEAR(leafOrigin.x, 0.0f, 1e-3f);
        EXPECT_NEAR(leafOrigin.y, 0.0f, 1e-3f);
        EXPECT_NEAR(leafOrigin.z, 0.0f, 1e-3f);
        return steps;
    };
    ExpectStepsGrowLinearly(stepsForFrames(200), stepsForFrames(400), 200, "levels", "ancestor reads");
}

// A listener on every level of a chain chooses its update phase once: with no rigid-body class
// registered the answer is the frame for each without reading a level of the chain, where a walk
// from each to the root would read the chain's depth squared.
TEST_F(AudioListenerTest, ListenersOnEveryLevelOfAChainChooseTheirPhaseWithoutWalkingIt)
{
    const auto levelsRead = [&](int depth) {
        Transform* father = nullptr;
        std::vector<AudioListener*> listeners;
        for (int level = 0; level < depth; ++level)
        {
            GameObject& link = Place("Link");
            if (father != nullptr)
                SceneBuilder::TransformOf(link).SetParent(father, 0);
            father = &SceneBuilder::TransformOf(link);
            listeners.push_back(&Attach<AudioListener>(link));
        }
        const uint64_t before = AudioManager::GetUpdatePhaseLevelCount();
        for (AudioListener* listener : listeners)
        {
            listener->Update();
            EXPECT_EQ(listener->GetUpdatePhase(), AudioListener::kPhaseFrame);
        }
        return AudioManager::GetUpdatePhaseLevelCount() - before;
    };
    const uint64_t at200 = levelsRead(200);
    const uint64_t at400 = levelsRead(400);
    ExpectStepsGrowLinearly(at200, at400, 200, "levels", "levels read");
    EXPECT_EQ(at400, 0u) << "with no rigid-body class registered no level is read";
}
} // namespace
