#pragma once
#include "Runtime/Graphics/Textures/Texture.h"

// Least forms of the textures whose own code is not built yet: real subclasses of Texture (so
// that every object of class 27 is a Texture), with a 2D dimension and no pixel data.
//
// The render texture carries the small interface cameras draw through: a size, a colour and a
// depth surface on the device made by Create, and SetActive to make them the device's target.
// Its stored form, formats and pooling arrive with the render texture's own code.
class RenderTexture : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS(RenderTexture, Texture, false)
public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    ~RenderTexture() override;

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void UnloadFromGfxDevice(bool) override { Release(); }
    void UploadToGfxDevice() override {}
    void CleanupBeforeDestroy() override;

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // A created texture keeps its surfaces: the new size applies after Release.
    void SetWidth(int width) { m_Width = width; }
    void SetHeight(int height) { m_Height = height; }

    // Makes the colour (ARGB32) and depth surfaces when they do not exist; false without a device
    // or with a size below 1.
    bool Create();
    bool IsCreated() const { return m_ColorSurface != nullptr; }
    // Destroys both surfaces; the released-surface observer hears of each just before.
    void Release();
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }

    // Makes the texture's surfaces (created first when needed) the device's render target, or the
    // back buffer for null; face -1 for a texture that is not a cube map. False when the texture
    // has no surfaces or no device exists.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, uint32_t flags = 0);
    // The texture last made active; null while the back buffer is.
    static RenderTexture* GetActive();

private:
    int m_Width = 256;
    int m_Height = 256;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
};

// Told of each surface a render texture is about to destroy (the camera registry moves cameras
// off it); one observer, null to remove it.
using ReleasedRenderSurfaceObserver = void (*)(RenderSurfaceBase* surface);
void SetReleasedRenderSurfaceObserver(ReleasedRenderSurfaceObserver observer);

class WebCamTexture : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS(WebCamTexture, Texture, false)
public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return 0; }
    int GetDataHeight() const override { return 0; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
};

void RegisterClassCallbacks_RenderTexture();
void RegisterClassCallbacks_WebCamTexture();
// Every class of this library, for the processes that link it: before the class list runs.
void RegisterTextureClassCallbacks();
