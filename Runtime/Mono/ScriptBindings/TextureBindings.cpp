/*
 * Carries script calls on textures to the native 2D, 3D and render texture objects. Creation makes
 * a native object, initialises it where the type needs that, binds it to the script wrapper and
 * wakes it last. The 2D pixel calls first pass a readability gate, then view managed arrays as a
 * pointer and a count that the texture reads or writes in place. Render texture calls mostly
 * forward to the native object, with temporary ones borrowed from a shared pool and buffers
 * created on demand.
 */
#include "Runtime/Mono/ScriptBindings/TextureBindings.h"
#include <algorithm>
#include <limits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/TempTexturePool.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"

namespace
{
// The readability gate of the pixel calls.
Texture2D& ReadableTextureOrThrow(const ScriptingObjectArg<Texture2D>& self)
{
    // Resolved first, so a missing native object raises its own exception before IsReadable or
    // GetName is called on it.
    Texture2D* texture = self.GetNativeOrThrow();
    if (!texture->IsReadable())
        RaiseOrlenException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make "
                            "the texture readable in the Texture Import Settings.",
                            texture->GetName());
    return *texture;
}

// Gives direct access to the managed array's storage, not a copy: what GetPixels writes through
// this pointer is what the script receives. A null or empty array yields a null pointer and a
// count of 0. sizeof(T) must match the managed element size, or the elements would be misread.
template<class T>
T* ScriptingArrayElements(ScriptingArrayPtr array, int& count)
{
    count = array != nullptr ? GetScriptingArrayLength(array) : 0;
    return count > 0 ? static_cast<T*>(GetScriptingArrayElementPtr(array, 0, sizeof(T))) : nullptr;
}

// The mip check of the 32-bit colour calls: levels of the data's own chain.
bool IsDataMipLevel(Texture2D& texture, int mipLevel, const char* message)
{
    // With 4 levels in the chain, 0 to 3 pass, while 4 or -1 logs a message ending in "between 0
    // and 3". The message must therefore contain exactly one %d.
    const int count = texture.CountDataMipmaps();
    if (mipLevel >= 0 && mipLevel < count)
        return true;
    // The highest valid level, n - 1.
    ErrorStringObject(Format(message, count - 1), texture.GetInstanceID());
    // The error is logged, not raised, so each caller has to stop by itself: SetAllPixels32 leaves
    // the texture untouched and GetPixels32 returns null.
    return false;
}

// Does not return, so callers must destroy the half-made texture before calling it.
[[noreturn]] void RaiseTextureCreationFailed()
{
    RaiseOrlenException("Failed to create texture because of invalid parameters.");
}

// The cast holds because the object is created from T's own class ID. Reset runs here, but
// AwakeAfterLoad is left to the caller, since it has to follow initialisation and binding.
template<class T>
T* CreateScriptTexture()
{
    Object* created = CreateObjectOfClass(T::kClassID, 0, kMemScriptingNativeRuntime, kCreateObjectDefault);
    T* texture = static_cast<T*>(created);
    texture->Reset();
    return texture;
}
} // namespace

// Reports the data width; render textures have their own call further down, which asks for
// GetWidth instead.
int Texture_CUSTOM_Internal_GetWidth(ScriptingObjectArg<Texture> texture)
{
    return texture.GetNativeOrThrow()->GetDataWidth();
}

int Texture_CUSTOM_Internal_GetHeight(ScriptingObjectArg<Texture> texture)
{
    return texture.GetNativeOrThrow()->GetDataHeight();
}

void Texture_Set_Custom_PropFilterMode(ScriptingObjectArg<Texture> self, int mode)
{
    self.GetNativeOrThrow()->SetFilterMode(mode);
}

void Texture_Set_Custom_PropAnisoLevel(ScriptingObjectArg<Texture> self, int level)
{
    self.GetNativeOrThrow()->SetAnisoLevel(level);
}

void Texture_Set_Custom_PropWrapMode(ScriptingObjectArg<Texture> self, int mode)
{
    self.GetNativeOrThrow()->SetWrapMode(mode);
}

void Texture_CUSTOM_INTERNAL_get_texelSize(ScriptingObjectArg<Texture> self, Vector2f& value)
{
    const Texture* texture = self.GetNativeOrThrow();
    value = Vector2f(texture->GetTexelSizeX(), texture->GetTexelSizeY());
}

int Texture_CUSTOM_GetNativeTextureID(ScriptingObjectArg<Texture> self)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(self.GetNativeOrThrow()->GetNativeTextureID()));
}

// The wrapper is bound only once InitTexture has succeeded, so a failed creation never leaves it
// pointing at a destroyed texture.
void Texture2D_CUSTOM_Internal_Create(ScriptingObjectPtr wrapper, int width, int height, int format, bool mipmap,
                                      bool linear, intptr_t nativeTexture)
{
    Texture2D* texture = CreateScriptTexture<Texture2D>();
    if (!texture->InitTexture(width, height, static_cast<TextureFormat>(format), mipmap ? kTextureInitMipMaps : 0, 1, -1,
                              nativeTexture))
    {
        // Nothing else refers to the texture yet, so it would leak if the exception were raised
        // first.
        DestroyObject(texture);
        RaiseTextureCreationFailed();
    }
    // The flag is inverted: linear stores 0 and non-linear stores 1. It is set before
    // AwakeAfterLoad, so the texture wakes with its final colour space.
    texture->SetStoredColorSpace(linear ? 0 : 1);
    BindScriptingWrapper(wrapper, *texture);
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
}

int Texture2D_Get_Custom_PropFormat(ScriptingObjectArg<Texture2D> self)
{
    return self.GetNativeOrThrow()->GetTextureFormat();
}

ScriptingObjectPtr Texture2D_Get_Custom_PropWhiteTexture()
{
    // Scripts get a wrapper around the engine's built-in texture, not a copy of it.
    return GetOrCreateScriptingWrapper(GetWhiteTexture());
}

void Texture2D_CUSTOM_INTERNAL_CALL_SetPixel(ScriptingObjectArg<Texture2D> self, int x, int y, const ColorRGBAf& colour)
{
    ReadableTextureOrThrow(self).SetPixel(0, x, y, colour);
}

ColorRGBAf Texture2D_CUSTOM_GetPixelBilinear(ScriptingObjectArg<Texture2D> self, float u, float v)
{
    return ReadableTextureOrThrow(self).GetPixelBilinear(0, u, v);
}

// Neither the rectangle nor mipLevel is checked here. The texture receives the block size together
// with the element count, so it can compare the two; a null array reaches it as a null pointer
// with a count of 0.
void Texture2D_CUSTOM_SetPixels(ScriptingObjectArg<Texture2D> self, int x, int y, int blockWidth, int blockHeight,
                                ScriptingArrayPtr colours, int mipLevel)
{
    Texture2D& texture = ReadableTextureOrThrow(self);
    int count = 0;
    const ColorRGBAf* elements = ScriptingArrayElements<ColorRGBAf>(colours, count);
    texture.SetPixels(x, y, blockWidth, blockHeight, elements, count, mipLevel, 0);
}

void Texture2D_CUSTOM_SetAllPixels32(ScriptingObjectArg<Texture2D> self, ScriptingArrayPtr colours, int mipLevel)
{
    Texture2D& texture = ReadableTextureOrThrow(self);
    // On a bad level the script sees a logged error and no exception, and the colours are never
    // looked at.
    if (!IsDataMipLevel(texture, mipLevel, "SetPixels32 failed: invalid miplevel, must be between 0 and %d"))
        return;
    int count = 0;
    const ColorRGBA32* elements = ScriptingArrayElements<ColorRGBA32>(colours, count);
    texture.SetAllPixels32(mipLevel, elements, count);
}

ScriptingArrayPtr Texture2D_CUSTOM_GetPixels(ScriptingObjectArg<Texture2D> self, int x, int y, int blockWidth,
                                             int blockHeight, int mipLevel)
{
    Texture2D& texture = ReadableTextureOrThrow(self);
    // Sized in 64 bits: a rectangle too large for one array is out of any texture's bounds, and
    // the texture's own check says so before anything is read.
    const int64_t length = int64_t(std::max(blockWidth, 0)) * int64_t(std::max(blockHeight, 0));
    // A 65536 by 65536 block needs 4294967296 elements, above the limit of 2147483647; in 32 bits
    // the product would wrap. Negative sizes were clamped to 0 above, so -4 by 8 asks for an empty
    // array and does not come here.
    if (length > std::numeric_limits<int32_t>::max())
    {
        // Made only for the texture's own bounds report, hence the null destination. The script
        // then gets an empty array, not null.
        texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, nullptr, 0);
        return NewScriptingArray(GetCommonScriptingClasses().color, sizeof(ColorRGBAf), 0);
    }
    ScriptingArrayPtr colours = NewScriptingArray(GetCommonScriptingClasses().color, sizeof(ColorRGBAf), int(length));
    int count = 0;
    ColorRGBAf* elements = ScriptingArrayElements<ColorRGBAf>(colours, count);
    // GetPixels is given no element count, so the array must hold exactly blockWidth * blockHeight
    // elements, as sized above. The original, unclamped sizes are passed on, which lets the
    // texture judge negative ones itself.
    texture.GetPixels(x, y, blockWidth, blockHeight, mipLevel, elements, 0);
    return colours;
}

ScriptingArrayPtr Texture2D_CUSTOM_GetPixels32(ScriptingObjectArg<Texture2D> self, int mipLevel)
{
    Texture2D& texture = ReadableTextureOrThrow(self);
    // Also keeps the shifts below in range, since mipLevel is neither negative nor past the chain.
    // Failure returns null, where GetPixels returns an empty array for an oversized block.
    if (!IsDataMipLevel(texture, mipLevel, "GetPixels32 failed: invalid miplevel, must be between 0 and %d"))
        return nullptr;
    // A level is stored in whole blocks, so neither side may fall below the block size. For a 256
    // by 64 texture with a block of 4, level 5 shifts to 8 by 2; the height is raised to 4 and the
    // array gets 32 elements.
    const int block = GetStoredTextureFormatBlockSize(texture.GetTextureFormat());
    const int width = std::max(texture.GetDataWidth() >> mipLevel, block);
    const int height = std::max(texture.GetDataHeight() >> mipLevel, block);
    ScriptingArrayPtr colours = NewScriptingArray(GetCommonScriptingClasses().color32, sizeof(ColorRGBA32), width * height);
    int count = 0;
    ColorRGBA32* elements = ScriptingArrayElements<ColorRGBA32>(colours, count);
    texture.GetPixels32(mipLevel, elements, count);
    return colours;
}

// Goes through the gate as well, so a texture that is not readable raises here instead of being
// applied.
void Texture2D_CUSTOM_Apply(ScriptingObjectArg<Texture2D> self, bool updateMipmaps, bool makeNoLongerReadable)
{
    ReadableTextureOrThrow(self).Apply(updateMipmaps, makeNoLongerReadable);
}

// Needs no readable texture, unlike the pixel calls. Failure comes back as the texture's own
// result, not as an exception.
bool Texture2D_CUSTOM_Resize(ScriptingObjectArg<Texture2D> self, int width, int height, int format, bool hasMipMap)
{
    return self.GetNativeOrThrow()->Resize(width, height, static_cast<TextureFormat>(format), hasMipMap);
}

void Texture2D_CUSTOM_INTERNAL_CALL_ReadPixels(ScriptingObjectArg<Texture2D> self, const Rectf& source, int destX,
                                               int destY, bool recalculateMipMaps)
{
    Texture2D& texture = ReadableTextureOrThrow(self);
    // The casts drop the fraction of each value separately: x 10.9 with width 99.5 becomes 10 and
    // 99.
    const RectInt rect(static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                       static_cast<int>(source.height));
    // No device here delivers read-back rows upside down, so the low byte (flip) stays clear.
    const uint32_t flags = recalculateMipMaps ? 0x100u : 0u;
    texture.ReadPixels(0, rect, destX, destY, flags);
}

// Keeps the order of the 2D version: initialise, bind, then wake. There is no colour space to
// store, and mipmap is passed as a plain bool.
void Texture3D_CUSTOM_Internal_Create(ScriptingObjectPtr wrapper, int width, int height, int depth, int format, bool mipmap)
{
    Texture3D* texture = CreateScriptTexture<Texture3D>();
    if (!texture->InitTexture(width, height, depth, static_cast<TextureFormat>(format), mipmap))
    {
        DestroyObject(texture);
        RaiseTextureCreationFailed();
    }
    BindScriptingWrapper(wrapper, *texture);
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
}

// Has no readability gate and no level check of its own; mipLevel goes to the texture as given.
void Texture3D_CUSTOM_SetPixels(ScriptingObjectArg<Texture3D> self, ScriptingArrayPtr colours, int mipLevel)
{
    Texture3D* texture = self.GetNativeOrThrow();
    int count = 0;
    const ColorRGBAf* elements = ScriptingArrayElements<ColorRGBAf>(colours, count);
    texture->SetPixels(elements, count, mipLevel);
}

void Texture3D_CUSTOM_Apply(ScriptingObjectArg<Texture3D> self, bool updateMipmaps)
{
    self.GetNativeOrThrow()->Apply(updateMipmaps);
}

// No InitTexture step here, so there is no creation failure to handle. The texture starts from its
// Reset state, and size, depth and format arrive through the setters below.
void RenderTexture_CUSTOM_Internal_CreateRenderTexture(ScriptingObjectPtr wrapper)
{
    RenderTexture* texture = CreateScriptTexture<RenderTexture>();
    BindScriptingWrapper(wrapper, *texture);
    texture->AwakeAfterLoad(kAwakeCreatedFromCode);
}

ScriptingObjectPtr RenderTexture_CUSTOM_GetTemporary(int width, int height, int depthBuffer, int format, int readWrite, int antiAliasing)
{
    // Without a pool the script gets null, not an exception.
    TempTexturePool* pool = GetTempTexturePool();
    if (pool == nullptr)
        return nullptr;
    // depthBuffer is a number of bits and is converted just as in the depth property. Creation is
    // requested lazily, so the texture may come back not yet created; FillRenderTextureBuffer
    // covers that case.
    RenderTexture* texture = pool->GetTemporary(width, height, DepthBitsToDepthFormat(depthBuffer), format, kTempTextureCreateLazily,
                                                readWrite, antiAliasing);
    return GetOrCreateScriptingWrapper(texture);
}

void RenderTexture_CUSTOM_ReleaseTemporary(ScriptingObjectArg<RenderTexture> texture)
{
    // Does nothing when there is no pool. GetNative is used instead of GetNativeOrThrow, so
    // releasing a missing texture does not raise at this point.
    if (TempTexturePool* pool = GetTempTexturePool())
        pool->ReleaseTemporary(texture.GetNative());
}

int RenderTexture_CUSTOM_Internal_GetWidth(ScriptingObjectArg<RenderTexture> texture) { return texture.GetNativeOrThrow()->GetWidth(); }

int RenderTexture_CUSTOM_Internal_GetHeight(ScriptingObjectArg<RenderTexture> texture) { return texture.GetNativeOrThrow()->GetHeight(); }

void RenderTexture_CUSTOM_Internal_SetWidth(ScriptingObjectArg<RenderTexture> texture, int width) { texture.GetNativeOrThrow()->SetWidth(width); }

void RenderTexture_CUSTOM_Internal_SetHeight(ScriptingObjectArg<RenderTexture> texture, int height)
{
    texture.GetNativeOrThrow()->SetHeight(height);
}

void RenderTexture_CUSTOM_Internal_SetSRGBReadWrite(ScriptingObjectArg<RenderTexture> texture, bool sRGB)
{
    texture.GetNativeOrThrow()->SetSRGBReadWrite(sRGB);
}

// Scripts give the depth in bits, while the texture stores a depth format.
void RenderTexture_Set_Custom_PropDepth(ScriptingObjectArg<RenderTexture> self, int depthBits)
{
    self.GetNativeOrThrow()->SetDepthFormat(DepthBitsToDepthFormat(depthBits));
}

int RenderTexture_Get_Custom_PropFormat(ScriptingObjectArg<RenderTexture> self) { return self.GetNativeOrThrow()->GetColorFormat(); }

void RenderTexture_Set_Custom_PropFormat(ScriptingObjectArg<RenderTexture> self, int format) { self.GetNativeOrThrow()->SetColorFormat(format); }

void RenderTexture_CUSTOM_INTERNAL_CALL_DiscardContents(ScriptingObjectArg<RenderTexture> self)
{
    self.GetNativeOrThrow()->DiscardContents(true, true);
}

void RenderTexture_CUSTOM_INTERNAL_CALL_MarkRestoreExpected(ScriptingObjectArg<RenderTexture> self)
{
    self.GetNativeOrThrow()->MarkRestoreExpected();
}

namespace
{
// Shared by the colour and depth buffer calls; color selects the surface. A null buffer means
// there is nowhere to write, so the texture is not touched or created.
void FillRenderTextureBuffer(RenderTexture* texture, bool color, ScriptingRenderBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // A missing texture gives instance ID 0 and a null surface, so the script receives a defined
    // value in place of an exception.
    if (texture == nullptr)
    {
        *buffer = ScriptingRenderBuffer{0, nullptr};
        return;
    }
    // The surfaces are fetched after this step, so asking for a buffer can itself trigger the
    // texture's creation.
    if (!texture->IsCreated())
        texture->Create();
    *buffer = ScriptingRenderBuffer{texture->GetInstanceID(), color ? texture->GetColorSurface() : texture->GetDepthSurface()};
}
} // namespace

void RenderTexture_CUSTOM_GetColorBuffer(ScriptingObjectArg<RenderTexture> self, ScriptingRenderBuffer* buffer)
{
    // Uses GetNative so that a missing texture reaches the null branch of FillRenderTextureBuffer
    // instead of raising.
    FillRenderTextureBuffer(self.GetNative(), true, buffer);
}

void RenderTexture_CUSTOM_GetDepthBuffer(ScriptingObjectArg<RenderTexture> self, ScriptingRenderBuffer* buffer)
{
    FillRenderTextureBuffer(self.GetNative(), false, buffer);
}

void RenderTexture_Set_Custom_PropActive(ScriptingObjectArg<RenderTexture> texture)
{
    // A null texture is passed on to SetActive instead of raising, because GetNative does not
    // insist on a native object.
    RenderTexture::SetActive(texture.GetNative(), 0, -1, 0);
}
