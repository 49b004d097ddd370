/*
 * Writes draw, target, blit, clear, texture and global property commands into one growing byte
 * array that the command buffer playback reads. Each command method starts with Begin, which pads
 * and writes the command number, then appends its fields in the fixed order that playback expects.
 * Nothing is checked or resolved while recording: objects go in as instance IDs, and wrong values
 * show up only on playback. The bytes reach a command buffer when they are applied to it.
 */
#include "Runtime/Camera/RenderLoops/RenderingCommandBufferRecorder.h"
#include <cstring>
#include "Runtime/Camera/Core/RenderingCommandBuffer.h"
#include "Runtime/Shaders/Core/Pipeform/ShaderPropertyBlock.h"

// Padding is counted from the start of the array, as the reader also counts it; 5 bytes aligned to
// 4 get 3 zeros.
void RenderingCommandBufferRecorder::AlignTo(size_t alignment)
{
    while (m_Bytes.size() % alignment != 0)
        m_Bytes.push_back(0);
}

void RenderingCommandBufferRecorder::Begin(uint32_t command)
{
    AlignTo(4);
    U32(command);
}

// Copies the value in the machine's own byte order, which is how playback reads it back. The array
// grows first, as memcpy does not extend it.
void RenderingCommandBufferRecorder::U32(uint32_t value)
{
    const size_t at = m_Bytes.size();
    m_Bytes.resize(at + 4);
    std::memcpy(m_Bytes.data() + at, &value, 4);
}

void RenderingCommandBufferRecorder::F32(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    U32(bits);
}

// Packs two 16-bit numbers into one 4-byte word, so the fields after it stay on multiples of 4.
void RenderingCommandBufferRecorder::I16Pair(int16_t a, int16_t b)
{
    const size_t at = m_Bytes.size();
    m_Bytes.resize(at + 4);
    std::memcpy(m_Bytes.data() + at, &a, 2);
    std::memcpy(m_Bytes.data() + at + 2, &b, 2);
}

void RenderingCommandBufferRecorder::Matrix(const Matrix4x4f& matrix)
{
    for (int i = 0; i < 16; ++i)
        F32(matrix[i]);
}

void RenderingCommandBufferRecorder::Target(const CommandBufferRenderTarget& target)
{
    I32(target.textureInstanceID);
    I32(target.builtinType);
    I32(target.temporaryName);
}

// Writes both counts, then the entries, then the value words. The counts must stay the last fixed
// fields of a command, since playback goes straight from them to this data. Without a block two
// zeros are written and nothing follows.
void RenderingCommandBufferRecorder::Properties(const ShaderPropertyBlock* properties)
{
    const int entries = properties != nullptr ? properties->GetPropertyCount() : 0;
    const int values = properties != nullptr ? properties->GetValueCount() : 0;
    I32(entries);
    I32(values);
    AlignTo(4);
    for (int i = 0; i < entries; ++i)
    {
        const ShaderPropertyBlock::Property& property = properties->GetProperty(i);
        // Ties the 16 bytes copied below to the real entry size, which playback takes with sizeof.
        static_assert(sizeof(property) == 16, "16-byte property entries");
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + 16);
        std::memcpy(m_Bytes.data() + at, &property, 16);
    }
    for (int i = 0; i < values; ++i)
        U32(properties->GetValues()[i]);
}

void RenderingCommandBufferRecorder::DrawRenderer(int32_t renderer, int32_t material, int16_t submesh, int16_t pass)
{
    Begin(kRenderingCommandDrawRenderer);
    I32(renderer);
    I32(material);
    I16Pair(submesh, pass);
}

void RenderingCommandBufferRecorder::DrawMesh(const Matrix4x4f& matrix, int32_t mesh, int32_t material, int16_t submesh, int16_t pass,
                                              const ShaderPropertyBlock* properties)
{
    Begin(kRenderingCommandDrawMesh);
    Matrix(matrix);
    I32(mesh);
    I32(material);
    I16Pair(submesh, pass);
    Properties(properties);
}

void RenderingCommandBufferRecorder::DrawProcedural(const Matrix4x4f& matrix, int32_t material, int32_t pass, int32_t topology, int32_t vertexCount,
                                                    int32_t instanceCount, const ShaderPropertyBlock* properties)
{
    Begin(kRenderingCommandDrawProcedural);
    Matrix(matrix);
    I32(material);
    I32(pass);
    I32(topology);
    I32(vertexCount);
    I32(instanceCount);
    Properties(properties);
}

void RenderingCommandBufferRecorder::DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t material, int32_t pass, int32_t topology,
                                                            ComputeBufferID arguments, uint32_t argumentsOffset, const ShaderPropertyBlock* properties)
{
    Begin(kRenderingCommandDrawProceduralIndirect);
    Matrix(matrix);
    I32(material);
    I32(pass);
    I32(topology);
    // Buffer ID and offset take the places of the vertex and instance counts in DrawProcedural, so
    // one reading case serves both commands.
    U32(static_cast<uint32_t>(arguments));
    U32(argumentsOffset);
    Properties(properties);
}

void RenderingCommandBufferRecorder::SetRenderTarget(const CommandBufferRenderTarget& target, int32_t mipLevel, int32_t cubeFace)
{
    Begin(kRenderingCommandSetRenderTarget);
    Target(target);
    I32(mipLevel);
    I32(cubeFace);
}

void RenderingCommandBufferRecorder::SetRenderTargets(int32_t colorCount, const CommandBufferRenderTarget* colors, const CommandBufferRenderTarget& depth,
                                                      int32_t mipLevel, int32_t cubeFace)
{
    Begin(kRenderingCommandSetRenderTargets);
    // The count is written as given, while at most 8 colours are copied; playback stops on a count
    // below 1 or above 8.
    I32(colorCount);
    // Slots past the count are written with their default values, which keeps the command at one
    // fixed size.
    CommandBufferRenderTarget slots[8];
    for (int32_t i = 0; i < colorCount && i < 8; ++i)
        slots[i] = colors[i];
    for (const CommandBufferRenderTarget& slot : slots)
        I32(slot.textureInstanceID);
    for (const CommandBufferRenderTarget& slot : slots)
        I32(slot.builtinType);
    for (const CommandBufferRenderTarget& slot : slots)
        I32(slot.temporaryName);
    Target(depth);
    I32(mipLevel);
    I32(cubeFace);
}

void RenderingCommandBufferRecorder::Blit(const CommandBufferRenderTarget& source, const CommandBufferRenderTarget& destination, int32_t material,
                                          int16_t pass)
{
    Begin(kRenderingCommandBlit);
    Target(source);
    Target(destination);
    I32(material);
    I16Pair(pass, 0);
}

void RenderingCommandBufferRecorder::Clear(const ColorRGBAf& color, uint32_t clearFlags, float depth, int32_t stencil)
{
    Begin(kRenderingCommandClear);
    F32(color.r);
    F32(color.g);
    F32(color.b);
    F32(color.a);
    U32(clearFlags);
    F32(depth);
    I32(stencil);
}

void RenderingCommandBufferRecorder::GetTemporaryTexture(int32_t name, int32_t width, int32_t height, int32_t format, int32_t depth, int32_t filterMode,
                                                         int32_t readWrite, int32_t antiAliasing)
{
    Begin(kRenderingCommandGetTemporaryTexture);
    // The order in this list is the stream's order, so moving a name here means moving the
    // matching read in playback.
    for (int32_t value : {name, width, height, format, depth, filterMode, readWrite, antiAliasing})
        I32(value);
}

void RenderingCommandBufferRecorder::ReleaseTemporaryTexture(int32_t name)
{
    Begin(kRenderingCommandReleaseTemporaryTexture);
    I32(name);
}

void RenderingCommandBufferRecorder::SetGlobalFloat(int32_t name, float value)
{
    Begin(kRenderingCommandSetGlobalFloat);
    I32(name);
    F32(value);
}

void RenderingCommandBufferRecorder::SetGlobalVector(int32_t name, const float value[4])
{
    Begin(kRenderingCommandSetGlobalVector);
    I32(name);
    for (int i = 0; i < 4; ++i)
        F32(value[i]);
}

void RenderingCommandBufferRecorder::SetGlobalMatrix(int32_t name, const Matrix4x4f& value)
{
    Begin(kRenderingCommandSetGlobalMatrix);
    I32(name);
    Matrix(value);
}

void RenderingCommandBufferRecorder::SetGlobalTexture(int32_t name, const CommandBufferRenderTarget& target)
{
    Begin(kRenderingCommandSetGlobalTexture);
    I32(name);
    Target(target);
}

void RenderingCommandBufferRecorder::IssuePluginEvent(GfxPluginEventCallback callback, int32_t eventID)
{
    Begin(kRenderingCommandIssuePluginEvent);
    // Puts the 8-byte pointer on a multiple of 8; the playback loop makes the same move before
    // reading it.
    AlignTo(8);
    uint64_t pointer = reinterpret_cast<uint64_t>(callback);
    const size_t at = m_Bytes.size();
    m_Bytes.resize(at + 8);
    std::memcpy(m_Bytes.data() + at, &pointer, 8);
    I32(eventID);
    // Pointer and event ID take 12 bytes, so this adds 4. Playback counts 16 for them, and without
    // the padding the command would be too short at the end of a stream.
    AlignTo(8);
}

void RenderingCommandBufferRecorder::Word(uint32_t value) { U32(value); }

// The array is neither cleared nor moved, so a recorder can go on recording and be applied again.
void RenderingCommandBufferRecorder::ApplyTo(RenderingCommandBuffer& buffer) const { buffer.SetCommands(m_Bytes.data(), m_Bytes.size()); }
