#pragma once
#include <memory>
#include <vector>
#include "Runtime/Camera/Core/Camera.h"
#include "Runtime/Camera/Core/CameraRegistry.h"
#include "Runtime/Camera/Core/Tests/CameraRegistryTestSupport.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/GfxDevice/RenderTextureTestCaps.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// A recording device of 1024 × 768 as the current device, the camera registry, a dispatch table
// that tells cameras of transform changes, and cameras on game objects of one scene builder.
class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousDevice = GetGfxDeviceUnchecked();
        m_Device = std::make_unique<RecordingGfxDevice>(kGfxRendererNull, 1024, 768);
        SetGfxDevice(m_Device.get());
        CreateCameraRegistryForTests();
        SceneTestEnvironment::BuildDispatchTable({}, &Camera::InitializeClass);
    }
    void TearDown() override
    {
        m_Scene.reset();
        SceneTestEnvironment::DestroyDispatchTable();
        DestroyCameraRegistryForTests();
        SetGfxDevice(m_PreviousDevice);
        m_Device.reset();
    }
    // An active game object with a transform and a camera (reset as cameras made from code are).
    Camera& MakeCamera(const char* name, float depth = 0.0f)
    {
        GameObject& gameObject = m_Scene->Create(name);
        LabelledString error;
        Camera* camera = static_cast<Camera*>(AddComponentWithRequirements(gameObject, kClassCamera, nullptr, &error));
        camera->SetDepth(depth);
        SceneBuilder::Activate(gameObject);
        return *camera;
    }
    static std::vector<Camera*> Resolve(const CameraRegistry::CameraList& list)
    {
        std::vector<Camera*> out;
        for (const PPtr<Camera>& entry : list)
            out.push_back(entry.Resolve());
        return out;
    }

    std::unique_ptr<RecordingGfxDevice> m_Device;
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    GfxDevice* m_PreviousDevice = nullptr;
    // A recording device that renders into textures, as the cameras' targets need.
    ScopedRenderTextureCaps m_RenderTextureCaps;
};
