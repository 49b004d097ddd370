#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyLookup.h"
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"

namespace
{
Pipeform::TexEnv* s_DefaultTexEnvs = nullptr;

// Read-only results for misses: the answer is a reference, so these live for the process.
const Vector4f kLookupZeroVector(0.0f, 0.0f, 0.0f, 0.0f);
const ComputeBufferID kLookupNoBuffer = 0;
const Matrix4x4f& LookupIdentityMatrix()
{
    static const Matrix4x4f identity = [] {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        return matrix;
    }();
    return identity;
}

bool IsBuiltinPropertyName(int32_t name) { return name != -1 && (static_cast<uint32_t>(name) & 0xC0000000u) != 0; }

BuiltinParamBlock* LookupBuiltinBlock()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

void StoreLocation(uint64_t* location, Pipeform::PropertyLocation where, uint32_t offset)
{
    if (location != nullptr)
        *location = Pipeform::MakePropertyLocation(where, offset);
}

template<class Find>
int LookupInSheets(const Pipeform::PropertySheet* properties, const Pipeform::GlobalShaderState& global, Find find,
                   const Pipeform::PropertySheet** sheet, Pipeform::PropertyLocation* where)
{
    if (properties != nullptr)
        if (int offset = find(*properties); offset >= 0)
        {
            *sheet = properties;
            *where = Pipeform::kPropertyInGivenSheet;
            return offset;
        }
    if (global.properties != nullptr)
        if (int offset = find(*global.properties); offset >= 0)
        {
            *sheet = global.properties;
            *where = Pipeform::kPropertyInGlobalSheet;
            return offset;
        }
    return -1;
}

bool TexEnvAnswers(const Pipeform::TexEnv& env, int32_t wanted)
{
    return env.boundTextureID != 0 && (wanted == kTexDimAny || wanted == env.textureDimension);
}
}

namespace Pipeform
{
const Vector4f& GetVectorProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, uint64_t* location)
{
    if (name == -1)
    {
        StoreLocation(location, kPropertyNoName, 0);
        return kLookupZeroVector;
    }
    if (IsBuiltinPropertyName(name))
    {
        const int index = name & kBuiltinNameIDIndexMask;
        StoreLocation(location, kPropertyBuiltin, static_cast<uint32_t>(index));
        BuiltinParamBlock* block = LookupBuiltinBlock();
        return block != nullptr && index < kBuiltinVectorCount ? block->GetVector(index) : kLookupZeroVector;
    }
    const PropertySheet* sheet = nullptr;
    PropertyLocation where = kPropertyNotFound;
    const int offset = LookupInSheets(properties, global, [name](const PropertySheet& s) { return s.FindVector(name); }, &sheet, &where);
    if (offset < 0)
    {
        StoreLocation(location, kPropertyNotFound, 0);
        return kLookupZeroVector;
    }
    StoreLocation(location, where, static_cast<uint32_t>(offset));
    return *reinterpret_cast<const Vector4f*>(sheet->GetValueBuffer().data() + offset);
}

float GetFloatProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, uint64_t* location)
{
    if (name == -1 || IsBuiltinPropertyName(name))
        return GetVectorProperty(properties, global, name, location).x;
    const PropertySheet* sheet = nullptr;
    PropertyLocation where = kPropertyNotFound;
    const int offset = LookupInSheets(properties, global, [name](const PropertySheet& s) { return s.FindFloat(name); }, &sheet, &where);
    if (offset < 0)
    {
        StoreLocation(location, kPropertyNotFound, 0);
        return 0.0f;
    }
    StoreLocation(location, where, static_cast<uint32_t>(offset));
    return sheet->GetFloatAt(offset);
}

const Matrix4x4f& GetMatrixProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, uint64_t* location)
{
    if (name == -1)
    {
        StoreLocation(location, kPropertyNoName, 0);
        return LookupIdentityMatrix();
    }
    if (IsBuiltinPropertyName(name))
    {
        const int index = name & kBuiltinNameIDIndexMask;
        StoreLocation(location, kPropertyBuiltin, static_cast<uint32_t>(index));
        BuiltinParamBlock* block = LookupBuiltinBlock();
        return block != nullptr && index < kBuiltinMatrixCount ? block->GetMatrix(index) : LookupIdentityMatrix();
    }
    const PropertySheet* sheet = nullptr;
    PropertyLocation where = kPropertyNotFound;
    const int offset = LookupInSheets(properties, global, [name](const PropertySheet& s) { return s.FindMatrix(name); }, &sheet, &where);
    if (offset < 0)
    {
        StoreLocation(location, kPropertyNotFound, 0);
        return LookupIdentityMatrix();
    }
    StoreLocation(location, where, static_cast<uint32_t>(offset));
    return *reinterpret_cast<const Matrix4x4f*>(sheet->GetValueBuffer().data() + offset);
}

const ComputeBufferID& GetBufferProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, uint64_t* location)
{
    if (name == -1)
    {
        StoreLocation(location, kPropertyNoName, 0);
        return kLookupNoBuffer;
    }
    const PropertySheet* sheet = nullptr;
    PropertyLocation where = kPropertyNotFound;
    // A buffer entry counts only while it holds a handle.
    const int offset = LookupInSheets(properties, global,
        [name](const PropertySheet& s) {
            const int found = s.FindBuffer(name);
            return found >= 0 && s.GetBufferAt(found) != 0 ? found : -1;
        },
        &sheet, &where);
    if (offset < 0)
    {
        StoreLocation(location, kPropertyNotFound, 0);
        return kLookupNoBuffer;
    }
    StoreLocation(location, where, static_cast<uint32_t>(offset));
    return *reinterpret_cast<const ComputeBufferID*>(sheet->GetValueBuffer().data() + offset);
}

const TexEnv& GetTextureProperty(const PropertySheet* properties, const GlobalShaderState& global, int32_t name, int32_t wanted,
                                 uint64_t* location)
{
    BuiltinParamBlock* block = LookupBuiltinBlock();
    auto builtinSlot = [&](int32_t builtinName) -> const TexEnv* {
        const int index = builtinName & kBuiltinNameIDIndexMask;
        if (block == nullptr || index >= kBuiltinTextureCount || !TexEnvAnswers(block->textures[index], wanted))
            return nullptr;
        StoreLocation(location, kPropertyBuiltin, static_cast<uint32_t>(index));
        return &block->textures[index];
    };
    if (IsBuiltinPropertyName(name))
    {
        if (const TexEnv* env = builtinSlot(name))
            return *env;
    }
    else if (name != -1)
    {
        if (properties != nullptr)
            if (const int offset = properties->FindTexture(name); offset >= 0)
            {
                const TexEnv& env = *properties->GetTextureEntryAt(offset).texEnv;
                if (TexEnvAnswers(env, wanted))
                {
                    StoreLocation(location, kPropertyInGivenSheet, static_cast<uint32_t>(offset));
                    return env;
                }
                if (IsBuiltinPropertyName(env.defaultTextureName))
                    if (const TexEnv* builtin = builtinSlot(env.defaultTextureName))
                        return *builtin;
            }
        if (global.properties != nullptr)
            if (const int offset = global.properties->FindTexture(name); offset >= 0)
            {
                const TexEnv& env = *global.properties->GetTextureEntryAt(offset).texEnv;
                if (TexEnvAnswers(env, wanted))
                {
                    StoreLocation(location, kPropertyInGlobalSheet, static_cast<uint32_t>(offset));
                    return env;
                }
            }
    }
    StoreLocation(location, name == -1 ? kPropertyNoName : kPropertyNotFound, 0);
    return GetDefaultTexEnv(wanted);
}

const TexEnv& GetDefaultTexEnv(int32_t dimension)
{
    if (s_DefaultTexEnvs == nullptr)
        InitDefaultTexEnvs();
    return s_DefaultTexEnvs[dimension >= 0 && dimension <= kTexDimAny ? dimension : kTexDimAny];
}

void InitDefaultTexEnvs()
{
    if (s_DefaultTexEnvs != nullptr)
        return;
    s_DefaultTexEnvs = new TexEnv[kTexDimAny + 1];
    for (int dimension = 0; dimension <= kTexDimAny; ++dimension)
        s_DefaultTexEnvs[dimension] = TexEnv(dimension, -1);
}

void CleanupDefaultTexEnvs()
{
    delete[] s_DefaultTexEnvs;
    s_DefaultTexEnvs = nullptr;
}
}
