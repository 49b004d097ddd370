/*
 * Gives render settings tests a controlled world: a recording graphics device, a colour space the
 * test can switch, and the class-level state that the settings need. SetUp installs these and
 * TearDown takes them away in reverse, with created objects going first. Tests make settings
 * through the fixture, act on them, and read back what reached the device by built-in vector name.
 */
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/Graphics/Renderers/BaseRenderer.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Lighting/ReflectionProbes.h"
#include "Runtime/Lighting/RenderSettings.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

// The colour space the player settings would report.
class FixedColorSpace : public IEffectiveColorSpace
{
public:
    int space = kGammaColorSpace;
    int GetEffectiveColorSpace() override { return space; }
};

// A recording device as the current device with the built-in textures made on it, the render
// settings' class start-up run, gamma colour space, and render settings made from code.
class RenderSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Remembered before it is replaced, so that TearDown can put it back, null included.
        m_PreviousDevice = GetGfxDeviceUnchecked();
        m_Device = std::make_unique<RecordingGfxDevice>(kGfxRendererNull, 64, 64);
        SetGfxDevice(m_Device.get());
        SetIEffectiveColorSpace(&m_ColorSpace);
        RenderSettings::InitializeClass();
        RenderSettings::PostInitializeClass();
    }
    void TearDown() override
    {
        // Objects go while the device and the class state they were made under still exist.
        for (Object* object : m_Objects)
            DestroyObject(object);
        m_Objects.clear();
        RenderSettings::CleanupClass();
        SetIEffectiveColorSpace(nullptr);
        // The old device is made current before the recording one is freed, so the current pointer
        // never refers to a dead device.
        SetGfxDevice(m_PreviousDevice);
        m_Device.reset();
    }
    // The fixture keeps the object until TearDown, so the reference holds for the whole test and
    // the test must not destroy it. Repeated calls give separate objects.
    RenderSettings& MakeSettings()
    {
        auto* settings = static_cast<RenderSettings*>(CreateObjectOfClass(kClassRenderSettings, 0, kMemBaseObject, kCreateObjectDefault));
        settings->Reset();
        m_Objects.push_back(settings);
        return *settings;
    }
    // The cast is unchecked: classID must name the class T. Unlike MakeSettings, this does not
    // call Reset.
    template<class T>
    T& MakeObject(int classID)
    {
        T* object = static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(object);
        return *object;
    }
    void UseLinearColorSpace() { m_ColorSpace.space = kLinearColorSpace; }
    Vector4f BuiltinVector(const char* name) const
    {
        int id = -1;
        // An unknown name fails the test without stopping it, so the next line must keep the index
        // -1 away from the lookup.
        EXPECT_TRUE(FindBuiltinVector(name, &id)) << name;
        return id < 0 ? Vector4f(-1.0f, -1.0f, -1.0f, -1.0f) : m_Device->GetBuiltinParamValues().GetVector(id);
    }

    std::unique_ptr<RecordingGfxDevice> m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    FixedColorSpace m_ColorSpace;
    std::vector<Object*> m_Objects;
};

inline void ExpectVectorNear(const Vector4f& actual, const Vector4f& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// A renderer with nothing to draw: the probe and lightmap fields are all the tests read.
class ProbeTestRenderer : public BaseRenderer
{
public:
    ProbeTestRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const ChannelBindingMap&) override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Orlen::Material> GetMaterial(int) const override { return PPtr<Orlen::Material>(); }
    void UpdateTransformInfo() override {}
    void SetReflectionProbeUsage(int usage) { m_ReflectionProbeUsage = usage; }
};
