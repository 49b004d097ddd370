/*
 * Keeps one texture property's binding: the ID that was assigned, the ID that is really bound, and
 * the tiling and offset a shader reads as one vector. Assigning an ID of 0 resolves the property's
 * default texture name, and binding falls back once more to the default of the required dimension.
 * The tiling a shader sees is the authored scale times a separate UV scale, which each new
 * assignment resets to one, so a UV scale has to be set after the texture.
 */
#include "Runtime/GfxDevice/Core/TexEnv.h"
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include "Runtime/Shaders/Core/Textures/DefaultTextures.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"

namespace
{
// Tiling this close to the identity is stored as exactly the identity.
constexpr float kTexEnvScaleSnap = 0.000001f;

TextureID DefaultTextureOfName(int32_t defaultName)
{
    // -1 also has both top bits set, so without this test it would be masked into a built-in index
    // below.
    if (defaultName == -1)
        return 0;
    // With both top bits clear the name is an ordinary property, looked up in the global sheet;
    // otherwise its low bits index the device's built-in textures.
    if ((static_cast<uint32_t>(defaultName) & 0xC0000000u) == 0)
    {
        const Pipeform::TexEnv* global = Pipeform::GetGlobalShaderState().properties->FindTexEnv(defaultName);
        return global != nullptr ? global->boundTextureID : 0;
    }
    const int index = defaultName & kBuiltinNameIDIndexMask;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || index >= kBuiltinTextureCount)
        return 0;
    return device->GetBuiltinParamValues().textures[index].boundTextureID;
}
}

namespace Pipeform
{
void TexEnv::SetTexture(TextureID id, int32_t dimension, bool isTextureObject, int32_t newSTOffset)
{
    stOffset = newSTOffset;
    textureID = id;
    // textureID keeps the 0 that was assigned, while boundTextureID takes the default.
    boundTextureID = id != 0 ? id : DefaultTextureOfName(defaultTextureName);
    textureDimension = dimension;
    uvScale = Vector2f(1.0f, 1.0f);
    // This only reports: the mismatching texture has already been stored above.
    if (isTextureObject && requiredDimension != kTexDimAny && dimension != requiredDimension)
        ErrorString(Format("Error assigning %s texture to %s texture property: Dimensions must match", GetTextureDimensionName(dimension),
                           GetTextureDimensionName(requiredDimension)));
}

void TexEnv::ClearTexture() { SetTexture(0, kTexDimNone, false, stOffset); }

void TexEnv::SetScale(float x, float y)
{
    // Both components must be close to 1: (1.0000001, 2) is stored as given.
    if (std::fabs(x - 1.0f) < kTexEnvScaleSnap && std::fabs(y - 1.0f) < kTexEnvScaleSnap)
        scale = Vector2f(1.0f, 1.0f);
    else
        scale = Vector2f(x, y);
}

void TexEnv::SetOffset(float x, float y)
{
    if (std::fabs(x) < kTexEnvScaleSnap && std::fabs(y) < kTexEnvScaleSnap)
        offset = Vector2f(0.0f, 0.0f);
    else
        offset = Vector2f(x, y);
}

void TexEnv::SetUVScale(float x, float y)
{
    uvScale = Vector2f(x, y);
    // The sheet holds the product of both scales, so it must be written again; a negative stOffset
    // means there is no slot to write.
    if (owner != nullptr && stOffset >= 0)
    {
        float st[4];
        GetST(st);
        owner->WriteVectorAt(stOffset, Vector4f(st[0], st[1], st[2], st[3]));
    }
}

void TexEnv::InitForTextureID(TextureID id, float uvScaleX, float uvScaleY)
{
    boundTextureID = id;
    uvScale = Vector2f(uvScaleX, uvScaleY);
    stOffset = -1;
}

GfxTextureBinding TexEnv::PrepareForBinding(int32_t first, int32_t second)
{
    // Still 0 when the default name gave nothing, for example without a device. The ID found here
    // is stored, so later bindings reuse it.
    if (boundTextureID == 0)
    {
        boundTextureID = GetDefaultTextureIDForDimension(requiredDimension);
        if (textureDimension == kTexDimNone || textureDimension == kTexDimAny)
            textureDimension = kTexDim2D;
    }
    GfxTextureBinding binding;
    binding.textureUnit = first;
    binding.samplerIndex = second;
    binding.texture = boundTextureID;
    return binding;
}

void TexEnv::GetST(float st[4]) const
{
    // A scale of 2 with a UV scale of 0.5 gives a tiling of 1; the offset is not multiplied.
    st[0] = scale.x * uvScale.x;
    st[1] = scale.y * uvScale.y;
    st[2] = offset.x;
    st[3] = offset.y;
}
}
