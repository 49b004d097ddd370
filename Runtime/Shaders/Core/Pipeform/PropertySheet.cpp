/*
 * Stores property values in one byte buffer, indexed by parallel arrays of names, offsets and
 * flags that m_KindStarts divides into one range per kind. A setter finds its entry or appends
 * zeroed space for it, then copies the value in; a reader goes from name to offset and from offset
 * to value. A texture entry points to a TexEnv owned by the sheet and holds the offsets of its
 * companion vectors, which the texture setters update along with the binding. The last functions
 * manage the lazily created global state and write built-in textures straight into the device's
 * parameter block.
 */
#include "Runtime/Shaders/Core/Pipeform/PropertySheet.h"
#include <cstring>
#include <string>
#include "Runtime/Core/Foundation/Color/ColorSpace.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Shaders/Core/Pipeform/ColorSpaceConversion.h"
#include "Runtime/Shaders/Core/Pipeform/FastPropertyName.h"
#include "Runtime/Shaders/Core/Textures/TextureDecodeValues.h"
#include "Runtime/Shaders/Core/Textures/TextureInfo.h"

namespace
{
// Indexed by PropertyKind. A texture value takes 24 bytes: an 8-byte pointer, three 4-byte offsets
// and 4 bytes of tail padding, so the assertion below holds only with 64-bit pointers.
constexpr int kSheetKindSizes[Pipeform::PropertySheet::kKindCount] = {4, 16, 64, 24, 4};
// Texture entries contain a pointer and are also accessed in place by reference, hence their
// alignment of 8.
constexpr int kSheetKindAlignments[Pipeform::PropertySheet::kKindCount] = {4, 4, 4, 8, 4};
static_assert(sizeof(Pipeform::PropertySheet::TextureEntry) == 24);

// Copies bytes, so T must be trivially copyable. The offset is not checked: a -1 from a failed
// lookup must be caught by the caller.
template<class T>
T ReadSheetValue(const dynamic_array<uint8_t>& values, int offset)
{
    T value;
    std::memcpy(&value, values.data() + offset, sizeof(T));
    return value;
}

template<class T>
void WriteSheetValue(dynamic_array<uint8_t>& values, int offset, const T& value)
{
    std::memcpy(values.data() + offset, &value, sizeof(T));
}

// Null before the first GetGlobalShaderState and again after CleanupGlobalShaderState.
Pipeform::GlobalShaderState* s_GlobalShaderState = nullptr;

bool IsLinearColorSpaceActive() { return GetActiveColorSpace() == kLinearColorSpace; }
}

namespace Pipeform
{
PropertySheet::PropertySheet(MemoryLabel label)
    : m_Names(label), m_Offsets(label), m_Values(label), m_Flags(label), m_Label(label)
{
}

PropertySheet::PropertySheet(MemoryLabel label, const PropertySheet& templateSheet) : PropertySheet(label)
{
    CopyContents(templateSheet);
    // CopyContents also took the template's owner; the new sheet has none until SetOwnerMaterial
    // is called.
    m_Owner = nullptr;
}

PropertySheet::~PropertySheet() { DeleteTexEnvs(); }

// Leaves the texture entries in place with null environments, so the sheet must be destroyed or
// refilled straight afterwards.
void PropertySheet::DeleteTexEnvs()
{
    for (int i = m_KindStarts[kTexture]; i < m_KindStarts[kTexture + 1]; ++i)
    {
        TextureEntry entry = ReadSheetValue<TextureEntry>(m_Values, m_Offsets[static_cast<size_t>(i)]);
        ORLEN_DELETE(entry.texEnv, m_Label);
        entry.texEnv = nullptr;
        WriteSheetValue(m_Values, m_Offsets[static_cast<size_t>(i)], entry);
    }
}

// Frees nothing: environments this sheet already holds must be deleted first, as CopyFrom does.
// The buffer is copied whole, so offsets mean the same in both sheets, but the copied texture
// entries still point to the other sheet's environments until the loop replaces each with a copy
// of its own. Without that, both sheets would delete the same objects.
void PropertySheet::CopyContents(const PropertySheet& other)
{
    std::memcpy(m_KindStarts, other.m_KindStarts, sizeof(m_KindStarts));
    m_Names.assign(other.m_Names.begin(), other.m_Names.end());
    m_Offsets.assign(other.m_Offsets.begin(), other.m_Offsets.end());
    m_Values.assign(other.m_Values.begin(), other.m_Values.end());
    m_Flags.assign(other.m_Flags.begin(), other.m_Flags.end());
    m_Owner = other.m_Owner;
    for (int i = m_KindStarts[kTexture]; i < m_KindStarts[kTexture + 1]; ++i)
    {
        const int offset = m_Offsets[static_cast<size_t>(i)];
        TextureEntry entry = ReadSheetValue<TextureEntry>(m_Values, offset);
        TexEnv* copy = ORLEN_NEW(TexEnv, m_Label)(*entry.texEnv);
        copy->owner = this;
        entry.texEnv = copy;
        WriteSheetValue(m_Values, offset, entry);
    }
}

void PropertySheet::CopyFrom(const PropertySheet& other)
{
    // A self-copy would delete the environments and then try to copy from the null pointers left
    // behind.
    if (&other == this)
        return;
    DeleteTexEnvs();
    CopyContents(other);
}

size_t PropertySheet::GetMemorySize() const
{
    return sizeof(*this) + m_Names.size() + m_Offsets.size() + m_Values.size() + m_Flags.size();
}

int PropertySheet::FindEntryIndex(PropertyKind kind, int32_t name) const
{
    for (int i = m_KindStarts[kind]; i < m_KindStarts[kind + 1]; ++i)
        if (m_Names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

// Searches the kinds in enumeration order, so a name used by both a float and a vector gives the
// float's index. The result indexes names, offsets and flags; it is not a byte offset.
int PropertySheet::FindEntryIndex(int32_t name) const
{
    for (int i = 0; i < m_KindStarts[kKindCount]; ++i)
        if (m_Names[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

int PropertySheet::FindOffset(PropertyKind kind, int32_t name) const
{
    const int index = FindEntryIndex(kind, name);
    return index >= 0 ? m_Offsets[static_cast<size_t>(index)] : -1;
}

// Puts the index entry at the end of its kind's range but the value at the end of the buffer, so
// entry indices of later kinds shift by one while byte offsets stay put. Adding a vector to starts
// {0,2,3,3,3,3} inserts at index 3 and gives {0,2,4,4,4,4}. Duplicates are not looked for; callers
// search first.
int PropertySheet::AddEntry(PropertyKind kind, int32_t name, int byteSize, int alignment)
{
    const int index = m_KindStarts[kind + 1];
    for (int k = kind + 1; k <= kKindCount; ++k)
        ++m_KindStarts[k];
    // Rounds the buffer size up to the alignment: at 20 bytes with alignment 8, (20 + 7) / 8 * 8
    // gives offset 24 and leaves a gap of 4 bytes.
    const int offset = static_cast<int>((m_Values.size() + static_cast<size_t>(alignment) - 1) / static_cast<size_t>(alignment) *
                                        static_cast<size_t>(alignment));
    const uint8_t noFlags = 0;
    m_Names.insert_range(m_Names.begin() + index, &name, &name + 1);
    m_Offsets.insert_range(m_Offsets.begin() + index, &offset, &offset + 1);
    m_Flags.insert_range(m_Flags.begin() + index, &noFlags, &noFlags + 1);
    // Growth can move the storage, so pointers and references into the buffer do not outlast an
    // added entry; offsets do.
    m_Values.resize_initialized(static_cast<size_t>(offset + byteSize), uint8_t(0));
    return offset;
}

// An existing entry is reused only within the same kind: one name can have a float and a vector
// entry side by side.
int PropertySheet::GetOrAddValue(PropertyKind kind, int32_t name, int byteSize, int alignment)
{
    const int offset = FindOffset(kind, name);
    return offset >= 0 ? offset : AddEntry(kind, name, byteSize, alignment);
}

void PropertySheet::SetFloat(int32_t name, float value)
{
    // The buffer goes in by reference and its data pointer is read only after GetOrAddValue has
    // returned, so the write lands in the storage as it is after any growth.
    WriteSheetValue(m_Values, GetOrAddValue(kFloat, name, kSheetKindSizes[kFloat], kSheetKindAlignments[kFloat]), value);
}

void PropertySheet::SetVector(int32_t name, const Vector4f& value)
{
    WriteSheetValue(m_Values, GetOrAddValue(kVector, name, kSheetKindSizes[kVector], kSheetKindAlignments[kVector]), value);
}

void PropertySheet::SetMatrix(int32_t name, const Matrix4x4f& value)
{
    WriteSheetValue(m_Values, GetOrAddValue(kMatrix, name, kSheetKindSizes[kMatrix], kSheetKindAlignments[kMatrix]), value);
}

void PropertySheet::SetBuffer(int32_t name, ComputeBufferID handle)
{
    WriteSheetValue(m_Values, GetOrAddValue(kBuffer, name, kSheetKindSizes[kBuffer], kSheetKindAlignments[kBuffer]), handle);
}

// Takes an entry index, not a byte offset. Look it up just before the call, because adding an
// entry of an earlier kind shifts it.
void PropertySheet::SetColorFlag(int entryIndex) { m_Flags[static_cast<size_t>(entryIndex)] |= kFlagGammaColor; }

// Takes ownership of env. The companion vectors are added before the texture entry so that their
// offsets are known when the entry is written. The name must not have a texture entry yet.
PropertySheet::TextureEntry& PropertySheet::AddTextureEntry(int32_t name, TexEnv* env)
{
    env->owner = this;
    const std::string baseName = FastPropertyName::GetName(name);
    TextureEntry entry{env, -1, -1, -1};
    const struct
    {
        const char* suffix;
        Vector4f value;
        int32_t* offset;
    } companions[] = {
        {"_ST", Vector4f(1.0f, 1.0f, 0.0f, 0.0f), &entry.stOffset},
        {"_TexelSize", Vector4f(1.0f, 1.0f, 1.0f, 1.0f), &entry.texelSizeOffset},
        {"_HDR", GetTextureDecodeValues(0, false), &entry.hdrOffset},
    };
    for (const auto& companion : companions)
    {
        const int32_t companionName = FastPropertyName::Init((baseName + companion.suffix).c_str());
        // A vector that already has this name is reused, and its value is replaced by the default.
        SetVector(companionName, companion.value);
        // Looked up after SetVector, which may have just inserted the entry.
        const int index = FindEntryIndex(kVector, companionName);
        m_Flags[static_cast<size_t>(index)] |= kFlagTextureCompanion;
        *companion.offset = m_Offsets[static_cast<size_t>(index)];
    }
    if (env->stOffset < 0)
        env->stOffset = entry.stOffset;
    const int offset = AddEntry(kTexture, name, kSheetKindSizes[kTexture], kSheetKindAlignments[kTexture]);
    WriteSheetValue(m_Values, offset, entry);
    // Refers into the value buffer, so it is good only until the next entry is added.
    return *reinterpret_cast<TextureEntry*>(m_Values.data() + offset);
}

// The environment is a separate heap object, so the returned reference survives growth of the
// buffer; it ends when CopyFrom or the destructor deletes the environment.
TexEnv& PropertySheet::GetOrCreateTexEnv(int32_t name)
{
    if (TexEnv* env = FindTexEnv(name))
        return *env;
    return *AddTextureEntry(name, ORLEN_NEW(TexEnv, m_Label)()).texEnv;
}

TexEnv& PropertySheet::AddTextureFromTemplate(int32_t name, const TexEnv& env)
{
    TexEnv& target = GetOrCreateTexEnv(name);
    // The assignment overwrites stOffset with the template's, which need not match this sheet's
    // buffer, so the sheet's own offset is kept and put back.
    const int32_t stOffset = target.stOffset;
    target = env;
    target.stOffset = stOffset;
    return target;
}

TexEnv* PropertySheet::FindTexEnv(int32_t name) const
{
    const int offset = FindTexture(name);
    return offset >= 0 ? ReadSheetValue<TextureEntry>(m_Values, offset).texEnv : nullptr;
}

// Copies the environment's current scale and offset into the _ST vector, so it has to run after
// every change made to the environment.
void PropertySheet::WriteST(const TextureEntry& entry)
{
    float st[4];
    entry.texEnv->GetST(st);
    WriteVectorAt(entry.stOffset, Vector4f(st[0], st[1], st[2], st[3]));
}

// Binds the texture and writes the texel-size and decode vectors, but not _ST: callers follow it
// with WriteST. A null texture restores the defaults that AddTextureEntry gave those two vectors.
void PropertySheet::WriteTextureCompanions(const TextureEntry& entry, const TextureInfo* texture)
{
    TexEnv& env = *entry.texEnv;
    if (texture != nullptr)
    {
        env.SetTexture(texture->textureID, texture->dimension, true, entry.stOffset);
        WriteVectorAt(entry.texelSizeOffset, Vector4f(texture->texelSizeX, texture->texelSizeY, static_cast<float>(texture->glWidth),
                                                      static_cast<float>(texture->glHeight)));
        // Linear decoding needs both the linear colour space and a texture with a nonzero
        // colorSpace.
        const bool linear = IsLinearColorSpaceActive() && texture->colorSpace != 0;
        WriteVectorAt(entry.hdrOffset, GetTextureDecodeValues(texture->lightmapFormat, linear));
    }
    else
    {
        env.SetTexture(0, kTexDimNone, false, entry.stOffset);
        WriteVectorAt(entry.texelSizeOffset, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
        WriteVectorAt(entry.hdrOffset, GetTextureDecodeValues(0, false));
    }
}

namespace
{
// Only logs. The texture is already bound when this runs, and a mismatch does not undo that.
void ReportPropertyDimensionMismatch(const TextureInfo* texture, const TexEnv& env, int32_t name)
{
    if (texture == nullptr || env.requiredDimension == kTexDimAny || env.requiredDimension == texture->dimension)
        return;
    ErrorString(Format("Error assigning %s texture to %s texture property '%s': Dimensions must match",
                       GetTextureDimensionName(texture->dimension), GetTextureDimensionName(env.requiredDimension),
                       FastPropertyName::GetName(name)));
}
}

TexEnv& PropertySheet::SetTexture(int32_t name, const TextureInfo* texture)
{
    GetOrCreateTexEnv(name);
    // Looked up after the creating call, which may have grown the buffer, and held by value so
    // that it does not depend on the storage.
    const TextureEntry entry = GetTextureEntryAt(FindTexture(name));
    WriteTextureCompanions(entry, texture);
    ReportPropertyDimensionMismatch(texture, *entry.texEnv, name);
    WriteST(entry);
    return *entry.texEnv;
}

TexEnv& PropertySheet::SetTextureWithScaleOffset(int32_t name, const TextureInfo* texture, float scaleX, float scaleY, float offsetX,
                                                 float offsetY)
{
    GetOrCreateTexEnv(name);
    const TextureEntry entry = GetTextureEntryAt(FindTexture(name));
    WriteTextureCompanions(entry, texture);
    ReportPropertyDimensionMismatch(texture, *entry.texEnv, name);
    // Offset and scale are set before WriteST so that the _ST vector receives the new values.
    entry.texEnv->SetOffset(offsetX, offsetY);
    entry.texEnv->SetScale(scaleX, scaleY);
    WriteST(entry);
    return *entry.texEnv;
}

// For a texture known only by its ID. There is no TextureInfo to consult, so any nonzero ID is
// bound as 2D, the decode vector gets its default and dimensions are not compared. With ID 0 the
// size, texel-size and UV-scale arguments are ignored.
TexEnv& PropertySheet::SetTextureByID(int32_t name, TextureID id, int width, int height, float texelSizeX, float texelSizeY,
                                      float uvScaleX, float uvScaleY)
{
    GetOrCreateTexEnv(name);
    const TextureEntry entry = GetTextureEntryAt(FindTexture(name));
    TexEnv& env = *entry.texEnv;
    if (id != 0)
    {
        env.SetTexture(id, kTexDim2D, false, entry.stOffset);
        env.SetUVScale(uvScaleX, uvScaleY);
        WriteVectorAt(entry.texelSizeOffset, Vector4f(texelSizeX, texelSizeY, static_cast<float>(width), static_cast<float>(height)));
    }
    else
    {
        env.SetTexture(0, kTexDimNone, false, entry.stOffset);
        WriteVectorAt(entry.texelSizeOffset, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    }
    WriteST(entry);
    WriteVectorAt(entry.hdrOffset, GetTextureDecodeValues(0, false));
    return env;
}

// Creates the texture property when absent, so a scale can be set before any texture. Of the
// companion vectors, only _ST is rewritten with the new scale.
void PropertySheet::SetTextureScale(int32_t name, float x, float y)
{
    GetOrCreateTexEnv(name);
    const TextureEntry entry = GetTextureEntryAt(FindTexture(name));
    entry.texEnv->SetScale(x, y);
    WriteST(entry);
}

void PropertySheet::SetTextureOffset(int32_t name, float x, float y)
{
    GetOrCreateTexEnv(name);
    const TextureEntry entry = GetTextureEntryAt(FindTexture(name));
    entry.texEnv->SetOffset(x, y);
    WriteST(entry);
}

float PropertySheet::GetFloatAt(int offset) const { return ReadSheetValue<float>(m_Values, offset); }

// The buffer keeps the colour as it was set and conversion happens on each read, so a change of
// colour space needs no rewriting. Flags belong to entries, so the offset is first traced back to
// its vector entry; an offset that matches none returns the stored value unconverted. The fourth
// component is never converted.
Vector4f PropertySheet::GetVectorAt(int offset) const
{
    Vector4f value = ReadSheetValue<Vector4f>(m_Values, offset);
    for (int i = m_KindStarts[kVector]; i < m_KindStarts[kVector + 1]; ++i)
    {
        if (m_Offsets[static_cast<size_t>(i)] != offset)
            continue;
        if ((m_Flags[static_cast<size_t>(i)] & kFlagGammaColor) != 0 && IsLinearColorSpaceActive())
        {
            value.x = GammaToLinearComponent(value.x);
            value.y = GammaToLinearComponent(value.y);
            value.z = GammaToLinearComponent(value.z);
        }
        break;
    }
    return value;
}

Matrix4x4f PropertySheet::GetMatrixAt(int offset) const { return ReadSheetValue<Matrix4x4f>(m_Values, offset); }

// Refers into the value buffer; copy the entry if anything may be added while it is in use.
const PropertySheet::TextureEntry& PropertySheet::GetTextureEntryAt(int offset) const
{
    return *reinterpret_cast<const TextureEntry*>(m_Values.data() + offset);
}

ComputeBufferID PropertySheet::GetBufferAt(int offset) const { return ReadSheetValue<ComputeBufferID>(m_Values, offset); }

// A negative offset, the mark of an absent vector, makes this a no-op.
void PropertySheet::WriteVectorAt(int offset, const Vector4f& value)
{
    if (offset >= 0)
        WriteSheetValue(m_Values, offset, value);
}

// A vector entry wins over a float of the same name. For a float of 0.5 the value is (0.5, 0.5,
// 0.5, 0.5) and the returned offset is that of the 4-byte float, so it must not be passed to
// GetVectorAt, which reads 16 bytes.
int PropertySheet::FindVector(int nameID, Vector4f& value) const
{
    const int offset = FindVector(nameID);
    if (offset >= 0)
    {
        value = GetVectorAt(offset);
        return offset;
    }
    // Programs ask for float uniforms as vectors: a float property answers in every lane.
    const int floatOffset = FindFloat(nameID);
    if (floatOffset >= 0)
    {
        const float f = GetFloatAt(floatOffset);
        value = Vector4f(f, f, f, f);
    }
    return floatOffset;
}

int PropertySheet::FindMatrix(int nameID, Matrix4x4f& value) const
{
    const int offset = FindMatrix(nameID);
    if (offset >= 0)
        value = GetMatrixAt(offset);
    return offset;
}

// An offset other than -1 says that the property exists, not that a texture is bound to it.
int PropertySheet::FindTexture(int nameID, TextureID& value) const
{
    const int offset = FindTexture(nameID);
    if (offset >= 0)
        value = GetTextureEntryAt(offset).texEnv->boundTextureID;
    return offset;
}

int PropertySheet::FindBuffer(int nameID, ComputeBufferID& value) const
{
    const int offset = FindBuffer(nameID);
    if (offset >= 0)
        value = GetBufferAt(offset);
    return offset;
}

GlobalShaderState& GetGlobalShaderState()
{
    if (s_GlobalShaderState == nullptr)
    {
        s_GlobalShaderState = ORLEN_NEW(GlobalShaderState, kMemShader)();
        s_GlobalShaderState->properties = ORLEN_NEW(PropertySheet, kMemShader)(kMemShader);
    }
    return *s_GlobalShaderState;
}

void CleanupGlobalShaderState()
{
    if (s_GlobalShaderState == nullptr)
        return;
    // The sheet is a ThreadSharedObject, so the state gives up its reference instead of deleting
    // it. It must do so before the state that holds the pointer is deleted.
    s_GlobalShaderState->properties->Release(kMemShader);
    ORLEN_DELETE(s_GlobalShaderState, kMemShader);
    s_GlobalShaderState = nullptr;
}

// Does nothing without a device or with a slot index out of range. Clearing a slot with a null
// texture leaves the texel-size and decode vectors as they were.
void SetBuiltinTexture(int builtinIndex, const TextureInfo* texture, int texelSizeVectorIndex, int decodeVectorIndex)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || builtinIndex < 0 || builtinIndex >= kBuiltinTextureCount)
        return;
    BuiltinParamBlock& block = device->GetBuiltinParamValues();
    TexEnv& env = block.textures[builtinIndex];
    if (texture == nullptr)
    {
        env.ClearTexture();
        return;
    }
    // The -1 says there is no _ST vector: these slots live in the device's block, not in a sheet.
    env.SetTexture(texture->textureID, texture->dimension, true, -1);
    // The default index of -1 fails this test, so the vector is skipped; an index past the end is
    // skipped as well.
    if (texelSizeVectorIndex >= 0 && texelSizeVectorIndex < kBuiltinVectorCount)
        block.GetVector(texelSizeVectorIndex) = Vector4f(texture->texelSizeX, texture->texelSizeY, static_cast<float>(texture->glWidth),
                                                         static_cast<float>(texture->glHeight));
    if (decodeVectorIndex >= 0 && decodeVectorIndex < kBuiltinVectorCount)
        block.GetVector(decodeVectorIndex) = GetTextureDecodeValues(texture->lightmapFormat, IsLinearColorSpaceActive() && texture->colorSpace != 0);
}
}
