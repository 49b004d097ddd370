/*
 * Supplies the mesh builder and the fixture shared by the mesh renderer tests. SetUp installs a
 * fresh scene registry, the message handlers and a recording device in global state, and TearDown
 * takes them away again, so the order inside both matters. Test bodies create game objects through
 * the scene builder, add components to them and register loose objects in a list that TearDown
 * destroys.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Renderers/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Graphics/Renderers/RendererSceneRegistry.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// A mesh of one triangle per submesh; submesh s spans x = centres[s] - 1 … centres[s] + 1.
inline Mesh* CreateSubMeshRowMesh(const std::vector<float>& centres, const char* name = "Row")
{
    // The caller owns the result: hand it to Keep, or destroy it in the test.
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->SetName(name);
    std::vector<Vector3f> positions;
    for (float x : centres)
    {
        // A centre of 4 gives the corners (3, 0), (5, 1) and (4, -1), so the bounds in y are -1 to
        // 1 for any centre.
        positions.emplace_back(x - 1, 0, 0);
        positions.emplace_back(x + 1, 1, 0);
        positions.emplace_back(x, -1, 0);
    }
    mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    mesh->SetSubMeshCount(static_cast<uint32_t>(centres.size()));
    for (uint32_t s = 0; s < centres.size(); ++s)
    {
        // Submeshes share no vertices: submesh 2 uses vertices 6, 7 and 8.
        const uint32_t triangle[3] = {3 * s, 3 * s + 1, 3 * s + 2};
        mesh->SetTriangles(triangle, 3, s);
    }
    return mesh;
}

// Game objects with real mesh filters and renderers, their handlers in a fresh dispatch table,
// drawing on a recording device.
class MeshRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Drops whatever registry is still around, so that the next call really makes a new one.
        DestroyRendererSceneRegistry();
        CreateRendererSceneRegistryIfNeeded();
        // The handlers must be in the table before a test attaches its first component, as
        // components react to messages.
        SceneTestEnvironment::BuildDispatchTable({}, [] {
            Renderer::InitializeClass();
            MeshRenderer::InitializeClass();
            SkinnedMeshRenderer::InitializeClass();
            MeshFilter::InitializeClass();
        });
        m_Previous = GetGfxDeviceUnchecked();
        SetGfxDevice(&m_Device);
        // Declarations cached by the formats belong to the device that made them.
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
    }
    void TearDown() override
    {
        m_Scene.reset();
        // Backwards, so an object goes before those registered ahead of it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        // Pending updates are worked off while the registry still exists; it is destroyed at the
        // end.
        ProcessPendingRendererUpdates(true);
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        // m_Device dies with the fixture, so the global pointer must leave it here.
        SetGfxDevice(m_Previous);
        SceneTestEnvironment::DestroyDispatchTable();
        DestroyRendererSceneRegistry();
    }

    template<class T>
    T* Add(GameObject& gameObject)
    {
        // The cast holds because the object is created from T's own class ID. The component does
        // not enter m_Objects, so the loop in TearDown leaves it alone.
        auto* component = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject.AttachComponent(*component);
        return component;
    }
    // Destroyed at the end of the test; keeping a mesh again (one mesh for several renderers) is
    // harmless.
    Mesh* Keep(Mesh* mesh)
    {
        if (std::find(m_Objects.begin(), m_Objects.end(), mesh) == m_Objects.end())
            m_Objects.push_back(mesh);
        return mesh;
    }
    GameObject& Create(const char* name)
    {
        GameObject& gameObject = m_Scene->Create(name);
        SceneBuilder::Activate(gameObject);
        return gameObject;
    }

    RecordingGfxDevice m_Device{kGfxRendererNull, 64, 64};
    GfxDevice* m_Previous = nullptr;
    // Made with the fixture, before SetUp runs; game objects follow later, from the test bodies.
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    // Owned objects. Each may be listed once and must not be destroyed by the test itself, or
    // TearDown would destroy it a second time.
    std::vector<Object*> m_Objects;
};
