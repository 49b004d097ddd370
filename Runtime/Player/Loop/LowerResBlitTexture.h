#pragma once
#include <cstdint>
#include "Runtime/Graphics/Textures/Texture.h"

class ScreenManager;

// The texture through which a render target smaller than the screen (or one in a texture cache)
// is drawn over the system buffers: no pixels of its own, its texture ID mapped to the render
// target's native texture by each present. It takes the base class's ID: nothing stores it, and
// the generic object code finds the texture class's record under it. Main thread.
class LowerResBlitTexture : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(LowerResBlitTexture, Texture, Texture::kClassID, false)
public:
    LowerResBlitTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_DataWidth; }
    int GetDataHeight() const override { return m_DataHeight; }
    // The sampling is the native texture's owner's.
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    // The native texture is not ours: only the device's record of the ID goes.
    void CleanupBeforeDestroy() override;

    void SetDataSize(int width, int height)
    {
        m_DataWidth = width;
        m_DataHeight = height;
    }

private:
    int m_DataWidth = 0;
    int m_DataHeight = 0;
};

// Points the texture at a native texture of that size: data size, texel size (1/width, 1/height;
// the height's negated under Metal, rendering API 4) and the device's map entry of its ID.
void BindNativeToBlitTexture(LowerResBlitTexture& texture, int renderingAPI, intptr_t nativeTexture, int width, int height);

// The manager's blit texture, made on first use (hide flags 61); it goes with the manager.
LowerResBlitTexture& GetLowerResBlitTexture(ScreenManager& manager);
