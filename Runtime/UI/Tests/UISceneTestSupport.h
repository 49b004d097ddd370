#pragma once
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Camera/Core/CameraPlatform.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/VertexFormat.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Testing/GfxDevice/NullGfxDevice.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRegistry.h"
#include "Runtime/UI/CanvasRenderer.h"

// A screen of a fixed size, as the app shell reports it.
class FixedScreen : public ICameraPlatform
{
public:
    int GetScreenWidth() const override { return width; }
    int GetScreenHeight() const override { return height; }
    int GetDisplayCount() const override { return 1; }
    int GetPreferenceInt(const char*, int defaultValue) const override { return defaultValue; }

    int width = 640;
    int height = 1136;
};

// A quad of the given size with its lower left corner at the origin, in one submesh.
inline Mesh* CreateQuadMesh(float width, float height)
{
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(kClassMesh, 0, kMemBaseObject, kCreateObjectDefault));
    const Vector3f positions[4] = {{0, 0, 0}, {width, 0, 0}, {width, height, 0}, {0, height, 0}};
    mesh->SetVertices(positions, 4);
    const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetTriangles(triangles, 6, 0);
    mesh->RecalculateBounds();
    return mesh;
}

// UI game objects (rect transforms) with canvases, renderers and groups, their handlers in a fresh
// dispatch table and a fresh canvas registry, on a 640 x 1136 screen and a null device.
class UISceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SceneTestEnvironment::BuildDispatchTable(m_ListenerClassIDs, [] {
            RectTransform::InitializeClass();
            UI::Canvas::RegisterMessageHandlers();
            UI::CanvasRenderer::InitializeClass();
            UI::CanvasGroup::InitializeClass();
        });
        SetICameraPlatform(&m_Screen);
        m_PreviousDevice = GetGfxDeviceUnchecked();
        SetGfxDevice(&m_Device);
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        // The Canvas class start-up's registry, with its hooks.
        UI::CreateCanvasRegistry();
    }
    void TearDown() override
    {
        m_Scene.reset();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObject(*it);
        UI::DestroyCanvasRegistry();
        GetMeshVertexFormatManager().ForgetVertexDeclarations();
        SetGfxDevice(m_PreviousDevice);
        SetICameraPlatform(nullptr);
        SceneTestEnvironment::DestroyDispatchTable();
    }

    // A game object with a rect transform, under parent when given; not yet active.
    GameObject& MakeUIObject(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = m_Scene->Create(name, parent);
        SceneBuilder::ReplaceTransformByRect(gameObject).Reset();
        return gameObject;
    }

    template<class T>
    T& Add(GameObject& gameObject)
    {
        auto* component = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        gameObject.AttachComponent(*component);
        return *component;
    }

    // On the game object as a load leaves a component: listed, not yet awoken.
    static void AttachAsLoaded(GameObject& gameObject, Component& component, std::vector<Object*>& loaded)
    {
        gameObject.GetComponentEntriesInternal().push_back(ComponentEntry{component.GetClassID(), &component});
        component.SetGameObjectInternal(&gameObject);
        loaded.push_back(&component);
    }

    // depth levels below top, each the only child of the one before, with a rect transform named
    // prefix and its level and what addComponents attaches (as AttachAsLoaded does), linked as a
    // load links them; loaded gets their objects in the order a load makes them, fathers first.
    // Returns the first level.
    static GameObject& MakeStoredChain(GameObject& top, int depth, const char* prefix, std::vector<Object*>& loaded,
                                       const std::function<void(GameObject&, std::vector<Object*>&)>& addComponents)
    {
        GameObject* head = nullptr;
        Transform* father = &SceneBuilder::TransformOf(top);
        for (int level = 0; level < depth; ++level)
        {
            auto* gameObject = static_cast<GameObject*>(CreateObjectOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            gameObject->Reset();
            gameObject->SetName((prefix + std::to_string(level)).c_str());
            gameObject->SetSelfActiveInternal(true);
            loaded.push_back(gameObject);
            auto* rect = ObjectCast<RectTransform>(CreateObjectOfClass(RectTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            rect->Reset();
            gameObject->AddTransformEntry(*rect);
            father->GetChildrenInternal().push_back(rect);
            rect->SetFatherInternal(father);
            loaded.push_back(rect);
            addComponents(*gameObject, loaded);
            head = head != nullptr ? head : gameObject;
            father = rect;
        }
        return *head;
    }

    // An active root overlay canvas.
    UI::Canvas& MakeOverlayCanvas(const char* name, int sortingOrder = 0)
    {
        GameObject& gameObject = MakeUIObject(name);
        UI::Canvas& canvas = Add<UI::Canvas>(gameObject);
        canvas.SetRenderMode(UI::kScreenSpaceOverlay);
        canvas.SetSortingOrder(sortingOrder);
        SceneBuilder::Activate(gameObject);
        return canvas;
    }

    // A renderer drawing a quad of the size at the local position, with one material.
    UI::CanvasRenderer& MakeImage(const char* name, GameObject& parent, const Vector2f& position, float size,
                                  Orlen::Material* material)
    {
        GameObject& gameObject = MakeUIObject(name, &parent);
        SceneBuilder::TransformOf(gameObject).SetLocalPosition(Vector3f(position.x, position.y, 0.0f));
        UI::CanvasRenderer& renderer = Add<UI::CanvasRenderer>(gameObject);
        SceneBuilder::Activate(gameObject);
        renderer.SetMesh(Keep(CreateQuadMesh(size, size)));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material, 0);
        return renderer;
    }

    Orlen::Material* MakeMaterial() { return Keep(Orlen::Material::CreateMaterial(nullptr, 0)); }

    template<class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object);
        return object;
    }

    // The registry's frame steps without the managed event: rects, batches of every listed canvas, overlays.
    static void RunCanvasFrame()
    {
        UI::CanvasRegistry& registry = *UI::GetCanvasRegistryPtr();
        registry.UpdateCanvasRects();
        for (UI::Canvas* canvas : std::vector<UI::Canvas*>(registry.GetCanvases()))
            UI::Canvas::UpdateBatches(*canvas, false);
        registry.DrawOverlays();
    }

    static RectTransform& RectOf(const UI::Canvas& canvas)
    {
        return *AsRectTransform(canvas.GetGameObject().GetTransformComponent());
    }

    // The classes whose message listeners (MessageListener.h) record what they receive; a fixture
    // that wants them names them in its constructor.
    std::vector<int> m_ListenerClassIDs;
    FixedScreen m_Screen;
    NullGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Objects;
};
