#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/TextureFormat.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"

class ImageReference;
class SharedTextureData;

// What every texture shares: a device identifier made at construction, the sampling settings it
// applies whenever they change, its usage mode (m_LightmapFormat) and stored colour space, the
// texel size of the uploaded image and its mip count. Abstract; Texture2D, Cubemap, Texture3D,
// RenderTexture and the camera texture derive from it. Main thread.
class Texture : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(Texture, NamedObject, true)
public:
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    // 2 two-dimensional, 3 volume, 4 cube map (TextureDimension).
    virtual int GetDimension() const = 0;
    // Copies the readable pixels of one image into the caller's view (any size and format).
    virtual bool ExtractImage(ImageReference& image, int imageIndex = 0) const = 0;
    virtual TextureID GetTextureID() const { return m_TexID; }
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual bool CanUseNonPowerOfTwoSize() const { return false; }
    // The size of the copy on the device, which may be padded to a power of two.
    virtual int GetGLWidth() const { return GetDataWidth(); }
    virtual int GetGLHeight() const { return GetDataHeight(); }
    virtual bool HasMipMap() const { return m_MipCount > 1; }
    virtual int CountMipmaps() const { return m_MipCount; }
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool force) = 0;
    virtual void UploadToGfxDevice() = 0;

    // Removes the identifier from the texture-ID map and frees it on the device. Subclasses
    // release their own device data first.
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void Reset() override;

    // Each stores the value and applies the settings only when it changed.
    void SetFilterMode(int mode);
    void SetWrapMode(int mode);
    void SetAnisoLevel(int level);
    void SetMipMapBias(float bias);
    void SetLightmapFormat(int format);
    void SetStoredColorSpace(int colorSpace);
    // For surfaces that are still being created.
    void SetStoredColorSpaceNoApply(int colorSpace) { m_ColorSpace = colorSpace; }

    int GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    int GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    // The usage mode: passed to the device with every 2D upload; 6 changes how Texture2D uploads.
    int GetLightmapFormat() const { return m_LightmapFormat; }
    int GetUsageMode() const { return m_LightmapFormat; }
    int GetStoredColorSpace() const { return m_ColorSpace; }
    // The colour space the device samples with: the stored one in a linear project, else 0.
    int GetActiveTextureColorSpace() const;
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }
    void SetTexelSize(float x, float y) { m_TexelSizeX = x; m_TexelSizeY = y; }

    // True makes the texel height positive, false negative; nothing where the device needs no
    // vertical flips.
    void SetVerticalFlip(bool value);
    void* GetNativeTextureID() const;

    // What shader property sheets read of this texture.
    TextureInfo GetTextureInfo() const;

    // The name only; every concrete class stores its own fields, m_TextureSettings among them.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

protected:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    // Only Texture2D and Cubemap hold pixels here.
    SharedTextureData* m_TexData = nullptr;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
    int32_t m_MipCount = 1;

private:
    // Settings reach the device only when they change.
    template<class T>
    void ChangeSetting(T& setting, std::type_identity_t<T> value)
    {
        if (setting == value)
            return;
        setting = value;
        ApplySettings();
    }
};

// The texture behind each device identifier, ordered by the identifier. Textures enter their
// identifiers when they create device data (an identifier already present keeps its entry) and
// remove them in cleanup. Main thread.
class TextureIDMap
{
public:
    static void Initialize();
    static void Cleanup();
    static void Update(TextureID id, Texture* texture);
    static void Remove(TextureID id);
    // Null when absent.
    static Texture* Find(TextureID id);
    static size_t Size();
};

// How many top mip levels every 2D upload drops. Changing it with reloadTextures unloads and
// uploads every texture again; otherwise textures take it at their next upload.
void SetMasterTextureLimit(int limit, bool reloadTextures);
int GetMasterTextureLimit();

// The device-reset path: every live texture (procedural ones aside) is unloaded and/or uploaded.
void ReuploadAllTextures(bool unload, bool upload, bool unloadArgument);

// What re-uploads ask of the classes above this library: procedural materials rebuild and re-upload
// their textures (with the re-upload's unload and upload flags), sprites are marked for refresh.
// Either may be absent; set at start-up by the layer that has them.
using ProceduralTextureRebuildFunction = void (*)(bool unload, bool upload);
ProceduralTextureRebuildFunction GetProceduralTextureRebuild();
void SetProceduralTextureRebuild(ProceduralTextureRebuildFunction function);
using SpriteUVRefreshFunction = void (*)();
SpriteUVRefreshFunction GetSpriteUVRefresh();
void SetSpriteUVRefresh(SpriteUVRefreshFunction function);

// The device's restore hook after a lost context: textures are unloaded and uploaded again, the
// shader and render-texture steps go to the restorer installed before. The class start-up installs
// it over the one present, the class cleanup puts that one back.
void InstallTextureResourceRestorer();
void UninstallTextureResourceRestorer();

// The common 2D upload: mipCount levels of one image, largest first. Drops the top levels the
// master limit asks for (never below 8×8, never the last level) and those the device cannot hold;
// when even the last fits not, uploads the 1×1 placeholder texel FF 80 80 FF (ARGB32).
void UploadTexture2DData(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int mipCount,
                         TextureFormat format, uint32_t uploadFlags, int lightmapFormat, int colorSpace, int masterLimit);

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_Texture();
