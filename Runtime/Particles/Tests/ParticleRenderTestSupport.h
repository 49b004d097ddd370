/*
 * Each test here draws through a recording device put in place of the global one, so it can
 * inspect the chunks a renderer submitted. SetUp and TearDown bracket the test: the registry is
 * rebuilt and the device swapped on the way in, and both are undone on the way out. In between, a
 * test asks MakeEmitter for a quiet system, writes known particles with Place, renders with
 * m_Channels and decodes the recorded bytes with QuadVertices.
 */
#pragma once
#include <cstring>
#include <memory>
#include <vector>
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Particles/Rendering/ParticleRenderParams.h"
#include "Runtime/Particles/Tests/ParticleTestSupport.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

// Particle systems drawn on the recording device (identity view, no current camera) from
// particles the test places; a fresh renderer registry per test.
class ParticleRenderTest : public ParticleSystemTest
{
protected:
    void SetUp() override
    {
        ParticleSystemTest::SetUp();
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
        m_Previous = GetGfxDeviceUnchecked();
        m_Device = std::make_unique<RecordingGfxDevice>(kGfxRendererNull, 64, 64);
        SetGfxDevice(m_Device.get());
        m_Channels.Bind(kShaderChannelVertex, 0);
        m_Channels.Bind(kShaderChannelColor, 1);
    }
    void TearDown() override
    {
        ParticleSystemTest::TearDown();
        // Flushed after the base has torn down its objects but while the registry and the
        // recording device still exist, since the updates work on both.
        ProcessPendingRendererUpdates(true);
        DestroyRendererSceneRegistry();
        // The global pointer goes back before the recorder is freed, so it never points at a
        // deleted device.
        SetGfxDevice(m_Previous);
        m_Device.reset();
    }

    // A stopped system (with its renderer) on an active object, below parent when given.
    ParticleSystem& MakeEmitter(const char* name, ParticleSystem* parent = nullptr)
    {
        ParticleSystem& system = MakeSystem(name);
        // Stop leaves existing particles alone, so Clear has to follow it to give an empty,
        // non-playing system.
        system.Stop();
        system.Clear(false);
        if (parent != nullptr)
            SceneBuilder::TransformOf(system.GetGameObject()).SetParent(&SceneBuilder::TransformOf(parent->GetGameObject()));
        return system;
    }
    static void DestroyComponentOf(ParticleSystem& system, int classID)
    {
        GameObject& gameObject = system.GetGameObject();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentAt(i);
            if (component->GetClassIDVirtual() != classID)
                continue;
            // Deactivated while still attached, then detached, then destroyed. The return matters
            // too: after the detach the index and count of the loop no longer match the list.
            component->Deactivate(kDeactivateDestroyComponent);
            gameObject.DetachComponentAt(i);
            DestroyObject(component);
            return;
        }
    }
    // count particles of size 1, white, along +x one unit apart at z 5, ages 0; the bounds come
    // from them, not from the closed form.
    static void Place(ParticleSystem& system, uint64_t count)
    {
        system.GetState().proceduralInvalid = true;
        ParticleStorage& storage = system.GetParticles();
        storage.Resize(count);
        for (uint64_t i = 0; i < count; ++i)
        {
            storage.position[i] = Vector3f(float(i), 0.0f, 5.0f);
            storage.velocity[i] = storage.animatedVelocity[i] = Vector3f();
            storage.rotation[i] = 0.0f;
            storage.size[i] = 1.0f;
            storage.color[i] = ColorRGBA32(255, 255, 255, 255);
            storage.randomSeed[i] = uint32_t(i);
            storage.age[i] = 0.0f;
            storage.invStartLifetime[i] = 1.0f;
        }
    }
    static std::vector<ParticleQuadVertex> QuadVertices(const RecordedDynamicChunk& chunk)
    {
        // The division drops an incomplete trailing vertex, and the copy avoids reading vertices
        // through a byte buffer of unknown alignment.
        std::vector<ParticleQuadVertex> vertices(chunk.vertexBytes.size() / sizeof(ParticleQuadVertex));
        std::memcpy(vertices.data(), chunk.vertexBytes.data(), vertices.size() * sizeof(ParticleQuadVertex));
        return vertices;
    }
    RecordingGfxDevice& Device() { return *m_Device; }

    ChannelBindingMap m_Channels;
    std::unique_ptr<RecordingGfxDevice> m_Device;
    GfxDevice* m_Previous = nullptr;
};
