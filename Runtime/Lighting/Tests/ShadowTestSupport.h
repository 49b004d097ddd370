#pragma once
#include <memory>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/QualitySettings.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Renderers/CullResults.h"
#include "Runtime/Lighting/Tests/LightTestSupport.h"

// A renderer that casts shadows, for the scene nodes of the shadow tests.
struct CasterStandIn : BaseRenderer
{
    CasterStandIn() : BaseRenderer(kRendererMesh) {}
    void Render(int, const ChannelBindingMap&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Orlen::Material> GetMaterial(int) const override { return PPtr<Orlen::Material>(); }
    void UpdateTransformInfo() override {}
    // Its box in the world: a local box about the origin, moved there.
    void PlaceAt(const AABB& box)
    {
        m_TransformInfo.worldMatrix.SetTranslate(box.m_Center);
        m_TransformInfo.localAABB = AABB(Vector3f(0.0f, 0.0f, 0.0f), box.m_Extent);
        m_TransformInfo.worldAABB = box;
    }
};

// Lights and cameras with a quality level whose shadows reach 50 (close fit).
class ShadowSceneTest : public LightTest
{
protected:
    void SetUp() override
    {
        LightTest::SetUp();
        m_Quality = static_cast<QualitySettings*>(CreateObjectOfClass(kClassQualitySettings, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerInSlot(kQualitySettingsSlot, m_Quality);
        m_Quality->GetCurrent().shadowDistance = 50.0f;
        m_Quality->GetCurrent().shadowProjection = 0;
    }
    void TearDown() override
    {
        DestroyCameraRegistry();
        SetManagerInSlot(kQualitySettingsSlot, nullptr);
        DestroyObject(m_Quality);
        LightTest::TearDown();
    }
    QualitySettings* m_Quality = nullptr;
    Camera& MakeCamera(const char* name)
    {
        CreateCameraRegistry();
        GameObject& gameObject = m_Scene->Create(name);
        auto* camera = static_cast<Camera*>(AddComponentWithRequirements(gameObject, kClassCamera, nullptr, nullptr));
        camera->SetNearClipPlane(0.5f);
        camera->SetFarClipPlane(100.0f);
        SceneBuilder::Activate(gameObject);
        return *camera;
    }
    // n casters in rows: x from -n/20 on, at y = 0 or 5 (every other one), z from 5 on.
    void MakeCasters(int count)
    {
        m_Renderers = std::make_unique<CasterStandIn[]>(size_t(count));
        m_Nodes.resize(size_t(count));
        m_Bounds.resize(size_t(count));
        for (int i = 0; i < count; ++i)
        {
            m_Nodes[size_t(i)].renderer = &m_Renderers[size_t(i)];
            m_Bounds[size_t(i)] = AABB(Vector3f(float(i % 100) - 50.0f, (i / 100) % 2 == 0 ? 0.0f : 500.0f, 5.0f + float(i / 200)), Vector3f(0.4f, 0.4f, 0.4f));
            m_Renderers[size_t(i)].PlaceAt(m_Bounds[size_t(i)]);
        }
    }
    std::unique_ptr<CasterStandIn[]> m_Renderers;
    std::vector<SceneNode> m_Nodes;
    std::vector<AABB> m_Bounds;
};
