/*
 * Supplies the fixture for materials tests that need no GPU: a device that records its calls,
 * fixed capabilities, an error shader, and small builders for shader texts and textures.
 * Capabilities and device must be in place before the first shader is parsed, and objects are
 * released before the device is taken away. A test composes a pass from the text helpers, makes a
 * shader of it and inspects the parsed form.
 */
#pragma once
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Pipeform/ParsedShader.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/Tests/MaterialTestObjects.h"
#include "Runtime/Testing/Foundation/LogCapture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

// A concrete texture over the base alone: a fixed 8×4 size, nothing to upload.
class SwatchTexture : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(SwatchTexture, Texture, 306, false)
public:
    SwatchTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 8; }
    int GetDataHeight() const override { return 4; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
};

// A program text every stage accepts on the null device.
inline std::string PassPrograms(const std::string& vertex = "vp", const std::string& fragment = "fp")
{
    // Both stages are given because a pass without a fragment program cannot run. The defaults
    // yield "!!GLESvp" and "!!GLESfp".
    return "Program \"vp\" { SubProgram { \"!!GLES" + vertex + "\" } } Program \"fp\" { SubProgram { \"!!GLES" + fragment + "\" } }";
}

inline std::string SimplePass(const std::string& extra = "") { return "Pass { " + extra + " " + PassPrograms() + " }"; }

// A recording null device, the error shader and clean repair lists for every test.
class MaterialsTest : public testing::Test, protected MaterialTestObjects
{
protected:
    void SetUp() override
    {
        gGraphicsCaps.ResetToDefaults();
        gGraphicsCaps.hasRenderToTexture = true;
        gGraphicsCaps.npotRenderTextures = 2;
        gGraphicsCaps.hasGrabPass = true;
        gGraphicsCaps.hasBlendSubtract = true;
        gGraphicsCaps.hasSeparateAlphaBlend = true;
        gGraphicsCaps.maxMRTs = 4;
        gGraphicsCaps.maxTexImageUnits = 8;
        SetGfxDevice(&m_Device);
        InstallErrorShader("Shader \"Hidden/InternalErrorShader\" { SubShader { " + SimplePass() + " } }");
        Shader::FinalizePendingShaders();
        // Drops the calls recorded during setup, so a test sees only its own.
        m_Device.ClearCalls();
    }
    void TearDown() override
    {
        ReleaseObjects();
        // The device is a member of the fixture, so the global pointer is cleared before the
        // fixture is destroyed.
        SetGfxDevice(nullptr);
        gGraphicsCaps.ResetToDefaults();
    }
    SwatchTexture* MakeTexture()
    {
        SwatchTexture* texture = static_cast<SwatchTexture*>(CreateObjectOfClass(SwatchTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(texture);
        // The reciprocals of the 8 by 4 size above; the two have to change together.
        texture->SetTexelSize(1.0f / 8.0f, 1.0f / 4.0f);
        return texture;
    }
    // Needs a shader with a parsed form: one that failed while no shared error form existed has a
    // null pointer here.
    static Pipeform::ParsedShader& Parsed(Shader* shader) { return *shader->GetParsedShader(); }

    RecordingGfxDevice m_Device;
};
