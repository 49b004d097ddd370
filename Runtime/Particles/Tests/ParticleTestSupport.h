#pragma once
#include <memory>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemManager.h"
#include "Runtime/Particles/Rendering/ParticleSystemRenderer.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/Testing/ObjectModel/SteppedTimeManager.h"

// The message handlers of the particle classes and their renderer base.
inline void RegisterParticleMessageHandlers()
{
    Renderer::InitializeClass();
    ParticleSystem::RegisterMessageHandlers();
    ParticleSystemRenderer::InitializeClass();
}

// Scenes of particle systems with the message table the systems need.
class ParticleSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What the class initialisers do in the engine.
        SceneTestEnvironment::BuildDispatchTable({}, &RegisterParticleMessageHandlers);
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
