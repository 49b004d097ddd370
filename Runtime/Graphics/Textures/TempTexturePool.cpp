/*
 * Lends render textures for short use and takes them back for reuse. GetTemporary settles the
 * request's format and size, searches the free list for an exact match and otherwise makes a
 * texture. ReleaseTemporary moves the ID from the taken set to the tail of the free list, stamped
 * with the frame counter that GarbageCollect advances and measures age by. An ID is in the set or
 * in the list, not in both. Textures are looked up by ID at each use, because other code may have
 * destroyed them.
 */
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include <cstdint>
#include <utility>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Containers/MemoryPool.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Files/Scenes/SceneLoadingHooks.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
TempTexturePool* gTempTexturePool = nullptr;

// What a level change asks of the pool.
class SceneTempTextures final : public ISceneTempTextures
{
public:
    // Scenes may call this before the pool is made or after it is gone; it then does nothing.
    void GarbageCollect(int maxUnusedFrames) override
    {
        if (gTempTexturePool != nullptr)
            gTempTexturePool->GarbageCollect(maxUnusedFrames);
    }
};
SceneTempTextures gSceneTempTextures;
constexpr MemoryLabel kTempTextureLabel = kMemRenderer;
// Hidden and never saved.
constexpr uint32_t kTempTextureHideFlags = 61;

RenderTexture* FindPooledTexture(int32_t instanceID)
{
    return ObjectCast<RenderTexture>(FindInstanceIDInMap(instanceID));
}

void DestroyPooledTexture(int32_t instanceID)
{
    if (Object* texture = FindInstanceIDInMap(instanceID))
        DestroyObject(texture);
}

// For 8, 8 & 7 is 0; for 6, 6 & 5 is 4. Zero would pass the bit test, so it is excluded first.
bool IsTempPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
} // namespace

TempTexturePool::TempTexturePool() = default;

TempTexturePool::~TempTexturePool()
{
    // The entries go back to m_EntryPool, so this has to run before that pool is deleted.
    ClearFreeList(false);
    m_Taken.clear();
    if (m_EntryPool != nullptr)
        ORLEN_DELETE(m_EntryPool, kTempTextureLabel);
}

RenderTexture* TempTexturePool::GetTemporary(int width, int height, int depthFormat, int colorFormat, uint32_t flags, int readWrite,
                                             int antiAliasing)
{
    ORLEN_ASSERT_MAIN_THREAD();
    GfxDevice* device = GetGfxDeviceUnchecked();
    // The default codes are replaced by real formats first, because pooled textures are described
    // by the real format and would not match a default code in the search below.
    if (colorFormat == kRTFormatDefaultHDR && device != nullptr)
        colorFormat = device->GetDefaultHDRRenderTextureFormat();
    else if (colorFormat == kRTFormatDefault && device != nullptr)
        colorFormat = device->GetDefaultRenderTextureFormat();
    const int defaultHDR = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    // The default mode means sRGB in linear colour space and no conversion otherwise; the default
    // HDR format turns it off even when sRGB was asked for.
    const bool sRGB = (readWrite == kRTReadWriteSRGB || (readWrite == kRTReadWriteDefault && linear)) && colorFormat != defaultHDR;

    const bool cube = (flags & kTempTextureCubemap) != 0;
    if (width < 1 || height < 1)
    {
        if (cube)
            return nullptr;
        // With a camera 1920 wide, a width of -2 gives 960 and a width of 0 gives 1920.
        RectInt camera;
        if (!GetCurrentCameraPixelRect(false, camera))
            return nullptr;
        // In 64 bits: the divisor of the most negative size does not fit an int.
        width = width < 0 ? int(int64_t(camera.width) / -int64_t(width)) : camera.width;
        height = height < 0 ? int(int64_t(camera.height) / -int64_t(height)) : camera.height;
        // A divisor larger than the camera's size yields 0, for example 1080 / 4000, and is
        // refused.
        if (width < 1 || height < 1)
            return nullptr;
    }
    // Codes from scripts are checked before a texture is described by them.
    if (colorFormat < 0 || colorFormat > kRTFormatLast || depthFormat < kDepthFormatNone || depthFormat > kDepthFormat24)
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;
    if (cube && (width != height || !IsTempPowerOfTwo(width)))
        return nullptr;
    const int dimension = cube ? kTexDimCube : kTexDim2D;
    const bool depthBufferOption = (flags & kTempTextureDepthBufferOption) != 0;

    // The walk starts at the oldest release. An entry whose texture no longer exists is passed
    // over here and left for GarbageCollect to remove.
    for (FreeEntry* entry = m_FreeHead; entry != nullptr; entry = entry->next)
    {
        RenderTexture* texture = FindPooledTexture(entry->instanceID);
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != colorFormat ||
            texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != sRGB || texture->GetAntiAliasing() != antiAliasing ||
            texture->GetCreatedWithDepthBufferOption() != depthBufferOption || texture->GetWidth() != width ||
            texture->GetHeight() != height)
            continue;
        // The entry's ID and links are needed until it is deallocated, so that comes last.
        m_Taken.insert(entry->instanceID);
        Unlink(entry);
        m_EntryPool->Deallocate(entry);
        // The last borrower may have changed the sampling settings, so they are put back before
        // the texture is lent again.
        texture->GetSettings().Reset();
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
        texture->GetSettings().m_Aniso = 0;
        texture->ApplySettings();
        if (flags & kTempTextureCreateLazily)
            texture->DiscardContents(true, true);
        return texture;
    }

    // Counted before creation, so the first texture is named "TempBuffer 1".
    ++m_CreatedCount;
    Object* created = CreateObjectOfClass(RenderTexture::kClassID, 0, kTempTextureLabel, kCreateObjectDefault);
    RenderTexture* texture = ObjectCast<RenderTexture>(created);
    if (texture == nullptr)
        return nullptr;
    // Reset comes before the setters so that it cannot undo them, and the setters come before
    // Create because they refuse once surfaces exist.
    texture->Reset();
    texture->SetHideFlags(kTempTextureHideFlags);
    texture->SetName(Format("TempBuffer %d %ix%i", m_CreatedCount, width, height).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetCreatedWithDepthBufferOption(depthBufferOption);
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
    if ((flags & kTempTextureCreateLazily) == 0)
        texture->Create();
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void TempTexturePool::ReleaseTemporary(RenderTexture* texture)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (texture == nullptr)
        return;
    const int32_t instanceID = texture->GetInstanceID();
    // Erasing doubles as the membership test: a second release of the same texture finds nothing,
    // so an ID cannot enter the free list twice.
    if (m_Taken.erase(instanceID) == 0)
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer", instanceID);
        return;
    }
    // Entries are made only here, so a non-empty free list implies that this pool exists; the
    // other methods rely on that and do not test for it.
    if (m_EntryPool == nullptr)
        m_EntryPool = ORLEN_NEW(MemoryPool, kTempTextureLabel)(false, "TempTexturePool", int(sizeof(FreeEntry)), 4096, kTempTextureLabel);
    FreeEntry* entry = static_cast<FreeEntry*>(m_EntryPool->Allocate());
    *entry = FreeEntry{instanceID, m_FrameCounter, m_FreeTail, nullptr};
    // Appending at the tail keeps the list in order of release.
    if (m_FreeTail != nullptr)
        m_FreeTail->next = entry;
    else
        m_FreeHead = entry;
    m_FreeTail = entry;
    ++m_FreeCount;
}

void TempTexturePool::GarbageCollect(int maxUnusedFrames)
{
    ORLEN_ASSERT_MAIN_THREAD();
    ++m_FrameCounter;
    for (FreeEntry *entry = m_FreeHead, *next = nullptr; entry != nullptr; entry = next)
    {
        // Taken now, because the entry may be deallocated before the loop steps on.
        next = entry->next;
        // With a limit of 15, a texture released at frame 10 stays while the counter is at 25 and
        // goes when it reaches 26. A negative age also counts as expired.
        const int age = m_FrameCounter - entry->releaseFrame;
        // An entry whose texture other code destroyed goes as well.
        if (age <= maxUnusedFrames && age >= 0 && FindInstanceIDInMap(entry->instanceID) != nullptr)
            continue;
        const int32_t instanceID = entry->instanceID;
        Unlink(entry);
        m_EntryPool->Deallocate(entry);
        DestroyPooledTexture(instanceID);
    }
}

void TempTexturePool::ReleaseAll()
{
    ORLEN_ASSERT_MAIN_THREAD();
    // Destruction may reach back into the pool (a texture's clean-up), so the set is emptied first.
    const std::set<int32_t> taken = std::move(m_Taken);
    // A moved-from set is valid but its contents are unspecified, so it is cleared explicitly.
    m_Taken.clear();
    for (int32_t instanceID : taken)
        DestroyPooledTexture(instanceID);
    ClearFreeList(true);
}

TempTexturePool::FreeTextureInfo TempTexturePool::GetFreeTexture(size_t index) const
{
    // The index counts down to 0 along the list, so the cost grows with the position.
    for (FreeEntry* entry = m_FreeHead; entry != nullptr; entry = entry->next, --index)
    {
        if (index == 0)
            return FreeTextureInfo{entry->instanceID, entry->releaseFrame};
    }
    return FreeTextureInfo{0, 0};
}

// Closes the gap between the neighbours, or moves the head or tail when there is none on that
// side. The entry's memory remains for the caller to deallocate.
void TempTexturePool::Unlink(FreeEntry* entry)
{
    if (entry->previous != nullptr)
        entry->previous->next = entry->next;
    else
        m_FreeHead = entry->next;
    if (entry->next != nullptr)
        entry->next->previous = entry->previous;
    else
        m_FreeTail = entry->previous;
    --m_FreeCount;
}

void TempTexturePool::ClearFreeList(bool destroyTextures)
{
    // Restarting from the head each time keeps no pointer across a texture's destruction, which
    // could change the list.
    while (m_FreeHead != nullptr)
    {
        FreeEntry* entry = m_FreeHead;
        const int32_t instanceID = entry->instanceID;
        Unlink(entry);
        m_EntryPool->Deallocate(entry);
        if (destroyTextures)
            DestroyPooledTexture(instanceID);
    }
}

void CreateTempTexturePool()
{
    // A second call keeps the existing pool and its textures.
    if (gTempTexturePool == nullptr)
        gTempTexturePool = ORLEN_NEW(TempTexturePool, kTempTextureLabel)();
}

// The returned object is static, so the reference stays usable whether or not a pool exists.
ISceneTempTextures& GetPoolSceneTempTextures() { return gSceneTempTextures; }

TempTexturePool* GetTempTexturePool() { return gTempTexturePool; }

void DestroyTempTexturePool()
{
    if (gTempTexturePool == nullptr)
        return;
    ORLEN_DELETE(gTempTexturePool, kTempTextureLabel);
    // Clearing the pointer lets a later CreateTempTexturePool make a new pool, with its counters
    // back at 0.
    gTempTexturePool = nullptr;
}
