/*
 * Ties engine texture ids to GL texture names through heap entries whose pointers are stored in
 * TextureIdMap. Uploads go through PrepareTextureUpload, which makes the GL name on first use,
 * while drawing code reaches textures through SetTextures and BindTextureOnUnit. The latter
 * mirrors the context's unit bindings in m_State and skips repeated binds, so that mirror has to
 * stay in step with GL whenever a texture is bound or deleted. Entries live until DeleteTexture or
 * UnregisterNativeTexture frees them.
 */
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/TextureFormatSizes.h"
#include "Runtime/GfxDevice/Core/TextureIdMap.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"

TextureEntryGLES* FindTextureEntryGLES(TextureID texture)
{
    // The map's integer is the entry pointer stored by FindOrCreateTextureEntryGLES; zero means
    // the id has no entry.
    return reinterpret_cast<TextureEntryGLES*>(TextureIdMap::Query(texture));
}

// The reference stays valid until the entry is deleted. A caller that needs a GL object must still
// test the name for 0, because creating an entry doesn't create a texture.
TextureEntryGLES& FindOrCreateTextureEntryGLES(TextureID texture)
{
    if (TextureEntryGLES* entry = FindTextureEntryGLES(texture))
        return *entry;
    TextureEntryGLES* entry = ORLEN_NEW(TextureEntryGLES, kMemGfxDevice)();
    TextureIdMap::Update(texture, reinterpret_cast<intptr_t>(entry));
    return *entry;
}

// Clears the names without any GL delete call and keeps the entries, so ids stay known and the
// next upload or SetTextureParams creates a fresh name for each.
void ForgetTextureNamesGLES()
{
    TextureIdMap::ForEachValue([](TextureID, intptr_t value) {
        if (value != 0)
            reinterpret_cast<TextureEntryGLES*>(value)->name = 0;
    });
}

namespace
{
// Sampler modes 0-3: point clamp, bilinear clamp, point repeat, bilinear repeat.
void DescribeSamplerModeGLES(uint32_t mode, int& filter, int& wrap)
{
    // Bit 0 picks the filter and bit 1 clears the clamp: mode 1 gives filter 1 and wrap 1, mode 2
    // gives filter 0 and wrap 0.
    filter = (mode & 1) ? 1 : 0;
    wrap = (mode & 2) ? 0 : 1;
}
}

void GfxDeviceGLES::BindTextureOnUnit(uint32_t name, int dimension, int unit, uint32_t samplerMode)
{
    if (unit < 0 || unit >= ApiLayerGLES::kMaxTextureUnits)
        return;
    TextureUnitStateGLES& state = m_State.textureUnits[unit];
    // GL binds textures to the active unit, so the unit has to be switched before BindTexture
    // below.
    if (m_State.activeUnit != unit)
    {
        m_Api.ActiveTexture(unit);
        m_State.activeUnit = unit;
    }
    // Sampler objects are touched only where compute shaders are supported. A mode of 4 or more
    // binds sampler 0, which in GL makes the texture's own sampling parameters apply again; the
    // binds made by SetTextures rely on this.
    if (samplerMode != state.samplerMode && gGraphicsCaps.hasComputeShaders)
    {
        GLuint sampler = 0;
        if (samplerMode < 4)
        {
            uint32_t& cached = m_State.samplers[samplerMode];
            // Each of the four samplers is created when first needed and then reused on every
            // unit.
            if (cached == 0)
            {
                int filter = 0, wrap = 0;
                DescribeSamplerModeGLES(samplerMode, filter, wrap);
                cached = m_Api.CreateSampler(filter, wrap, 0);
            }
            sampler = cached;
        }
        m_Api.BindSampler(unit, sampler);
        state.samplerMode = samplerMode;
    }
    // A unit at or above unitsUsed is always bound, since its cached name can't be relied on yet.
    // With unitsUsed at 2, unit 3 raises it to 4 and binds; the next call with the same name on
    // unit 3 returns early.
    if (uint32_t(unit) >= m_State.unitsUsed)
        m_State.unitsUsed = uint32_t(unit) + 1;
    else if (state.name == name)
        return;
    m_Api.BindTexture(name, dimension);
    state.name = name;
    state.target = static_cast<uint32_t>(dimension);
}

void GfxDeviceGLES::SetTextures(int, int count, const GfxTextureBinding* bindings)
{
    for (int i = 0; i < count; ++i)
    {
        const GfxTextureBinding& binding = bindings[i];
        const TextureEntryGLES* entry = FindTextureEntryGLES(binding.texture);
        if (entry == nullptr)
        {
            // An unknown id binds name 0, so the unit doesn't go on sampling the texture of an
            // earlier draw.
            BindTextureOnUnit(0, kTexDim2D, binding.textureUnit, 4);
            continue;
        }
        // A texture written by a shader after the last fetch barrier needs a new one before it is
        // sampled. A write stamped 7 against a barrier stamped 5 marks it pending; a write stamped
        // 5 against a barrier stamped 7 doesn't.
        if (entry->lastRandomWrite > m_State.lastBarrier[kBarrierTextureFetch])
            MarkBarrierPending(kBarrierTextureFetch);
        BindTextureOnUnit(entry->name, static_cast<int>(entry->target), binding.textureUnit, 4);
    }
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap, int, float mipBias)
{
    TextureEntryGLES& entry = FindOrCreateTextureEntryGLES(texture);
    if (entry.name == 0)
    {
        entry.name = m_Api.CreateTexture(dimension);
        entry.target = static_cast<uint32_t>(dimension);
    }
    // SetTextureSampling takes no texture name and works on what is bound, so the texture is put
    // on unit 0 first. Going through BindTextureOnUnit keeps the cached state right.
    BindTextureOnUnit(entry.name, dimension, 0, 4);
    // Filter mode 2 is used only with mip levels; without them it drops to 1.
    if (filterMode == 2 && !hasMipMap)
        filterMode = 1;
    m_Api.SetTextureSampling(dimension, filterMode, wrapMode, anisoLevel, hasMipMap, mipBias);
}

// Shared first step of the upload methods: it ensures that the GL name exists, waits for the GPU
// where the driver needs it, and orders the upload after earlier shader writes.
uint32_t GfxDeviceGLES::PrepareTextureUpload(TextureID texture, int dimension)
{
    TextureEntryGLES& entry = FindOrCreateTextureEntryGLES(texture);
    if (entry.name == 0)
    {
        entry.name = m_Api.CreateTexture(dimension);
        entry.target = static_cast<uint32_t>(dimension);
    }
    // The flag limits this costly wait to one upload until it is cleared again.
    if (gGraphicsCaps.gl.finishBeforeFirstUploadOfFrame && !m_FinishedBeforeUploadThisFrame)
    {
        GLES_CALL(m_Api, glFinish)();
        m_FinishedBeforeUploadThisFrame = true;
    }
    if (entry.lastRandomWrite > m_State.lastBarrier[kBarrierTextureUpdate])
        MarkBarrierPending(kBarrierTextureUpdate);
    return entry.name;
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, size_t dataSize, int width, int height, int format, int mipCount,
                                    uint32_t, int, int colorSpace)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    const uint32_t name = PrepareTextureUpload(texture, dimension);
    UploadTextureGLES(*this, name, kTexDim2D, format, data, dataSize, 0, width, height, 1, mipCount, colorSpace == 1);
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int mipLevel, int x, int y, int width, int height,
                                           int format, int)
{
    const uint32_t name = PrepareTextureUpload(texture, kTexDim2D);
    UploadTextureSubRectGLES(*this, name, format, data, dataSize, mipLevel, x, y, width, height);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int faceSize, int mipCount, int format, uint32_t,
                                      int colorSpace)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    const uint32_t name = PrepareTextureUpload(texture, kTexDimCube);
    // Data holds the faces one after another, each with its whole mip chain, so the stride is the
    // size of one chain. A face of 4 with 3 levels has 16 + 4 + 1 = 21 pixels, or 84 bytes at 4
    // bytes per pixel. Sides never go below 1, and a mipCount of 0 counts as one level.
    size_t faceStride = 0;
    for (int level = 0; level < std::max(mipCount, 1); ++level)
        faceStride += CalculateImageSize(std::max(faceSize >> level, 1), std::max(faceSize >> level, 1), format);
    UploadTextureGLES(*this, name, kTexDimCube, format, data, dataSize, faceStride, faceSize, faceSize, 1, mipCount, colorSpace == 1);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int width, int height, int depth, int format, int mipCount,
                                    uint32_t)
{
    m_Stats.SetTextureBytes(texture, dataSize);
    const uint32_t name = PrepareTextureUpload(texture, kTexDim3D);
    UploadTextureGLES(*this, name, kTexDim3D, format, data, dataSize, 0, width, height, depth, mipCount, false);
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    m_Stats.ForgetTextureBytes(texture);
    TextureEntryGLES* entry = FindTextureEntryGLES(texture);
    if (entry == nullptr)
        return;
    const int units = std::min(gGraphicsCaps.maxTexImageUnits, ApiLayerGLES::kMaxTextureUnits);
    // GL may hand a deleted name out again. If a unit still remembered it, BindTextureOnUnit would
    // take the new texture for the old one and skip the bind.
    for (int unit = 0; unit < units; ++unit)
        if (m_State.textureUnits[unit].name == entry->name)
            m_State.textureUnits[unit] = TextureUnitStateGLES();
    // The id leaves the map before the entry is freed, so no lookup can return a dangling pointer.
    TextureIdMap::Remove(texture);
    GLuint name = entry->name;
    m_Api.DeleteTexture(name);
    ORLEN_DELETE(entry, kMemGfxDevice);
}

void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    // The native value is the GL name itself, not an address, and the texture is taken to be 2D.
    RegisterNativeTextureWithDimension(texture, static_cast<uint32_t>(nativeTexture), kTexDim2D);
}

void GfxDeviceGLES::RegisterNativeTextureWithDimension(TextureID texture, uint32_t name, int dimension)
{
    TextureEntryGLES& entry = FindOrCreateTextureEntryGLES(texture);
    entry.name = name;
    entry.target = static_cast<uint32_t>(dimension);
}

// Frees only the entry. Unlike DeleteTexture, it leaves the GL texture alive, because the name was
// supplied from outside.
void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture)
{
    TextureEntryGLES* entry = FindTextureEntryGLES(texture);
    if (entry == nullptr)
        return;
    TextureIdMap::Remove(texture);
    ORLEN_DELETE(entry, kMemGfxDevice);
}

void* GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    const TextureEntryGLES* entry = FindTextureEntryGLES(texture);
    // The pointer carries the GL name as a number and must not be dereferenced. Null can mean
    // either an unknown id or an entry whose name is 0.
    return entry != nullptr ? reinterpret_cast<void*>(static_cast<uintptr_t>(entry->name)) : nullptr;
}

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    const TextureEntryGLES* entry = FindTextureEntryGLES(texture);
    if (entry != nullptr && name != nullptr)
        m_Api.ObjectLabel(8, entry->name, static_cast<GLsizei>(std::strlen(name)), name);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (!gGraphicsCaps.gl.hasDebugLabel || IsNoneSurfaceGLES(surface) || name == nullptr)
        return;
    const RenderSurfaceGLES* gles = static_cast<const RenderSurfaceGLES*>(surface);
    const GLsizei length = static_cast<GLsizei>(std::strlen(name));
    // A surface without a texture id is backed by a renderbuffer, so the label goes on that object
    // instead.
    if (gles->textureID == 0)
        m_Api.ObjectLabel(9, gles->renderbuffer, length, name);
    else if (const TextureEntryGLES* entry = FindTextureEntryGLES(gles->textureID))
        m_Api.ObjectLabel(8, entry->name, length, name);
}
