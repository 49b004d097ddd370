/*
 * Turns Metal shader text into programs and feeds constants and textures to the draws.
 * SetShadersThreadable lays out one block in the constant ring, sized from the bound stages' first
 * constant buffers, then has each bound program unpack its value stream into it.
 * SetShaderProperties can afterwards overwrite single constants in that block. Bind hands the
 * block's offsets to the encoder, and CommitBlock moves on to a fresh copy. BeginBlocks,
 * SetBlockSize and AlignBlocks must run in that order before any write, because GetStageData adds
 * up the offsets they leave.
 */
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include <cmath>
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Foundation/Color/HalfFloat.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/Core/SubProgram.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"

namespace
{
// The data types of Metal program constants.
enum ConstantDataType : int32_t
{
    kConstantFloat = 0,
    kConstantInt = 1,
    kConstantBool = 2,
    kConstantHalf = 3,
    kConstantShort = 4,
};

// Must agree with the strides in WriteConverted, since WriteConstant uses this size for its bounds
// test. Unknown types count as 4 bytes, just as the default case there stores them.
int ConstantComponentBytes(int dataType)
{
    switch (dataType)
    {
        case kConstantBool: return 1;
        case kConstantHalf:
        case kConstantShort: return 2;
        default: return 4;
    }
}

// count float values into the destination in the constant's data type.
void WriteConverted(uint8_t* destination, const float* values, int count, int dataType, bool unsignedShorts)
{
    for (int i = 0; i < count; ++i)
    {
        switch (dataType)
        {
            case kConstantFloat: std::memcpy(destination + 4 * i, &values[i], 4); break;
            // Nonzero is tested rather than truncated, so 0.5 becomes 1 where the integer cases
            // would store 0.
            case kConstantBool: destination[i] = values[i] != 0.0f ? 1 : 0; break;
            case kConstantHalf:
            {
                uint16_t half;
                FloatToHalfTable::Convert(values[i], half);
                std::memcpy(destination + 2 * i, &half, 2);
                break;
            }
            case kConstantShort:
            {
                // Both routes drop the fraction and keep the low 16 bits: 65537.0 stores 1 and
                // -1.0 stores 65535. The unsigned route passes through 64 bits, so a value such as
                // 3000000000.0, too large for int32_t, still converts.
                const uint16_t value = unsignedShorts ? uint16_t(uint32_t(int64_t(values[i]))) : uint16_t(int16_t(int32_t(values[i])));
                std::memcpy(destination + 2 * i, &value, 2);
                break;
            }
            default:
            {
                // Rounds toward zero: 2.9 gives 2 and -2.9 gives -2.
                const int32_t value = int32_t(std::trunc(values[i]));
                std::memcpy(destination + 4 * i, &value, 4);
                break;
            }
        }
    }
}

int StageSlot(const GpuProgramMetal& program) { return program.GetStage() == GpuProgramMetal::kStageVertex ? kShaderVertex : kShaderFragment; }

// Writes a value of a constant into the stage's block, when it lies within the stage's buffer.
void WriteConstant(ConstantBufferRing& ring, int slot, int32_t bufferSize, const GpuProgramParameters::ValueParameter& constant, const float* values,
                   bool matrix, bool fromProperties)
{
    const int count = matrix ? 16 : constant.columnCount;
    int dataType = constant.dataType;
    if (fromProperties && matrix && dataType != kConstantFloat)
        dataType = kConstantHalf;
    if (fromProperties && !matrix && dataType == kConstantBool)
        dataType = kConstantInt;
    // The type has to be settled before this, as it decides the size: 16 halves take 32 bytes, 16
    // floats 64. In a 64-byte buffer a float vector at 48 ends at 64 and is written, while one at
    // 52 would end at 68 and is dropped whole. The 64-bit sum cannot overflow.
    const int64_t bytes = int64_t(count) * ConstantComponentBytes(dataType);
    if (constant.gpuIndex < 0 || constant.gpuIndex + bytes > bufferSize)
        return;
    WriteConverted(ring.GetStageData(slot) + constant.gpuIndex, values, count, dataType, matrix && !fromProperties);
}
}

GpuProgramMetal* GpuProgramMetal::Create(const std::string& source)
{
    auto* program = new GpuProgramMetal();
    program->m_DeviceValue = 2;
    // Text with any other beginning, including text shorter than eight characters, makes a
    // fragment program.
    program->m_Stage = source.compare(0, 8, "metal_vs") == 0 ? kStageVertex : kStageFragment;
    program->m_ProgramType = program->m_Stage;
    // Skips the eight-character prefix and the one character after it. The size test matters
    // because substr throws when the start lies beyond the end.
    const std::string text = source.size() > 9 ? source.substr(9) : std::string();
    const mtl::LibraryRef library = NewMetalLibraryFromSource(text);
    if (library == nullptr || !GetMetalFunction(*program, library, "xlatMtlMain"))
        program->m_Failed = true;
    return program;
}

mtl::LibraryRef NewMetalLibraryFromSource(const std::string& source)
{
    const mtl::DeviceRef& device = GetMetalContext().device;
    // The null result travels back to Create, which marks the program failed instead of stopping.
    if (device == nullptr)
        return nullptr;
    mtl::ErrorRef error;
    mtl::LibraryRef library = device->NewLibraryWithSource(source, &error);
    if (error != nullptr)
    {
        PrintfConsole("%s\n%s\n\n", error->localizedDescription.empty() ? "<unknown>" : error->localizedDescription.c_str(),
                      error->localizedFailureReason.c_str());
        PrintLongText(source.c_str(), 1023);
    }
    return library;
}

bool GetMetalFunction(GpuProgramMetal& program, const mtl::LibraryRef& library, const char* entryName)
{
    // The result is stored even when null, so a failed lookup also clears a function the program
    // held before.
    program.SetFunction(library != nullptr ? library->NewFunctionWithName(entryName) : nullptr);
    if (program.GetFunction() == nullptr)
        PrintfConsole("Metal: Failed to get shader entry point '%s'\n", entryName);
    return program.GetFunction() != nullptr;
}

// Walks one packed stream in a fixed order: loose value parameters, then the values of each
// constant buffer, then the texture bindings. Nothing in the stream marks where a part starts, so
// the parameter lists must be the ones it was packed with. A null stream leaves both constants and
// textures untouched.
void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParameters& parameters, const uint8_t* values)
{
    GfxDeviceMetal* device = GetGfxDeviceMetal();
    if (device == nullptr || values == nullptr)
        return;
    ConstantBufferRing& ring = device->GetConstantBuffers();
    const int slot = StageSlot(*this);
    const uint8_t* cursor = values;
    // Copies one record out and moves the cursor past it. A matrix record is a 4-byte count
    // followed by 64 bytes of floats, a vector record starts with its 16 bytes. memcpy is used
    // because the cursor need not be aligned for floats.
    auto readValue = [&cursor](const GpuProgramParameters::ValueParameter& parameter, float* out) {
        const bool matrix = parameter.isMatrix != 0 || parameter.arraySize > 1;
        if (matrix)
        {
            int32_t count = 0;
            std::memcpy(&count, cursor, 4);
            std::memcpy(out, cursor + 4, 64);
            cursor += GpuProgramParameters::kMatrixBytes;
        }
        else
        {
            std::memcpy(out, cursor, 16);
            cursor += GpuProgramParameters::kVectorBytes;
        }
        return matrix;
    };
    float value[16];
    // These values are not written anywhere; reading them brings the cursor to the first constant
    // buffer.
    for (const GpuProgramParameters::ValueParameter& parameter : parameters.GetValueParams())
        readValue(parameter, value);
    const auto& buffers = parameters.GetConstantBuffers();
    for (size_t b = 0; b < buffers.size(); ++b)
    {
        for (const GpuProgramParameters::ValueParameter& constant : buffers[b].values)
        {
            const bool matrix = readValue(constant, value);
            // The ring reserves room for buffer 0 alone, so values of later buffers are read just
            // to keep the cursor in step.
            if (b == 0)
                WriteConstant(ring, slot, buffers[0].size, constant, value, matrix, false);
        }
    }
    const int textureCount = int(parameters.GetTextureParams().size());
    if (textureCount > 0)
    {
        std::vector<GfxTextureBinding> bindings(static_cast<size_t>(textureCount));
        std::memcpy(bindings.data(), cursor, sizeof(GfxTextureBinding) * size_t(textureCount));
        device->SetTextures(slot, textureCount, bindings.data());
    }
}

// Moves to the next slot and stamps it with the current frame. The block size and stage offsets
// stay as they are, so a block being laid out can continue at offset 0 of the new buffer.
void ConstantBufferRing::NextBuffer()
{
    const MetalContext& context = GetMetalContext();
    const uint32_t frame = context.frameCounter.load(std::memory_order_acquire);
    m_CurrentIndex = (m_CurrentIndex + 1) % kBufferCount;
    const int32_t completed = context.completedFrame.load(std::memory_order_acquire);
    mtl::BufferRef& buffer = m_Buffers[m_CurrentIndex];
    // The signed difference still works when the frame counter wraps. A slot stamped 7 while frame
    // 5 is the last completed gives 2, so the GPU may still read it and a new buffer takes its
    // place; stamped 5 it gives 0 and is reused.
    if (buffer == nullptr || int32_t(m_BufferFrames[m_CurrentIndex] - uint32_t(completed)) > 0)
    {
        buffer = MetalNewBuffer(nullptr, kBufferSize);
        if (buffer != nullptr)
        {
            char label[32];
            std::snprintf(label, sizeof(label), "ConstBuffer_%i", int(frame));
            buffer->SetLabel(label);
        }
    }
    m_BufferFrames[m_CurrentIndex] = frame;
    m_Contents = buffer != nullptr ? static_cast<uint8_t*>(buffer->GetContents()) : nullptr;
    m_Offset = 0;
}

void ConstantBufferRing::NewFrame()
{
    // Drops the old block, so CommitBlock does nothing until shaders are set again and a new block
    // is laid out.
    NextBuffer();
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
    m_BlockSize = 0;
}

void ConstantBufferRing::BeginBlocks()
{
    m_Offset += m_BlockSize;
    m_BlockSize = 0;
    std::memset(m_StageOffsets, 0, sizeof(m_StageOffsets));
}

void ConstantBufferRing::SetBlockSize(int stage, int32_t size)
{
    // Offsets count from the block's start: stages of 96 and 64 bytes start at 0 and 96 and make a
    // block of 160.
    m_StageOffsets[stage] = m_BlockSize;
    m_BlockSize += size;
}

void ConstantBufferRing::AlignBlocks()
{
    // Rounds up to a multiple of 64, so 160 becomes 192 and following blocks keep starting on such
    // multiples.
    m_BlockSize = (m_BlockSize + 63) & ~63;
    // Nothing has been written to the block yet, so changing buffers here needs no copy.
    if (m_Offset + m_BlockSize > kBufferSize)
        NextBuffer();
}

void ConstantBufferRing::Bind(int stage, mtl::RenderCommandEncoder& encoder) const
{
    const mtl::BufferRef& buffer = m_Buffers[m_CurrentIndex];
    if (stage == kShaderVertex)
        encoder.SetVertexBuffer(buffer, uint64_t(m_Offset + m_StageOffsets[kShaderVertex]), 0);
    else
        encoder.SetFragmentBuffer(buffer, uint64_t(m_Offset + m_StageOffsets[kShaderFragment]), 0);
}

// Leaves the drawn bytes alone, as the GPU may read them later, and makes the next block a full
// copy, so that a later change of one constant keeps all the others.
void ConstantBufferRing::CommitBlock()
{
    if (m_BlockSize <= 0 || m_Contents == nullptr)
        return;
    const int32_t drawn = m_Offset;
    m_Offset += m_BlockSize;
    // With 128-byte blocks, a block at 524032 is copied to 524160 and ends exactly at the buffer's
    // end. The block at 524160 has no room behind it and continues in the next buffer.
    if (m_Offset + m_BlockSize <= kBufferSize)
    {
        std::memcpy(m_Contents + m_Offset, m_Contents + drawn, size_t(m_BlockSize));
        return;
    }
    const mtl::BufferRef previous = m_Buffers[m_CurrentIndex];
    NextBuffer();
    if (m_Contents != nullptr && previous != nullptr)
        std::memcpy(m_Contents, static_cast<uint8_t*>(previous->GetContents()) + drawn, size_t(m_BlockSize));
}

void ConstantBufferRing::Release()
{
    for (mtl::BufferRef& buffer : m_Buffers)
        buffer = nullptr;
    m_Contents = nullptr;
}

// Stages without a program or a constant buffer reserve nothing and keep offset 0.
void GfxDeviceMetal::SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const* values)
{
    MetalEnsureRenderPass();
    m_ConstantBuffers.BeginBlocks();
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        m_Programs[stage] = static_cast<GpuProgramMetal*>(programs.programs[stage]);
        m_Parameters[stage] = programs.parameters[stage];
        if (m_Programs[stage] != nullptr && m_Parameters[stage] != nullptr && !m_Parameters[stage]->GetConstantBuffers().empty())
            m_ConstantBuffers.SetBlockSize(stage, m_Parameters[stage]->GetConstantBuffers()[0].size);
    }
    // Must come before the programs write, because it may switch buffers and values written
    // earlier would stay behind in the old one.
    m_ConstantBuffers.AlignBlocks();
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        if (m_Programs[stage] != nullptr && m_Parameters[stage] != nullptr)
            m_Programs[stage]->ApplyGpuProgram(*m_Parameters[stage], values != nullptr ? values[stage] : nullptr);
}

// Overwrites constants of the current block in place, so it has to follow SetShadersThreadable. A
// property the sheet lacks leaves the value or texture already set.
void GfxDeviceMetal::SetShaderProperties(const ShaderPropertySheet& properties)
{
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (m_Programs[stage] == nullptr || m_Parameters[stage] == nullptr)
            continue;
        const GpuProgramParameters& parameters = *m_Parameters[stage];
        for (const GpuProgramParameters::TextureParameter& texture : parameters.GetTextureParams())
        {
            GfxTextureBinding binding;
            if (properties.FindTexture(texture.nameID, binding.texture) < 0)
                continue;
            binding.textureUnit = texture.textureUnit;
            binding.samplerIndex = texture.samplerIndex;
            SetTextures(stage, 1, &binding);
        }
        if (parameters.GetConstantBuffers().empty())
            continue;
        const GpuProgramParameters::ConstantBuffer& buffer = parameters.GetConstantBuffers()[0];
        for (const GpuProgramParameters::ValueParameter& constant : buffer.values)
        {
            // The same test as in ApplyGpuProgram; if the two differed, a constant would be
            // written with another component count here than there.
            const bool matrix = constant.isMatrix != 0 || constant.arraySize > 1;
            if (matrix)
            {
                Matrix4x4f value;
                if (properties.FindMatrix(constant.nameID, value) >= 0)
                    WriteConstant(m_ConstantBuffers, stage, buffer.size, constant, &value[0], true, true);
                continue;
            }
            Vector4f value;
            if (properties.FindVector(constant.nameID, value) >= 0)
            {
                const float components[4] = {value.x, value.y, value.z, value.w};
                WriteConstant(m_ConstantBuffers, stage, buffer.size, constant, components, false, true);
            }
        }
    }
}

// The range is tested first, so an out-of-range stage answers false without reading the array.
bool GfxDeviceMetal::IsShaderActive(int stage) { return stage >= 0 && stage < kShaderStageCount && m_Programs[stage] != nullptr; }

void GfxDeviceMetal::DestroySubProgram(SubProgram* subProgram) { DestroySubProgramOnDevice(*this, subProgram); }

void GfxDeviceMetal::DestroyGpuProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        // The slot and its parameters are cleared before the delete, otherwise SetShaderProperties
        // would go on using a freed program.
        if (m_Programs[stage] == program)
        {
            m_Programs[stage] = nullptr;
            m_Parameters[stage] = nullptr;
        }
    }
    delete program;
}
