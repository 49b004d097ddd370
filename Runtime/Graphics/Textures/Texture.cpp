/*
 * Implements what texture classes share: a device identifier held from construction to
 * CleanupBeforeDestroy, settings passed on to the device, and a map from identifiers to textures.
 * It also drives bulk reloads: a changed master limit, a direct request or a device restore walks
 * the live textures and then runs the hooks for procedural materials and sprites.
 * UploadTexture2DData chooses which mip levels go to the device. The map and the restorer are
 * file-level state, set up and torn down by the registered class callbacks.
 */
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Core/Foundation/Registration/InterfaceSlot.h"
#include <algorithm>
#include <map>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/Image/TextureImageBlitter.h"

ORLEN_DEFINE_HOOK_SLOT(ProceduralTextureRebuildFunction, ProceduralTextureRebuild)
ORLEN_DEFINE_HOOK_SLOT(SpriteUVRefreshFunction, SpriteUVRefresh)

namespace
{
using TextureIDMapStorage = std::map<TextureID, Texture*>;
// Holds plain pointers and owns no texture; a texture takes its entry out in CleanupBeforeDestroy.
// Null until Initialize runs and again after Cleanup.
TextureIDMapStorage* s_TextureIDMap = nullptr;

int s_MasterTextureLimit = 0;

// The 1×1 texel uploaded when no level of a 2D upload fits the device: ARGB32 (255, 128, 128, 255).
constexpr uint8_t kTexturePlaceholderTexel[4] = {0xFF, 0x80, 0x80, 0xFF};
// Procedural textures rebuild themselves through their materials.
constexpr int kProceduralTextureClassID = kClassProceduralTexture;

// The sprite hook gets no flags and runs even after a pure unload. A null hook is skipped.
void RunTextureRefreshHooks(bool unload, bool upload)
{
    if (ProceduralTextureRebuildFunction rebuild = GetProceduralTextureRebuild())
        rebuild(unload, upload);
    if (SpriteUVRefreshFunction refresh = GetSpriteUVRefresh())
        refresh();
}

// A lost device's textures come back through the texture classes; the mesh, shader and
// render-texture steps go to whatever restorer was installed before this one.
class TextureResourceRestorer final : public IGfxDeviceResourceRestorer
{
public:
    // The leading :: is needed: without it the name would find this member, which takes no
    // arguments.
    void ReuploadAllTextures() override { ::ReuploadAllTextures(true, true, false); }
    void ReuploadAllMeshes() override
    {
        if (m_Previous != nullptr)
            m_Previous->ReuploadAllMeshes();
    }
    void RebuildAllShaders() override
    {
        if (m_Previous != nullptr)
            m_Previous->RebuildAllShaders();
    }
    void ReleaseAllRenderTextures() override
    {
        if (m_Previous != nullptr)
            m_Previous->ReleaseAllRenderTextures();
    }

    // Not owned. InstallTextureResourceRestorer fills it in and the uninstall clears it; while it
    // is null, the passed-on steps do nothing.
    IGfxDeviceResourceRestorer* m_Previous = nullptr;
};
TextureResourceRestorer s_TextureResourceRestorer;

template<class Action>
void ForEachLiveTexture(Action action)
{
    // Identifiers are gathered first and looked up one by one, so a texture destroyed by an
    // earlier action is found as null and skipped, not reached through a stale pointer.
    dynamic_array<int> instanceIDs(kMemTempAlloc);
    CollectLiveInstanceIDsOfClass(Texture::kClassID, instanceIDs, false);
    for (int instanceID : instanceIDs)
    {
        Object* object = FindInstanceIDInMap(instanceID);
        if (object == nullptr || object->GetClassID() == kProceduralTextureClassID)
            continue;
        action(static_cast<Texture&>(*object));
    }
}

void InitializeTextureClass()
{
    TextureIDMap::Initialize();
    InstallTextureResourceRestorer();
}
// The built-in textures need the device, which exists by the time the post-initialisation runs.
void PostInitializeTextureClass()
{
    if (GetGfxDeviceUnchecked() != nullptr)
        InitializeBuiltinTextures();
}

// The map goes last, so that a texture destroyed by an earlier step can still take out its entry.
void CleanupTextureClass()
{
    UninstallTextureResourceRestorer();
    UninstallTextureImageBlitter();
    CleanupBuiltinTextures();
    TextureIDMap::Cleanup();
}
} // namespace

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        m_TexID = device->CreateTextureID();
}

Texture::~Texture() = default;

// The stored colour space counts only in linear mode: a stored 1 gives 1 there and 0 otherwise.
int Texture::GetActiveTextureColorSpace() const
{
    return GetActiveColorSpace() == kLinearColorSpace ? m_ColorSpace : 0;
}

void Texture::ApplySettings()
{
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), GetActiveTextureColorSpace());
}

void Texture::CleanupBeforeDestroy()
{
    // The entry goes before the identifier is freed. Update keeps an entry it finds, so a stale
    // one would hide a later texture given the same identifier.
    TextureIDMap::Remove(m_TexID);
    if (m_TexID != 0)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->FreeTextureID(m_TexID);
    }
    // Zero means no identifier, so a second call frees nothing.
    m_TexID = 0;
    Super::CleanupBeforeDestroy();
}

void Texture::CheckConsistency()
{
    Super::CheckConsistency();
    m_TextureSettings.CheckConsistency();
}

void Texture::Reset()
{
    Super::Reset();
    m_LightmapFormat = 0;
    m_ColorSpace = 0;
}

void Texture::SetFilterMode(int mode) { ChangeSetting(m_TextureSettings.m_FilterMode, mode); }

void Texture::SetWrapMode(int mode) { ChangeSetting(m_TextureSettings.m_WrapMode, mode); }

void Texture::SetAnisoLevel(int level) { ChangeSetting(m_TextureSettings.m_Aniso, level); }

void Texture::SetMipMapBias(float bias) { ChangeSetting(m_TextureSettings.m_MipBias, bias); }

void Texture::SetLightmapFormat(int format) { ChangeSetting(m_LightmapFormat, format); }

void Texture::SetStoredColorSpace(int colorSpace) { ChangeSetting(m_ColorSpace, colorSpace); }

// True asks for a positive sign and false for a negative one, with the size kept: 1/16 with false
// becomes -1/16, and a repeat changes nothing. Zero matches neither test and stays.
void Texture::SetVerticalFlip(bool value)
{
    // No device here reports that flips are unnecessary: the sign always records the orientation.
    if ((m_TexelSizeY < 0.0f && value) || (m_TexelSizeY > 0.0f && !value))
        m_TexelSizeY = -m_TexelSizeY;
}

void* Texture::GetNativeTextureID() const
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? device->GetNativeTexturePointer(GetTextureID()) : nullptr;
}

TextureInfo Texture::GetTextureInfo() const
{
    TextureInfo info;
    info.textureID = GetTextureID();
    info.dimension = GetDimension();
    info.texelSizeX = m_TexelSizeX;
    info.texelSizeY = m_TexelSizeY;
    info.glWidth = GetGLWidth();
    info.glHeight = GetGLHeight();
    info.lightmapFormat = m_LightmapFormat;
    info.colorSpace = m_ColorSpace;
    return info;
}

// Adds nothing to the base's data, so the settings, lightmap format and colour space are not
// transferred here. The body is only in this file, so a new kind of transfer needs its own
// instantiation below to link.
template<class Kind>
void Texture::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
}

// Every texture class's routine starts with this one.
template void Texture::Transfer<LinearWrite>(LinearWrite&);
template void Texture::Transfer<LinearRead>(LinearRead&);
template void Texture::Transfer<LinearReadSwapped>(LinearReadSwapped&);
template void Texture::Transfer<IdRemap>(IdRemap&);
template void Texture::Transfer<TreeBuild>(TreeBuild&);
template void Texture::Transfer<MatchingRead>(MatchingRead&);

ORLEN_IMPLEMENT_TRANSFER_SLOTS(Texture)

void TextureIDMap::Initialize()
{
    if (s_TextureIDMap == nullptr)
        s_TextureIDMap = new TextureIDMapStorage();
}

void TextureIDMap::Cleanup()
{
    delete s_TextureIDMap;
    s_TextureIDMap = nullptr;
}

// Identifier 0 is ignored, and emplace leaves an existing entry as it is. To point an identifier
// at another texture, Remove it first.
void TextureIDMap::Update(TextureID id, Texture* texture)
{
    if (id == 0)
        return;
    Initialize();
    s_TextureIDMap->emplace(id, texture);
}

void TextureIDMap::Remove(TextureID id)
{
    if (s_TextureIDMap != nullptr)
        s_TextureIDMap->erase(id);
}

Texture* TextureIDMap::Find(TextureID id)
{
    if (s_TextureIDMap == nullptr)
        return nullptr;
    const auto found = s_TextureIDMap->find(id);
    return found != s_TextureIDMap->end() ? found->second : nullptr;
}

size_t TextureIDMap::Size() { return s_TextureIDMap != nullptr ? s_TextureIDMap->size() : 0; }

void SetMasterTextureLimit(int limit, bool reloadTextures)
{
    if (limit == s_MasterTextureLimit)
        return;
    // Stored before the walk, so an upload that asks for the limit gets the new one. Setting 2
    // without a reload and then 2 with one returns above; ReuploadAllTextures is the way to reload
    // at an unchanged limit.
    s_MasterTextureLimit = limit;
    if (!reloadTextures)
        return;
    ForEachLiveTexture([](Texture& texture) {
        texture.UnloadFromGfxDevice(false);
        texture.UploadToGfxDevice();
    });
    RunTextureRefreshHooks(true, true);
}

int GetMasterTextureLimit() { return s_MasterTextureLimit; }

void ReuploadAllTextures(bool unload, bool upload, bool unloadArgument)
{
    ForEachLiveTexture([&](Texture& texture) {
        if (unload)
            texture.UnloadFromGfxDevice(unloadArgument);
        if (upload)
            texture.UploadToGfxDevice();
    });
    RunTextureRefreshHooks(unload, upload);
}


void InstallTextureResourceRestorer()
{
    // A second install would make m_Previous point at the object itself, and its mesh step would
    // then call itself without end.
    if (GetIGfxDeviceResourceRestorer() == &s_TextureResourceRestorer)
        return;
    s_TextureResourceRestorer.m_Previous = GetIGfxDeviceResourceRestorer();
    SetIGfxDeviceResourceRestorer(&s_TextureResourceRestorer);
}

void UninstallTextureResourceRestorer()
{
    // If another restorer has been put on top, the slot is left to it; the link below is dropped
    // in either case.
    if (GetIGfxDeviceResourceRestorer() == &s_TextureResourceRestorer)
        SetIGfxDeviceResourceRestorer(s_TextureResourceRestorer.m_Previous);
    s_TextureResourceRestorer.m_Previous = nullptr;
}


void UploadTexture2DData(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int mipCount,
                         TextureFormat format, uint32_t uploadFlags, int lightmapFormat, int colorSpace, int masterLimit)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    // At least one level has to stay, so the limit is capped at mipCount - 1, then lowered until
    // both sides are 8 or more: 32 by 32 with limit 3 would give 4, so skip becomes 2.
    int skip = std::min(masterLimit, mipCount - 1);
    while (skip >= 1 && ((width >> skip) < 8 || (height >> skip) < 8))
        --skip;

    int dropped = 0;
    const uint8_t* levelData = data;
    int levelWidth = width;
    int levelHeight = height;
    auto dropLevel = [&]() {
        // The levels lie one after another, largest first, so the step is this level's size and
        // has to be taken before the sides are halved.
        levelData += CalculateStoredImageSize(levelWidth, levelHeight, format);
        levelWidth = std::max(1, levelWidth / 2);
        levelHeight = std::max(1, levelHeight / 2);
        ++dropped;
    };
    for (int i = 0; i < skip; ++i)
        dropLevel();
    const int maxSize = gGraphicsCaps.maxTextureSize;
    // The device's limit may go below the floor of 8, but the last level is not dropped. A maxSize
    // of 0 means no limit.
    while (maxSize > 0 && dropped < mipCount - 1 && (levelWidth > maxSize || levelHeight > maxSize))
        dropLevel();

    // Reached when even the last level is too large, such as 64 by 64 with two levels on a
    // 16-pixel device, which ends at 32.
    if (maxSize > 0 && (levelWidth > maxSize || levelHeight > maxSize))
    {
        device->UploadTexture2D(texture, kTexDim2D, kTexturePlaceholderTexel, sizeof kTexturePlaceholderTexel, 1, 1,
                                kTextureFormatARGB32, 1, uploadFlags, lightmapFormat, colorSpace);
        return;
    }
    // If the dropped levels cover more than dataSize the remainder is negative; the clamp below
    // keeps it from turning into a huge size_t.
    const int remaining = dataSize - static_cast<int>(levelData - data);
    device->UploadTexture2D(texture, kTexDim2D, levelData, static_cast<size_t>(std::max(remaining, 0)), levelWidth,
                            levelHeight, format, mipCount - dropped, uploadFlags, lightmapFormat, colorSpace);
}

// The initialise, post-initialise and cleanup steps run only through this registration; nothing
// else here calls them.
void RegisterClassCallbacks_Texture()
{
    RegisterClassCallbacks(Texture::kClassID, &RegisterObjectClass<Texture>, &InitializeTextureClass,
                           &PostInitializeTextureClass, &CleanupTextureClass);
}
