#pragma once
#include "Runtime/Core/Foundation/Containers/ThreadSharedObject.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/Core/TexEnv.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderKeywords.h"

struct TextureInfo;
namespace Orlen { class Material; }

namespace Pipeform
{
// Named shader property values, grouped by kind, with fixed byte offsets into one value buffer:
// entries are never moved or removed, so offsets held by texture environments and callers stay
// valid for the sheet's life. Every texture property has three companion vectors, name + "_ST",
// "_TexelSize" and "_HDR", that programs read directly.
class PropertySheet : public ThreadSharedObject, public ShaderPropertySheet
{
public:
    enum PropertyKind
    {
        kFloat = 0,
        kVector = 1,
        kMatrix = 2,
        kTexture = 3,
        kBuffer = 4,
        kKindCount = 5,
    };
    // Entry flags.
    enum
    {
        kFlagGammaColor = 1 << 0,       // read converted to linear in linear colour space
        kFlagTextureCompanion = 1 << 1, // one of a texture property's three vectors
    };
    // The value of a texture entry.
    struct TextureEntry
    {
        TexEnv* texEnv;
        int32_t stOffset;
        int32_t texelSizeOffset;
        int32_t hdrOffset;
    };

    explicit PropertySheet(MemoryLabel label);
    PropertySheet(MemoryLabel label, const PropertySheet& templateSheet);
    ~PropertySheet() override;

    void CopyFrom(const PropertySheet& other);
    size_t GetMemorySize() const;

    void SetFloat(int32_t name, float value);
    void SetVector(int32_t name, const Vector4f& value);
    void SetMatrix(int32_t name, const Matrix4x4f& value);
    void SetBuffer(int32_t name, ComputeBufferID handle);
    TexEnv& SetTexture(int32_t name, const TextureInfo* texture);
    TexEnv& SetTextureByID(int32_t name, TextureID id, int width, int height, float texelSizeX, float texelSizeY,
                           float uvScaleX, float uvScaleY);
    TexEnv& SetTextureWithScaleOffset(int32_t name, const TextureInfo* texture, float scaleX, float scaleY, float offsetX, float offsetY);
    void SetTextureScale(int32_t name, float x, float y);
    void SetTextureOffset(int32_t name, float x, float y);
    TexEnv& GetOrCreateTexEnv(int32_t name);
    // Adds the texture entry of a parsed property (a copy of the given environment).
    TexEnv& AddTextureFromTemplate(int32_t name, const TexEnv& env);
    void SetColorFlag(int entryIndex);

    // Byte offset of the value in the value buffer, or -1.
    int FindFloat(int32_t name) const { return FindOffset(kFloat, name); }
    int FindVector(int32_t name) const { return FindOffset(kVector, name); }
    int FindMatrix(int32_t name) const { return FindOffset(kMatrix, name); }
    int FindTexture(int32_t name) const { return FindOffset(kTexture, name); }
    int FindBuffer(int32_t name) const { return FindOffset(kBuffer, name); }
    int FindEntryIndex(int32_t name) const;
    int FindEntryIndex(PropertyKind kind, int32_t name) const;

    // Values by byte offset (as the Find functions answer them).
    float GetFloatAt(int offset) const;
    // With the gamma-colour flag of the entry applied.
    Vector4f GetVectorAt(int offset) const;
    Matrix4x4f GetMatrixAt(int offset) const;
    const TextureEntry& GetTextureEntryAt(int offset) const;
    ComputeBufferID GetBufferAt(int offset) const;
    void WriteVectorAt(int offset, const Vector4f& value);
    // The texture environment of a name, or null.
    TexEnv* FindTexEnv(int32_t name) const;

    int GetKindStart(int kind) const { return m_KindStarts[kind]; }
    int GetEntryCount() const { return m_KindStarts[kKindCount]; }
    int32_t GetEntryName(int index) const { return m_Names[static_cast<size_t>(index)]; }
    int GetEntryOffset(int index) const { return m_Offsets[static_cast<size_t>(index)]; }
    uint8_t GetEntryFlags(int index) const { return m_Flags[static_cast<size_t>(index)]; }
    const dynamic_array<uint8_t>& GetValueBuffer() const { return m_Values; }

    Orlen::Material* GetOwnerMaterial() const { return m_Owner; }
    void SetOwnerMaterial(Orlen::Material* owner) { m_Owner = owner; }

    // The device's view: the byte offset of the value, or -1 with the value untouched.
    int FindVector(int nameID, Vector4f& value) const override;
    int FindMatrix(int nameID, Matrix4x4f& value) const override;
    int FindTexture(int nameID, TextureID& value) const override;
    int FindBuffer(int nameID, ComputeBufferID& value) const override;

private:
    int FindOffset(PropertyKind kind, int32_t name) const;
    int AddEntry(PropertyKind kind, int32_t name, int byteSize, int alignment);
    // The offset of the entry's value, adding it when absent.
    int GetOrAddValue(PropertyKind kind, int32_t name, int byteSize, int alignment);
    TextureEntry& AddTextureEntry(int32_t name, TexEnv* env);
    void WriteST(const TextureEntry& entry);
    void WriteTextureCompanions(const TextureEntry& entry, const TextureInfo* texture);
    void CopyContents(const PropertySheet& other);
    void DeleteTexEnvs();

    int32_t m_KindStarts[kKindCount + 1] = {0, 0, 0, 0, 0, 0};
    dynamic_array<int32_t> m_Names;
    dynamic_array<int32_t> m_Offsets;
    dynamic_array<uint8_t> m_Values;
    dynamic_array<uint8_t> m_Flags;
    Orlen::Material* m_Owner = nullptr;
    MemoryLabel m_Label;
};

// The global shader state: the enabled global keywords and the global properties.
struct GlobalShaderState
{
    ShaderKeywordSet keywords;
    PropertySheet* properties = nullptr;
};
// Created on first access.
GlobalShaderState& GetGlobalShaderState();
void CleanupGlobalShaderState();

// Binds a texture into one of the device's built-in texture slots (the render loops' global
// textures); with texel-size and decode vector indices >= 0 those built-in vectors are written too.
void SetBuiltinTexture(int builtinIndex, const TextureInfo* texture, int texelSizeVectorIndex = -1, int decodeVectorIndex = -1);
}
