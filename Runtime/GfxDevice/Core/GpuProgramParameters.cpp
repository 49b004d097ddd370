/*
 * Records which values, textures and buffers a program needs and writes their current contents
 * into one flat byte buffer. The Add functions append to the lists and add each entry's bytes to
 * m_ValueBufferSize; Finalize sorts the values by name and builds the lookup index. PrepareValues
 * finalizes if needed, looks each name up in the built-ins or the two property sheets and writes
 * plain values, constant-buffer values, textures and buffers in that order. Readers of the buffer
 * rely on that order, as SetProgramTextures does when it passes the texture part to the device and
 * steps past it.
 */
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"

namespace
{
// The top two bits mark a built-in name. The -1 of a missing name has them set as well, so it is
// excluded first.
bool IsBuiltinNameID(int nameID) { return nameID != -1 && (static_cast<uint32_t>(nameID) & 0xC0000000u) != 0; }

void NoteUsedName(UsedShaderPropertyNames* usedNames, int nameID, int bytes)
{
    if (usedNames == nullptr || IsBuiltinNameID(nameID))
        return;
    // A name is counted once, with the bytes of its first use: a second parameter of the same name
    // adds nothing, even if it is larger.
    if (usedNames->nameIDs.insert(nameID).second)
        usedNames->byteCount += bytes;
}

// Stable, so parameters with equal names keep the order in which they were added.
void SortByNameID(std::vector<GpuProgramParameters::ValueParameter>& values)
{
    std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return a.nameID < b.nameID; });
}

// Copies bytewise, so destination needs no alignment, and returns the position after the value for
// the next write.
template<class T>
uint8_t* WriteRaw(uint8_t* destination, const T& value)
{
    std::memcpy(destination, &value, sizeof(T));
    return destination + sizeof(T);
}

int32_t OffsetIn(const uint8_t* position, const uint8_t* bufferStart)
{
    // Without a buffer start there is nothing to measure from, so every offset is 0.
    return bufferStart != nullptr ? static_cast<int32_t>(position - bufferStart) : 0;
}

// One value looked up in the built-in block, then the sheets.
struct FoundProperty
{
    ShaderPropertySourceKind source;
    // The position in the sheet, or the built-in index without its marker bits; -1 when neither
    // applies.
    int index;
};

// A built-in name is never searched in the sheets, and the first sheet wins over the second. The
// caller must preset value, because the default case writes nothing. A built-in is reported as
// found even when builtinLookup left value alone, for instance because its index was out of range.
template<class Value, class SheetLookup, class BuiltinLookup>
FoundProperty LookUpProperty(int nameID, const ShaderPropertySheet* first, const ShaderPropertySheet* second, Value& value,
                             SheetLookup sheetLookup, BuiltinLookup builtinLookup)
{
    if (nameID == -1)
        return {kPropertyFromNone, -1};
    if (IsBuiltinNameID(nameID))
    {
        builtinLookup(nameID, value);
        return {kPropertyFromBuiltins, nameID & kBuiltinNameIDIndexMask};
    }
    if (first != nullptr)
        if (int index = sheetLookup(*first, nameID, value); index >= 0)
            return {kPropertyFromFirstSheet, index};
    if (second != nullptr)
        if (int index = sheetLookup(*second, nameID, value); index >= 0)
            return {kPropertyFromSecondSheet, index};
    return {kPropertyFromDefault, -1};
}

// Null without a device; the lookups in PrepareValues then leave built-in values at their zero
// presets.
const BuiltinParamBlock* CurrentBuiltinBlock()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

// Values from the first sheet and parameters without a name are final once written; the other
// sources are recorded with their offset in the patch lists.
bool NeedsPatch(ShaderPropertySourceKind source)
{
    return source == kPropertyFromSecondSheet || source == kPropertyFromBuiltins || source == kPropertyFromDefault;
}
}

// A negative index means outside any constant buffer. Any other must come from AddConstantBuffer,
// since it is not checked. Do not keep the reference across AddConstantBuffer, which may move the
// buffers.
std::vector<GpuProgramParameters::ValueParameter>& GpuProgramParameters::ValueListFor(int constantBufferIndex)
{
    if (constantBufferIndex < 0)
        return m_ValueParams;
    return m_ConstantBuffers[static_cast<size_t>(constantBufferIndex)].values;
}

// The returned index is what the other Add functions take as constantBufferIndex. The buffer adds
// no bytes itself; its members do when they are added.
int GpuProgramParameters::AddConstantBuffer(const char* name, int size, int bindingIndex)
{
    ConstantBuffer buffer;
    buffer.nameID = GetShaderPropertyNameID(name);
    buffer.size = size;
    buffer.bindingIndex = bindingIndex;
    m_ConstantBuffers.push_back(std::move(buffer));
    return static_cast<int>(m_ConstantBuffers.size()) - 1;
}

void GpuProgramParameters::AddVectorParam(int gpuIndex, int dataType, int columnCount, const char* name, int constantBufferIndex, UsedShaderPropertyNames* usedNames)
{
    ValueParameter parameter;
    parameter.nameID = GetShaderPropertyNameID(name);
    parameter.gpuIndex = gpuIndex;
    parameter.arraySize = 1;
    parameter.dataType = dataType;
    parameter.rowCount = 1;
    parameter.columnCount = static_cast<uint8_t>(columnCount);
    parameter.isMatrix = 0;
    ValueListFor(constantBufferIndex).push_back(parameter);
    // The full vector size counts whatever columnCount is, because PrepareValues writes four
    // floats even for a single one.
    m_ValueBufferSize += kVectorBytes;
    // Makes the next PrepareValues sort and index again; the new entry sits unsorted at the end
    // until then.
    m_State = kStateChanged;
    NoteUsedName(usedNames, parameter.nameID, kVectorBytes);
}

// Returns false for a name that is not a per-draw matrix and stores nothing. Otherwise the matrix
// gets a fixed slot, and a repeated name overwrites the earlier entry.
bool GpuProgramParameters::SetBuiltinPerDrawMatrixIndex(const char* name, int gpuIndex, int rows, int columns, int constantBufferKey)
{
    int id = 0;
    if (!FindBuiltinPerDrawMatrix(name, &id))
        return false;
    BuiltinMatrixParamIndex& entry = m_PerDrawMatrices[id];
    entry.gpuIndex = gpuIndex;
    entry.rows = static_cast<uint16_t>(rows);
    entry.columns = static_cast<uint16_t>(columns);
    entry.constantBufferKey = constantBufferKey;
    return true;
}

void GpuProgramParameters::AddMatrixParam(int gpuIndex, int dataType, const char* name, int rowCount, int columnCount, int constantBufferIndex, UsedShaderPropertyNames* usedNames)
{
    int constantBufferKey = 0;
    if (constantBufferIndex >= 0)
    {
        const ConstantBuffer& buffer = m_ConstantBuffers[static_cast<size_t>(constantBufferIndex)];
        // The name goes into the low bits and the size above bit 16: name 5 with size 64 gives 5 +
        // 64 * 65536 = 4194309. The key stays 0 for a matrix outside any constant buffer.
        constantBufferKey = buffer.nameID | (buffer.size << 16);
    }
    // Per-draw matrices stay out of the value lists, so they take no room in the value buffer,
    // PrepareValues does not write them and their names are not noted as used.
    if (SetBuiltinPerDrawMatrixIndex(name, gpuIndex, rowCount, columnCount, constantBufferKey))
        return;
    ValueParameter parameter;
    parameter.nameID = GetShaderPropertyNameID(name);
    parameter.gpuIndex = gpuIndex;
    parameter.arraySize = 1;
    parameter.dataType = dataType;
    parameter.rowCount = static_cast<uint8_t>(rowCount);
    parameter.columnCount = static_cast<uint8_t>(columnCount);
    parameter.isMatrix = 1;
    ValueListFor(constantBufferIndex).push_back(parameter);
    m_ValueBufferSize += kMatrixBytes;
    m_State = kStateChanged;
    NoteUsedName(usedNames, parameter.nameID, kMatrixBytes);
}

void GpuProgramParameters::AddTextureParam(int textureUnit, int samplerIndex, const char* name, int dimension, UsedShaderPropertyNames* usedNames)
{
    TextureParameter parameter;
    parameter.nameID = GetShaderPropertyNameID(name);
    parameter.textureUnit = textureUnit;
    parameter.samplerIndex = samplerIndex;
    parameter.dimension = dimension;
    m_TextureParams.push_back(parameter);
    m_ValueBufferSize += kTextureBytes;
    m_State = kStateChanged;
    NoteUsedName(usedNames, parameter.nameID, kTextureBytes);
}

void GpuProgramParameters::AddBufferParam(int bindingIndex, const char* name, UsedShaderPropertyNames* usedNames, int deviceValueA, int deviceValueB)
{
    BufferParameter parameter;
    parameter.nameID = GetShaderPropertyNameID(name);
    parameter.bindingIndex = bindingIndex;
    parameter.deviceValueA = deviceValueA;
    parameter.deviceValueB = deviceValueB;
    const GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr && IsOpenGLRenderer(device->GetRenderer()))
    {
        // The GL devices bind by index: the list is indexed by binding, gaps hold empty entries.
        while (m_BufferParams.size() <= static_cast<size_t>(std::max(bindingIndex, 0)))
        {
            // Each gap adds bytes too, because PrepareValues writes an ID for every entry.
            // Starting from an empty list, binding 2 appends three entries and fills the last; a
            // later binding 0 replaces the first without changing the size.
            m_BufferParams.push_back({-1, 0, -1, -1});
            m_ValueBufferSize += kBufferBytes;
        }
        // A negative binding is stored at position 0, and a binding that is used twice keeps the
        // later parameter.
        m_BufferParams[static_cast<size_t>(std::max(bindingIndex, 0))] = parameter;
    }
    else
    {
        m_BufferParams.push_back(parameter);
        m_ValueBufferSize += kBufferBytes;
    }
    NoteUsedName(usedNames, parameter.nameID, kBufferBytes);
}

// Sorting comes before indexing because the index stores positions in the sorted lists. Running it
// again is fine: the index is rebuilt from nothing.
void GpuProgramParameters::Finalize()
{
    m_NameIndex.clear();
    SortByNameID(m_ValueParams);
    for (size_t i = 0; i < m_ValueParams.size(); ++i)
        m_NameIndex.push_back({static_cast<uint32_t>(m_ValueParams[i].nameID), -1, static_cast<uint16_t>(i)});
    for (size_t buffer = 0; buffer < m_ConstantBuffers.size(); ++buffer)
    {
        std::vector<ValueParameter>& values = m_ConstantBuffers[buffer].values;
        SortByNameID(values);
        for (size_t i = 0; i < values.size(); ++i)
            m_NameIndex.push_back({static_cast<uint32_t>(values[i].nameID), static_cast<int16_t>(buffer), static_cast<uint16_t>(i)});
    }
    // Names compare as unsigned here, so built-in names and -1 come after ordinary ones. The
    // stable sort keeps a plain value ahead of a constant-buffer member with the same name.
    std::stable_sort(m_NameIndex.begin(), m_NameIndex.end(), [](const NameIndexEntry& a, const NameIndexEntry& b) { return a.nameID < b.nameID; });
    m_State = kStateFinalized;
}

// Returns the first match, so a plain value hides constant-buffer members of that name;
// constantBufferIndex is then -1, and it is left untouched when nothing matches. Relies on the
// index from Finalize, and the pointer holds only until parameters are added or sorted again.
const GpuProgramParameters::ValueParameter* GpuProgramParameters::FindValueParam(int nameID, int* constantBufferIndex) const
{
    for (const NameIndexEntry& entry : m_NameIndex)
    {
        if (entry.nameID != static_cast<uint32_t>(nameID))
            continue;
        if (constantBufferIndex != nullptr)
            *constantBufferIndex = entry.constantBufferIndex;
        if (entry.constantBufferIndex < 0)
            return &m_ValueParams[entry.valueIndex];
        return &m_ConstantBuffers[static_cast<size_t>(entry.constantBufferIndex)].values[entry.valueIndex];
    }
    return nullptr;
}

// The dimension has to be equal: kTexDimAny is compared like any other value and does not act as a
// wildcard. One name can thus be present with several dimensions.
const GpuProgramParameters::TextureParameter* GpuProgramParameters::FindTextureParam(int nameID, int dimension) const
{
    for (const TextureParameter& parameter : m_TextureParams)
        if (parameter.nameID == nameID && parameter.dimension == dimension)
            return &parameter;
    return nullptr;
}

// Returns the position after the last byte written. The caller provides the room, for which
// m_ValueBufferSize keeps count. Without patches, neither patch entries nor a failure are
// reported.
uint8_t* GpuProgramParameters::PrepareValues(const ShaderPropertySheet* firstSheet, const ShaderPropertySheet* secondSheet, uint8_t* destination,
                                             const uint8_t* bufferStart, GpuProgramPatchLists* patches, bool* failed)
{
    // Has to come first, since sorting changes the order in which the values are written.
    FinalizeIfChanged();
    const BuiltinParamBlock* builtins = CurrentBuiltinBlock();

    auto writeValues = [&](const std::vector<ValueParameter>& values) {
        for (const ValueParameter& parameter : values)
        {
            // An array is looked up and written in the matrix layout even when it is not marked as
            // a matrix.
            const bool asMatrix = parameter.isMatrix != 0 || parameter.arraySize > 1;
            if (asMatrix)
            {
                Matrix4x4f matrix;
                // The zeros are what the program receives when no source has the matrix.
                matrix.SetZero();
                const FoundProperty found = LookUpProperty(parameter.nameID, firstSheet, secondSheet, matrix,
                    [](const ShaderPropertySheet& sheet, int id, Matrix4x4f& value) { return sheet.FindMatrix(id, value); },
                    [builtins](int id, Matrix4x4f& value) {
                        if (builtins != nullptr && (id & kBuiltinNameIDIndexMask) < kBuiltinMatrixCount)
                            value = builtins->GetMatrix(id & kBuiltinNameIDIndexMask);
                    });
                // Matrices are preceded by this int32, vectors are not. The patch offset is taken
                // after it and points at the matrix itself: an entry starting at byte 32 is
                // recorded with offset 36.
                destination = WriteRaw(destination, int32_t(16));
                if (patches != nullptr && NeedsPatch(found.source))
                    patches->matrices.push_back({found.index, parameter.nameID, OffsetIn(destination, bufferStart)});
                destination = WriteRaw(destination, matrix);
            }
            else
            {
                Vector4f vector(0.0f, 0.0f, 0.0f, 0.0f);
                const FoundProperty found = LookUpProperty(parameter.nameID, firstSheet, secondSheet, vector,
                    [](const ShaderPropertySheet& sheet, int id, Vector4f& value) { return sheet.FindVector(id, value); },
                    [builtins](int id, Vector4f& value) {
                        if (builtins != nullptr && (id & kBuiltinNameIDIndexMask) < kBuiltinVectorCount)
                            value = builtins->GetVector(id & kBuiltinNameIDIndexMask);
                    });
                // Clears the components a one-column parameter does not use, so the bytes written
                // do not depend on what the property holds there.
                if (parameter.columnCount == 1)
                    vector = Vector4f(vector.x, 0.0f, 0.0f, 0.0f);
                if (patches != nullptr && NeedsPatch(found.source))
                {
                    // One-column parameters have their own patch list, though they occupy a full
                    // vector in the buffer like the rest.
                    std::vector<GpuProgramPatch>& list = parameter.columnCount == 1 ? patches->floats : patches->vectors;
                    list.push_back({found.index, parameter.nameID, OffsetIn(destination, bufferStart)});
                }
                destination = WriteRaw(destination, vector);
            }
        }
    };
    writeValues(m_ValueParams);
    for (const ConstantBuffer& buffer : m_ConstantBuffers)
        writeValues(buffer.values);

    for (const TextureParameter& parameter : m_TextureParams)
    {
        TextureID texture = 0;
        const FoundProperty found = LookUpProperty(parameter.nameID, firstSheet, secondSheet, texture,
            [](const ShaderPropertySheet& sheet, int id, TextureID& value) { return sheet.FindTexture(id, value); },
            [builtins](int id, TextureID& value) {
                if (builtins != nullptr && (id & kBuiltinNameIDIndexMask) < kBuiltinTextureCount)
                    value = builtins->textures[id & kBuiltinNameIDIndexMask].boundTextureID;
            });
        // The patch offset refers to the whole 12-byte binding, not to the ID inside it: for a
        // binding at byte 48 the offset is 48 and the texture ID lies at 56. The three fields
        // follow the layout of GfxTextureBinding.
        const uint8_t* bindingStart = destination;
        destination = WriteRaw(destination, int32_t(parameter.textureUnit));
        destination = WriteRaw(destination, int32_t(parameter.samplerIndex));
        destination = WriteRaw(destination, texture);
        if (patches != nullptr)
        {
            if (NeedsPatch(found.source))
            {
                // The index of a built-in has lost its marker bits, so the texture bits are put
                // back to form a name again.
                const int patchName = found.source == kPropertyFromBuiltins ? (found.index | kBuiltinNameIDTextureBits) : parameter.nameID;
                patches->textures.push_back({found.index, patchName, OffsetIn(bindingStart, bufferStart)});
            }
            // Set only for a named texture that is neither built-in nor in a sheet. It is never
            // cleared here, so the caller initialises it.
            if (found.source == kPropertyFromDefault && failed != nullptr)
                *failed = true;
        }
    }
    for (const BufferParameter& parameter : m_BufferParams)
    {
        ComputeBufferID buffer = 0;
        // There are no built-in buffers: the lookup for them is empty, and such a name writes ID
        // 0.
        const FoundProperty found = LookUpProperty(parameter.nameID, firstSheet, secondSheet, buffer,
            [](const ShaderPropertySheet& sheet, int id, ComputeBufferID& value) { return sheet.FindBuffer(id, value); },
            [](int, ComputeBufferID&) {});
        if (patches != nullptr && NeedsPatch(found.source))
            patches->buffers.push_back({found.index, parameter.nameID, OffsetIn(destination, bufferStart)});
        destination = WriteRaw(destination, buffer);
    }
    return destination;
}

// bindings must point at the texture part that PrepareValues wrote for the same parameters. The
// result is where the buffer IDs begin, 24 bytes further for two textures; with no textures the
// device is not called and the pointer comes back unchanged.
const GfxTextureBinding* SetProgramTextures(const GfxTextureBinding* bindings, GfxDevice& device, int stage, const GpuProgramParameters& parameters)
{
    const int count = static_cast<int>(parameters.GetTextureParams().size());
    if (count > 0)
        device.SetTextures(stage, count, bindings);
    return bindings + count;
}
