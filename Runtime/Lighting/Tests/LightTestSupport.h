#pragma once
#include <memory>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"
#include "Runtime/Lighting/ActiveLightList.h"
#include "Runtime/Lighting/FlareManager.h"
#include "Runtime/Lighting/HaloManager.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightingSceneInputs.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Testing/ObjectModel/SceneBuilder.h"

// The colour space the player settings would report, for as long as it lives.
class LightColorSpaceOverride : public IEffectiveColorSpace
{
public:
    explicit LightColorSpaceOverride(int value) : m_Space(value) { SetIEffectiveColorSpace(this); }
    ~LightColorSpaceOverride() override { SetIEffectiveColorSpace(nullptr); }
    int GetEffectiveColorSpace() override { return m_Space; }

private:
    int m_Space;
};

// A recording device of 640 × 480 as the current device, the active-light list, a dispatch table
// that tells lights of transform changes, and lights on game objects of one scene builder.
class LightTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousDevice = GetGfxDeviceUnchecked();
        m_Device = std::make_unique<RecordingGfxDevice>(kGfxRendererNull, 640, 480);
        SetGfxDevice(m_Device.get());
        InitializeActiveLightList();
        SceneTestEnvironment::BuildDispatchTable({}, &Light::InitializeClass);
        Pipeform::GetGlobalShaderState().keywords.Reset();
    }
    void TearDown() override
    {
        m_Scene.reset();
        // After the lights, which name their cookies by ID only; before the device they live on.
        for (Object* texture : m_Textures)
            DestroyObject(texture);
        m_Textures.clear();
        SceneTestEnvironment::DestroyDispatchTable();
        CleanupActiveLightList();
        DestroyHaloManager();
        DestroyFlareManager();
        SetILightingSceneInputs(nullptr);
        Pipeform::GetGlobalShaderState().keywords.Reset();
        SetGfxDevice(m_PreviousDevice);
        m_Device.reset();
    }
    // An active game object with a transform and a light (reset as lights made from code are), at
    // the world pose given, below the father given.
    Light& MakeLight(const char* name, int type = kLightPoint, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
                     const Quaternionf& rotation = Quaternionf::identity, bool active = true, GameObject* father = nullptr)
    {
        GameObject& gameObject = m_Scene->Create(name, father, active);
        SceneBuilder::TransformOf(gameObject).SetPosition(position);
        SceneBuilder::TransformOf(gameObject).SetRotation(rotation);
        LabelledString error;
        Light* light = static_cast<Light*>(AddComponentWithRequirements(gameObject, kClassLight, nullptr, &error));
        light->SetType(type);
        if (active)
            SceneBuilder::Activate(gameObject);
        light->AwakeAfterLoad(kAwakeCreatedFromCode);
        return *light;
    }
    // An RGBA32 texture of the class (a 2D texture or a cube map) with imageCount images, destroyed
    // with the fixture.
    template<class TextureType>
    TextureType& MakeTexture(int classID, int width, int height, int imageCount)
    {
        auto* texture = static_cast<TextureType*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTextureFormatRGBA32, 0, imageCount, -1, 0));
        return *texture;
    }
    static std::vector<Light*> ListedLights()
    {
        std::vector<Light*> out;
        for (Light& light : *GetActiveLightList())
            out.push_back(&light);
        return out;
    }
    BuiltinParamBlock& Params() { return m_Device->GetBuiltinParamValues(); }

    std::unique_ptr<RecordingGfxDevice> m_Device;
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    GfxDevice* m_PreviousDevice = nullptr;
    std::vector<Object*> m_Textures;
};
