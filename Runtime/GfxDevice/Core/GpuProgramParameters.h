#pragma once
#include <cstdint>
#include <set>
#include <vector>
#include "Runtime/GfxDevice/Core/BuiltinShaderParams.h"

class ShaderPropertySheet;

// Where a per-draw built-in matrix goes in a program.
struct BuiltinMatrixParamIndex
{
    int32_t gpuIndex = -1;   // -1: not used
    uint16_t rows = 0;
    uint16_t columns = 0;
    int32_t constantBufferKey = 0; // 0 global block, else name ID | (size << 16) of the buffer
    bool IsUsed() const { return gpuIndex >= 0; }
};

// The set of names a caller collects across programs, with the bytes their values take.
struct UsedShaderPropertyNames
{
    std::set<int> nameIDs;
    int32_t byteCount = 0;
};

// Where PrepareValues took a value from.
enum ShaderPropertySourceKind : int32_t
{
    kPropertyFromFirstSheet = 0,
    kPropertyFromSecondSheet = 1,
    kPropertyFromBuiltins = 2,
    kPropertyFromNone = 3,    // name ID -1: zero
    kPropertyFromDefault = 4, // found nowhere
};

// A value of a prepared buffer that a recording client patches when it replays a display list.
struct GpuProgramPatch
{
    int32_t sourceIndex;  // index in its source, -1 for defaults
    int32_t nameID;       // for built-in textures the built-in index with the two top bits set
    int32_t bufferOffset; // of the value, after the 4-byte tag for matrices
};
struct GpuProgramPatchLists
{
    std::vector<GpuProgramPatch> floats, vectors, matrices, textures, buffers;
};

// Everything a program reads: values, textures, buffers, constant buffers and the per-draw built-in
// matrices. The device's program construction fills it; the shader pass lays out each draw's
// values with PrepareValues. Values stay sorted by name ID after Finalize, so the prepared buffer
// has a stable layout.
class GpuProgramParameters
{
public:
    struct ValueParameter
    {
        int32_t nameID = -1;
        int32_t gpuIndex = 0;   // location or byte offset
        int32_t arraySize = 1;
        int32_t dataType = 0;
        uint8_t rowCount = 1;
        uint8_t columnCount = 1;
        uint8_t isMatrix = 0;
    };
    struct TextureParameter
    {
        int32_t nameID = -1;
        int32_t textureUnit = 0;
        int32_t samplerIndex = -1;
        int32_t dimension = 0;
    };
    struct BufferParameter
    {
        int32_t nameID = -1;
        int32_t bindingIndex = 0;
        int32_t deviceValueA = -1;
        int32_t deviceValueB = -1;
    };
    struct ConstantBuffer
    {
        int32_t nameID = -1;
        std::vector<ValueParameter> values;
        int32_t size = 0;
        int32_t bindingIndex = 0;
    };
    struct NameIndexEntry
    {
        uint32_t nameID;
        int16_t constantBufferIndex; // -1 global block
        uint16_t valueIndex;
    };
    enum State : int32_t { kStateNew = 0, kStateChanged = 1, kStateFinalized = 2 };

    static constexpr int kVectorBytes = 16;
    static constexpr int kMatrixBytes = 68; // the int32 16, then a 4x4 matrix
    static constexpr int kTextureBytes = 12;
    static constexpr int kBufferBytes = 4;

    void AddVectorParam(int gpuIndex, int dataType, int columnCount, const char* name, int constantBufferIndex, UsedShaderPropertyNames* usedNames);
    void AddMatrixParam(int gpuIndex, int dataType, const char* name, int rowCount, int columnCount, int constantBufferIndex, UsedShaderPropertyNames* usedNames);
    void AddTextureParam(int textureUnit, int samplerIndex, const char* name, int dimension, UsedShaderPropertyNames* usedNames);
    void AddBufferParam(int bindingIndex, const char* name, UsedShaderPropertyNames* usedNames, int deviceValueA, int deviceValueB);
    // Appends a constant buffer record (the device's reflection); answers its index.
    int AddConstantBuffer(const char* name, int size, int bindingIndex);

    void Finalize();
    void FinalizeIfChanged() { if (m_State == kStateChanged) Finalize(); }

    const ValueParameter* FindValueParam(int nameID, int* constantBufferIndex) const;
    const TextureParameter* FindTextureParam(int nameID, int dimension) const;

    // Writes this program's value buffer at destination and answers its end. Values come from the
    // built-in block of the current device for built-in names, else the first sheet, then the
    // second; a texture found nowhere sets failed when patch lists are given.
    uint8_t* PrepareValues(const ShaderPropertySheet* firstSheet, const ShaderPropertySheet* secondSheet, uint8_t* destination,
                           const uint8_t* bufferStart, GpuProgramPatchLists* patches, bool* failed);

    const std::vector<ValueParameter>& GetValueParams() const { return m_ValueParams; }
    const std::vector<NameIndexEntry>& GetNameIndex() const { return m_NameIndex; }
    const std::vector<TextureParameter>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<BufferParameter>& GetBufferParams() const { return m_BufferParams; }
    const std::vector<ConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    std::vector<std::pair<int32_t, int32_t>>& GetDeviceListA() { return m_DeviceListA; }
    std::vector<int32_t>& GetDeviceListB() { return m_DeviceListB; }
    const BuiltinMatrixParamIndex& GetBuiltinPerDrawMatrix(int id) const { return m_PerDrawMatrices[id]; }
    int32_t GetValueBufferSize() const { return m_ValueBufferSize; }
    State GetState() const { return m_State; }

private:
    std::vector<ValueParameter> m_ValueParams;
    std::vector<NameIndexEntry> m_NameIndex;
    std::vector<TextureParameter> m_TextureParams;
    std::vector<BufferParameter> m_BufferParams;
    std::vector<ConstantBuffer> m_ConstantBuffers;
    std::vector<std::pair<int32_t, int32_t>> m_DeviceListA;
    std::vector<int32_t> m_DeviceListB;
    BuiltinMatrixParamIndex m_PerDrawMatrices[kBuiltinPerDrawMatrixCount];
    int32_t m_ValueBufferSize = 0;
    State m_State = kStateNew;

    std::vector<ValueParameter>& ValueListFor(int constantBufferIndex);
    bool SetBuiltinPerDrawMatrixIndex(const char* name, int gpuIndex, int rows, int columns, int constantBufferKey);
};

// Binds the program's textures (when it has any) from the bindings and answers the bindings after
// them.
const GfxTextureBinding* SetProgramTextures(const GfxTextureBinding* bindings, class GfxDevice& device, int stage, const GpuProgramParameters& parameters);
