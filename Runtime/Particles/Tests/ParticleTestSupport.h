#pragma once
#include <memory>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// A time manager on a clock the test moves: Frame(dt) makes the next frame dt seconds long.
class ParticleTestTime
{
public:
    ParticleTestTime()
    {
        m_Time = ObjectCast<TimeManager>(CreateObjectOfClass(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        m_Time->Reset();
        m_Time->SetClockForTesting(&m_Clock);
        m_Time->SetMaximumDeltaTime(100000.0f);
        m_Time->ResetTime(false);
        // Time stands still on the first frame after a reset and takes the fixed step on the
        // second; from then on a frame lasts what the clock moved.
        Frame(0.02);
        Frame(0.02);
    }
    ~ParticleTestTime()
    {
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DestroyObject(m_Time);
    }
    ParticleTestTime(const ParticleTestTime&) = delete;
    ParticleTestTime& operator=(const ParticleTestTime&) = delete;

    void Frame(double seconds)
    {
        m_Clock.seconds += seconds;
        m_Time->Update();
    }
    TimeManager& Get() { return *m_Time; }

private:
    class Clock final : public IRealtimeClock
    {
    public:
        double GetTimeSinceStartup() override { return seconds; }
        double seconds = 10.0;
    };
    Clock m_Clock;
    TimeManager* m_Time = nullptr;
};

// Scenes of particle systems with the message table the systems need.
class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What the class initialiser does in the engine.
        SceneTestEnvironment::BuildDispatchTable({}, &ParticleSystem::RegisterMessageHandlers);
        CreateParticleSystemManager();
        m_Scene = std::make_unique<SceneBuilder>();
    }
    void TearDown() override
    {
        m_Scene.reset();
        DestroyParticleSystemManager();
        SceneTestEnvironment::DestroyDispatchTable();
    }

    // A system on a new game object; an active one is awake (and playing, by default) at once.
    ParticleSystem& MakeSystem(const char* name, bool active = true)
    {
        GameObject& gameObject = m_Scene->Create(name, nullptr, active);
        if (active)
            SceneBuilder::Activate(gameObject);
        LabelledString error;
        auto* system = static_cast<ParticleSystem*>(AddComponentWithRequirements(gameObject, kClassParticleSystem, nullptr, &error));
        EXPECT_NE(system, nullptr) << error.c_str();
        return *system;
    }
    ParticleSystemManager& Manager() { return *GetParticleSystemManagerPtr(); }

    std::unique_ptr<SceneBuilder> m_Scene;
};
