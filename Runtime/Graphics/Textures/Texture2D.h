#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Graphics/Textures/SharedTextureData.h"
#include "Runtime/Graphics/Textures/Texture.h"

// InitTexture flags.
enum TextureInitFlags : int32_t
{
    kTextureInitMipMaps = 1,
    kTextureInitUploadFlag4 = 8,   // passed to the device as upload flag 4
    kTextureInitNoFill = 16,       // new pixel memory is not filled with 0xCD
    kTextureInitKeepDevice = 32,   // re-initialising keeps the existing device copy
    kTextureInitNative = 64,       // wraps a native device texture; no pixel store
};

// The ordinary image texture: the pixels of one or more images with their mip chains in a shared
// store, uploaded when loaded, created or changed (padded to a power of two on devices that need
// it, under an alternate identifier), with pixel access for scripts and engine code. Loaded
// textures are queued by the loading thread and uploaded on the main thread in batches.
class Texture2D : public Texture
{
    ORLEN_DECLARE_OBJECT_CLASS(Texture2D, Texture, false)
public:
    static constexpr int kMaxTextureSize = 16384;
    static constexpr int kStoredVersion = 2;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    virtual void UploadTexture(bool dontUseSubImage);
    // The stored format, -1 when unset.
    virtual int GetStoredFormat() const { return m_TextureFormat; }
    // mipCount -1: the full chain with flag 1, one level without.
    virtual bool InitTexture(int width, int height, TextureFormat format, int flags, int imageCount, int mipCount,
                             intptr_t nativeTexture);
    virtual void RebuildMipMapAndUpload();
    virtual void UpdateImageData() { UploadTexture(false); }
    virtual void RebuildMipMap();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeAfterLoadThreaded() override;
    void Reset() override;
    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageReference& image, int imageIndex = 0) const override;
    TextureID GetTextureID() const override { return m_AlternateUploaded ? m_AlternateTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool CanUseNonPowerOfTwoSize() const override;
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    bool Resize(int width, int height, TextureFormat format, bool hasMipMap);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);

    bool GetWriteImageReference(ImageReference& image, int imageIndex, int mipLevel);
    void SetPixel(int imageIndex, int x, int y, const ColorRGBAf& colour);
    ColorRGBAf GetPixelBilinear(int imageIndex, float u, float v);
    void SetPixels(int x, int y, int blockWidth, int blockHeight, const ColorRGBAf* colours, int colourCount, int mipLevel,
                   int imageIndex);
    bool GetPixels(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBAf* colours, int imageIndex);
    bool GetPixels32Block(int x, int y, int blockWidth, int blockHeight, int mipLevel, ColorRGBA32* colours, int imageIndex);
    bool GetPixels32(int mipLevel, ColorRGBA32* buffer, int bufferPixelCount);
    bool SetAllPixels32(int mipLevel, const ColorRGBA32* colours, int count);
    // Reads from the active render target: flag bit 0 flips, bit 8 rebuilds the mip maps.
    void ReadPixels(int imageIndex, const RectInt& source, int destX, int destY, uint32_t flags);
    int CountDataMipmaps() const;
    // Makes the store private: a store with other holders is copied first.
    void UnshareTextureData();

    // The stored format, else that of the store, else ARGB32.
    TextureFormat GetTextureFormat() const;
    int GetImageCount() const;
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsAlternateUploaded() const { return m_AlternateUploaded; }
    bool IsScriptUnreadable() const { return m_ScriptUnreadable; }
    // As Apply with makeNoLongerReadable: the texture is never reloaded from its file.
    void MarkScriptUnreadable() { m_ScriptUnreadable = true; }
    const SharedTextureData* GetTextureData() const { return m_TexData; }
    SharedTextureData* GetTextureDataForWriting();
    // Takes a reference to the store for a holder outside the texture (as uploads do).
    SharedTextureData* AcquireTextureData();
    int GetInitFlags() const { return m_InitFlags; }

    // Stored fields in order; reads replace the store (StoredTexture2D.cpp).
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

protected:
    // The size of one dimension on the device.
    int GetGLSize(int size, bool hasMipMap, TextureFormat format) const;
    void UpdatePowerOfTwoState();
    void ReleaseTextureData();
    void CreateTextureData(int imageSize, int imageCount, bool initialise);
    void DeleteGfxTextures();
    // Logs once and answers false when the pixels cannot be accessed.
    bool CheckPixelAccess();
    // Logs and answers false for an image index the store lacks; the message names the call.
    bool CheckImageIndex(int imageIndex, const char* caller);
    // The rectangle calls' checks: accessible pixels, then an existing mip level and image.
    bool CheckPixelBlockAccess(int mipLevel, int imageIndex, const char* caller);
    // Fills a view from one image of a store: scaled (bilinear) or copied with edge padding.
    static bool ExtractFromStore(const SharedTextureData& store, int imageIndex, ImageReference& destination, bool scale);
    void UploadStore(SharedTextureData* store, TextureID id, uint32_t uploadFlags, int mipCount);

    int32_t m_TextureDimension = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextureFormat = -1;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    int32_t m_InitFlags = 0;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_AlternateUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_ScriptUnreadable = false;
    TextureID m_AlternateTexID = 0;
};

// Creates a texture from code: constructed under the label, registered, reset and awoken.
Texture2D* CreateTexture2DObject(int awakeMode, MemoryLabel label);
// Uploads the textures the loading threads queued (main thread).
void UploadPendingTextures();
// How many textures wait in the queue.
size_t GetPendingTextureUploadCount();

void RegisterClassCallbacks_Texture2D();
