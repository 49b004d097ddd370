#pragma once
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

namespace Pipeform
{
class PropertySheet;

// A texture environment: the texture a material property or built-in texture slot names, with its
// tiling and the default to bind when none is assigned. The device's built-in block holds one per
// built-in texture; property sheets own the others. The operations reach property sheets and the
// global shader state, so they are the shader system's (Runtime/Shaders/Core/Pipeform/TexEnv.cpp); the
// device itself only reads the fields.
struct TexEnv
{
    int32_t textureDimension = kTexDimNone;   // of the texture bound now
    int32_t requiredDimension = kTexDimAny;   // what the property accepts
    TextureID textureID = 0;                  // assigned; 0 when none
    TextureID boundTextureID = 0;             // bound: the assigned one, else the default's
    PropertySheet* owner = nullptr;
    int32_t stOffset = -1;                    // of the "_ST" vector in the owner's values
    Vector2f uvScale{1.0f, 1.0f};
    Vector2f scale{1.0f, 1.0f};
    Vector2f offset{0.0f, 0.0f};
    int32_t defaultTextureName = -1;          // property-name ID of the default texture

    TexEnv() = default;
    // As a parsed texture property declares it.
    TexEnv(int32_t dimension, int32_t defaultName)
        : textureDimension(dimension), requiredDimension(dimension), defaultTextureName(defaultName) {}
    // Every field but the owner, which the copying sheet sets.
    TexEnv(const TexEnv& other) { *this = other; }
    TexEnv& operator=(const TexEnv& other)
    {
        if (this == &other)
            return *this;
        PropertySheet* const keptOwner = owner;
        textureDimension = other.textureDimension;
        requiredDimension = other.requiredDimension;
        textureID = other.textureID;
        boundTextureID = other.boundTextureID;
        stOffset = other.stOffset;
        uvScale = other.uvScale;
        scale = other.scale;
        offset = other.offset;
        defaultTextureName = other.defaultTextureName;
        owner = keptOwner;
        return *this;
    }

    // An object texture, or none (the texture's dimension is given for the mismatch report).
    void SetTexture(TextureID id, int32_t dimension, bool isTextureObject, int32_t newSTOffset);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    void SetUVScale(float x, float y);
    // For environments the render loops fill directly.
    void InitForTextureID(TextureID id, float uvScaleX, float uvScaleY);
    void ClearTexture();
    // (first, second, bound texture); an unbound environment takes the default texture of its
    // required dimension first, and an unknown dimension becomes 2D.
    GfxTextureBinding PrepareForBinding(int32_t first, int32_t second);
    // (scale.x * uvScale.x, scale.y * uvScale.y, offset.x, offset.y)
    void GetST(float st[4]) const;
};
}
