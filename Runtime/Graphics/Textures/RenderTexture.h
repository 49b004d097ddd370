#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture.h"

// Render-texture formats past the named ones of the device header.
inline constexpr int kRTFormatARGB64 = 10;
inline constexpr int kRTFormatLast = 21;

enum DepthBufferFormat : int32_t
{
    kDepthFormatNone = 0,
    kDepthFormat16 = 1,
    kDepthFormat24 = 2, // the 4-bytes-per-pixel depth buffer
};

enum RenderTextureReadWrite : int32_t
{
    kRTReadWriteDefault = 0,
    kRTReadWriteLinear = 1,
    kRTReadWriteSRGB = 2,
};

// Flags of SetActive and SetRenderTargets.
enum RenderTargetBindFlags : uint32_t
{
    kRTBindKeepViewport = 1,     // leave the viewport as it is
    kRTBindForceResolve = 2,     // set-up flag 8
    kRTBindDontLoadColor = 4,    // the colour contents are not needed: load action 2
    kRTBindDontLoadDepth = 8,    // the depth contents are not needed: load action 2
    kRTBindKeepFlag16 = 16,
};

// The format code's bytes per pixel in the memory estimate (native depth formats counted as the
// table says; the caller decides about those). 0 outside 0..21.
int GetRenderTextureFormatBytes(int format);
bool IsDepthRTFormat(int format);
bool IsHalfRTFormat(int format);
bool IsFloatRTFormat(int format);
// The device's render-texture capability.
bool RenderTexturesSupported();

// A render target handle of scripts: the render texture's instance ID and one of its surfaces.
struct RenderBufferHandle
{
    int32_t textureInstanceID = 0;
    RenderSurfaceBase* surface = nullptr;
};

// A texture the device renders into. It owns up to three device surfaces (colour, multisample
// resolve, depth) made lazily by Create within the device's limits and destroyed by Release, and
// the engine's notion of the active render target (SetActive, SetRenderTargets). Main thread.
class RenderTexture : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS(RenderTexture, Texture, false)
public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    // Texture
    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(ImageReference&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    void ApplySettings() override;
    // The device's context-loss path releases render textures through ReleaseAllRenderTextures.
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    // m_AntiAliasing × the estimate of the texture's size and formats.
    size_t GetMemorySize() const override;

    bool Create();
    void Release();
    // Created while a colour or a depth surface exists.
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // The texture, created when needed; null when render textures are unsupported or nothing could
    // be created.
    static RenderTexture* EnsureCreated(RenderTexture* texture);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetCreatedWithDepthBufferOption() const { return m_DepthBufferOption; }
    bool IsDepthTextureCreated() const { return m_DepthTextureCreated; }
    TextureID GetDepthTextureID() const { return m_DepthTexID; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    int GetRegisteredMemory() const { return m_RegisteredMemory; }

    // Each refuses once the texture is created (an error with the instance ID).
    void SetWidth(int width);
    void SetHeight(int height);
    void SetAntiAliasing(int samples);
    void SetDepthFormat(int format);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetVolumeDepth(int depth);
    void SetMipMap(bool value);
    void SetGenerateMips(bool value);
    void SetSRGBReadWrite(bool value);
    // The pool's depth-buffer option, passed to the device with the depth surface.
    void SetCreatedWithDepthBufferOption(bool value) { m_DepthBufferOption = value; }

    // Copies a rectangle of the current render target into this texture.
    void GrabPixels(int x, int y, int width, int height);
    // Tells the device the contents may be dropped; on null the back buffer's.
    void DiscardContents(bool color, bool depth);
    static void DiscardBackBufferContents(bool color, bool depth);
    void MarkRestoreExpected();

    // Binds the texture (created first when needed) or, for null, unsupported or failed creation,
    // the back buffer.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = -1, uint32_t flags = 0);
    static bool SetRenderTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                 RenderTexture* const* textures, int mipLevel, int face, uint32_t flags);
    static void SetRenderTargetFromBuffers(const RenderBufferHandle& color, const RenderBufferHandle& depth, int mipLevel, int face);
    // The device's bound render texture in slot 0; null while the back buffer is bound.
    static RenderTexture* GetActive();

    // Binds the back buffer and releases every render texture.
    static void ReleaseAll();
    // Live render textures linked into the global list.
    static size_t CountLinked();

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

private:
    void DestroySurfaces();
    void UpdateMipCountAndTexelSize(bool mipMapped);
    bool RefuseWhenCreated(const char* message) const;
    void Link();
    void Unlink();

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = kDepthFormat24;
    int32_t m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_DepthBufferOption = false;
    TextureID m_DepthTexID = 0;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    RenderSurfaceBase* m_ResolveSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
    int32_t m_RegisteredMemory = 0;
    RenderTexture* m_Previous = nullptr;
    RenderTexture* m_Next = nullptr;
    bool m_Linked = false;
    bool m_DepthTextureCreated = false;
};

// Bytes of a render texture of this description: colour (×6 for cube maps, ×depth for volumes,
// plus a third with device-supported mips) plus the depth buffer.
int EstimateRenderTextureMemory(int width, int height, int volumeDepth, int format, int depthFormat, int dimension, bool mipMap);
// Publishes the texture as a global shader texture with scale (1, 1) and offset (0, 0).
void SetGlobalTextureProperty(Texture* texture, const char* propertyName);
// The scripts' depth-bits argument as a depth-buffer format: 0 for ≤ 0, 1 for ≤ 16, else 2.
int DepthBitsToDepthFormat(int depthBits);

// What render textures ask of the cameras above them: they tell of each surface a render texture is
// about to destroy (the cameras drawing into it move off it), and they ask for the pixel rectangle
// of the current camera (with renderingOnly only while it renders; false when there is none). The
// player's composition installs the camera registry's answers; without them nothing is told and
// there is no current camera.
class IRenderTextureCameras
{
public:
    virtual ~IRenderTextureCameras() = default;
    virtual void OnRenderSurfaceReleased(RenderSurfaceBase* surface) = 0;
    virtual bool GetCurrentCameraRect(bool renderingOnly, RectInt& rect) = 0;
};
IRenderTextureCameras* GetIRenderTextureCameras();
void SetIRenderTextureCameras(IRenderTextureCameras* cameras);
bool GetCurrentCameraPixelRect(bool renderingOnly, RectInt& rect);

void RegisterClassCallbacks_RenderTexture();
