#pragma once
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Testing/GfxDevice/RecordingGfxDevice.h"

// A concrete texture over the base alone: a fixed data size, no pixels, counting its device calls.
class ProbeTexture : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(ProbeTexture, Texture, 306, false)
public:
    ProbeTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 32; }
    int GetDataHeight() const override { return 16; }
    void UnloadFromGfxDevice(bool) override { ++unloads; }
    void UploadToGfxDevice() override { ++uploads; }
    void SetMipCount(int count) { m_MipCount = count; }

    int unloads = 0;
    int uploads = 0;
};

// A recording device made current, with capabilities a test may change; both are put back after.
// A current camera of a fixed pixel rectangle for render textures, rendering or not.
class FixedRectCameras final : public IRenderTextureCameras
{
public:
    FixedRectCameras(const RectInt& rect, bool rendering) : m_Rect(rect), m_Rendering(rendering) {}
    void OnRenderSurfaceReleased(RenderSurfaceBase*) override {}
    bool GetCurrentCameraRect(bool renderingOnly, RectInt& rect) override
    {
        if (renderingOnly && !m_Rendering)
            return false;
        rect = m_Rect;
        return true;
    }

private:
    RectInt m_Rect;
    bool m_Rendering;
};

class TextureDeviceFixture
{
public:
    TextureDeviceFixture();
    ~TextureDeviceFixture();

    RecordingGfxDevice device;

private:
    GraphicsCaps m_SavedCaps;
};

ProbeTexture* CreateProbeTexture();
void DestroyTexture(Object* texture);

class Texture2D;
Texture2D* CreateTestTexture2D(int width, int height, TextureFormat format, bool mipmaps);
