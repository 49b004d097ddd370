/*
 * Turns buffer, program and draw requests into OpenGL ES calls made through an API layer object.
 * Setting shaders binds the program, then walks one byte stream of values, textures and storage
 * buffer IDs. A draw points the vertex attributes at its streams, then lets BeforeDrawCall flush
 * the framebuffer, send the matrices whose dirty bits are raised and bind constant buffers, and
 * only then issues its ranges. The dirty bits in the device state tie this together: 1 for world,
 * 2 for view and 4 for projection. The current program and its parameters are either both set or
 * both null.
 */
#include <algorithm>
#include <cstring>
#include <type_traits>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/Core/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/Core/SubProgram.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"

namespace
{
// Primitives a range draws, as the draw statistics count them (quads as two triangles).
int CountDrawnPrimitivesGLES(int count, int topology)
{
    // Integer division drops an unfinished primitive: 10 quad vertices give 10 / 4 * 2 = 4
    // triangles, not 5. Strips need the clamp, since a triangle strip of 1 vertex would otherwise
    // count as -1.
    switch (topology)
    {
        case kPrimitiveTriangles: return count / 3;
        case kPrimitiveTriangleStrip: return std::max(count - 2, 0);
        case kPrimitiveQuads: return count / 4 * 2;
        case kPrimitiveLines: return count / 2;
        case kPrimitiveLineStrip: return std::max(count - 1, 0);
        case kPrimitivePoints: return count;
        default: return 0;
    }
}

// The GL attribute location of a vertex input (-1 for input 3, which no attribute name binds).
int GetAttributeLocationOfInput(int input, bool& normalized)
{
    // Inputs 1 and 12 upwards are flagged as normalized. Input 3 has no location, so 4 to 11 move
    // down by one to 3 to 10, and 12 upwards start again at 0: input 13 lands on location 1, the
    // same as input 1.
    normalized = input == 1 || input >= 12;
    if (input <= 2)
        return input;
    if (input == 3)
        return -1;
    if (input <= 11)
        return input - 1;
    return input - 12;
}

// Yields 0 both for a null buffer and for one that has no data buffer, so callers test one value.
// The cast is unchecked: the buffer must be of the GLES class, as CreateIndexBuffer and
// CreateVertexBuffer make it.
template<class Buffer>
GLuint GetDrawBufferName(Buffer* buffer)
{
    if (buffer == nullptr)
        return 0;
    const DataBufferGLES* data = static_cast<DrawBufferGLES<std::remove_cv_t<std::remove_pointer_t<decltype(buffer)>>>*>(buffer)->GetDataBuffer();
    return data != nullptr ? data->GetName() : 0;
}
}

// Rebinds only when the API layer reports another program, but raises all three matrix bits either
// way, so the next draw sends its matrices to this program. Without a device state it falls back
// to the current API layer and has no bits to raise.
void BindProgramGLES(GLuint program, bool hasTessellation, int patchVertexCount)
{
    DeviceStateGLES* state = GetDeviceStateGLES();
    ApiLayerGLES* api = state != nullptr ? state->api : GetCurrentApiLayerGLES();
    if (api == nullptr)
        return;
    if (api->GetBoundProgram() != program)
        api->BindProgram(program, hasTessellation);
    if (hasTessellation)
        api->SetPatchVertices(patchVertexCount);
    if (state != nullptr)
        state->dirty |= 1 | 2 | 4;
}

// The buffer is linked to the device here and must go back through DeleteIndexBuffer, which
// unlinks it and frees it under the same memory label.
IndexBuffer* GfxDeviceGLES::CreateIndexBuffer()
{
    IndexBufferGLES* buffer = ORLEN_NEW(IndexBufferGLES, kMemGfxDevice)();
    LinkIndexBuffer(buffer);
    return buffer;
}

VertexBuffer* GfxDeviceGLES::CreateVertexBuffer()
{
    VertexBufferGLES* buffer = ORLEN_NEW(VertexBufferGLES, kMemGfxDevice)();
    LinkVertexBuffer(buffer);
    return buffer;
}

void GfxDeviceGLES::UpdateIndexBuffer(IndexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t)
{
    if (buffer != nullptr)
        static_cast<IndexBufferGLES*>(buffer)->Update(usage, updateMode, size, data);
}

void GfxDeviceGLES::UpdateVertexBuffer(VertexBuffer* buffer, uint32_t usage, uint32_t updateMode, size_t size, const void* data, uint32_t)
{
    if (buffer != nullptr)
        static_cast<VertexBufferGLES*>(buffer)->Update(usage, updateMode, size, data);
}

void* GfxDeviceGLES::BeginIndexBufferWrite(IndexBuffer* buffer, size_t offset, size_t size)
{
    return buffer != nullptr ? static_cast<IndexBufferGLES*>(buffer)->BeginWrite(offset, size) : nullptr;
}

void GfxDeviceGLES::EndIndexBufferWrite(IndexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<IndexBufferGLES*>(buffer)->EndWrite(bytesWritten);
}

void* GfxDeviceGLES::BeginVertexBufferWrite(VertexBuffer* buffer, size_t offset, size_t size)
{
    return buffer != nullptr ? static_cast<VertexBufferGLES*>(buffer)->BeginWrite(offset, size) : nullptr;
}

void GfxDeviceGLES::EndVertexBufferWrite(VertexBuffer* buffer, size_t bytesWritten)
{
    if (buffer != nullptr)
        static_cast<VertexBufferGLES*>(buffer)->EndWrite(bytesWritten);
}

void GfxDeviceGLES::DeleteIndexBuffer(IndexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkIndexBuffer(buffer);
    ORLEN_DELETE(static_cast<IndexBufferGLES*>(buffer), kMemGfxDevice);
}

void GfxDeviceGLES::DeleteVertexBuffer(VertexBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnlinkVertexBuffer(buffer);
    ORLEN_DELETE(static_cast<VertexBufferGLES*>(buffer), kMemGfxDevice);
}

// The label goes to the GL object, so a buffer that has no GL name yet gets none, and the text is
// not kept here for later. The -1 sits where glObjectLabel takes a length; a negative length there
// means a null-terminated string.
void GfxDeviceGLES::SetIndexBufferName(IndexBuffer* buffer, const char* name)
{
    const GLuint glName = GetDrawBufferName(buffer);
    if (glName != 0 && name != nullptr)
        m_Api.ObjectLabel(0, glName, -1, name);
}

void GfxDeviceGLES::SetVertexBufferName(VertexBuffer* buffer, const char* name)
{
    const GLuint glName = GetDrawBufferName(buffer);
    if (glName != 0 && name != nullptr)
        m_Api.ObjectLabel(0, glName, -1, name);
}

void GfxDeviceGLES::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (program == nullptr || program->GetProgramType() != 6 || name == nullptr)
        return;
    const GLuint glName = static_cast<GlslGpuProgramGLES*>(program)->GetGLProgram();
    if (glName != 0 && glName != kGLESNoObject)
        m_Api.ObjectLabel(2, glName, -1, name);
}

VertexDeclaration* GfxDeviceGLES::GetVertexDeclaration(const ChannelInfo* channels)
{
    if (channels == nullptr)
        return nullptr;
    VertexChannelLayout layout;
    std::memcpy(layout.channels, channels, sizeof(layout.channels));
    return m_VertexDeclarations.GetVertexDeclaration(layout);
}

void GfxDeviceGLES::RegisterConstantBuffer(int nameID, int size) { m_State.constantBuffers.AddBuffer(m_Api, nameID, size); }

// Records the program of each stage, but takes the one in the fragment slot, with its parameters
// and value stream, as the program to run. In GL one linked program object can hold several
// stages, so one bind serves them all.
void GfxDeviceGLES::SetShadersThreadable(const ShaderStagePrograms& programs, const uint8_t* const* values)
{
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        m_BoundPrograms[stage] = programs.programs[stage];
    GpuProgram* program = programs.programs[kShaderFragment];
    if (program == nullptr || program->GetProgramType() != 6 || programs.parameters[kShaderFragment] == nullptr)
    {
        m_CurrentProgram = nullptr;
        m_CurrentParameters = nullptr;
        return;
    }
    m_CurrentProgram = static_cast<GlslGpuProgramGLES*>(program);
    m_CurrentParameters = programs.parameters[kShaderFragment];
    ApplyGlslProgram(*m_CurrentProgram, *m_CurrentParameters, values != nullptr ? values[kShaderFragment] : nullptr);
}

// The stream carries no offsets: each step ends where the next begins, in the order values,
// textures, buffer IDs, so it must have been written for exactly these parameters. The program is
// bound first because plain uniforms go to the bound program.
void GfxDeviceGLES::ApplyGlslProgram(GlslGpuProgramGLES& program, const GpuProgramParameters& parameters, const uint8_t* stream)
{
    if (program.GetGLProgram() == 0 || program.GetGLProgram() == kGLESNoObject)
        return;
    BindProgramGLES(program.GetGLProgram(), program.HasTessellation(), program.GetPatchVertexCount());
    stream = UploadValueParameters(m_Api, program.GetUniformCache(), parameters, m_BuiltinParams, stream);
    if (stream == nullptr)
        return;
    stream = reinterpret_cast<const uint8_t*>(SetProgramTextures(reinterpret_cast<const GfxTextureBinding*>(stream), *this, kShaderFragment, parameters));
    // Then one compute-buffer ID per storage block the program declares.
    for (const GpuProgramParameters::BufferParameter& parameter : parameters.GetBufferParams())
    {
        ComputeBufferID buffer = 0;
        // memcpy reads the ID at any alignment. The stream moves on before the test below, so a
        // block that is skipped, for an ID of 0 or a nameID of -1, does not shift the IDs after
        // it.
        std::memcpy(&buffer, stream, sizeof(buffer));
        stream += sizeof(buffer);
        if (buffer != 0 && parameter.nameID != -1)
            BindStorageBuffer(buffer, parameter.bindingIndex, {parameter.deviceValueA, parameter.deviceValueB}, false, true, true);
    }
}

bool GfxDeviceGLES::IsShaderActive(int stage)
{
    return m_CurrentProgram != nullptr && stage >= 0 && stage < kShaderStageCount && m_CurrentProgram->HasStage(stage + 1);
}

void GfxDeviceGLES::DestroySubProgram(SubProgram* subProgram) { DestroySubProgramOnDevice(*this, subProgram); }

// Clears the current program and the matching stage slots before the delete, so a later draw or
// SetShaderProperties call cannot follow a freed pointer through them. The loop does not stop at
// the first match, as one program may sit in several slots.
void GfxDeviceGLES::DestroyGpuProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    if (program == m_CurrentProgram)
    {
        m_CurrentProgram = nullptr;
        m_CurrentParameters = nullptr;
    }
    for (const GpuProgram*& bound : m_BoundPrograms)
        if (bound == program)
            bound = nullptr;
    delete program;
}

void GfxDeviceGLES::SetShaderProperties(const ShaderPropertySheet& properties)
{
    if (m_CurrentProgram == nullptr || m_CurrentParameters == nullptr)
        return;
    for (const GpuProgramParameters::TextureParameter& parameter : m_CurrentParameters->GetTextureParams())
    {
        TextureID texture = 0;
        if (properties.FindTexture(parameter.nameID, texture) < 0)
            continue;
        GfxTextureBinding binding;
        binding.textureUnit = parameter.textureUnit;
        binding.samplerIndex = parameter.samplerIndex;
        binding.texture = texture;
        SetTextures(kShaderFragment, 1, &binding);
    }
    for (const GpuProgramParameters::ValueParameter& parameter : m_CurrentParameters->GetValueParams())
    {
        if (parameter.isMatrix != 0)
        {
            Matrix4x4f matrix;
            if (parameter.rowCount == 4 && parameter.columnCount == 4 && properties.FindMatrix(parameter.nameID, matrix) >= 0)
                SetUniformMatrix4(m_Api, parameter.gpuIndex, &matrix[0]);
            continue;
        }
        Vector4f value;
        if (parameter.columnCount >= 1 && properties.FindVector(parameter.nameID, value) >= 0)
            SetUniformCached(m_Api, m_CurrentProgram->GetUniformCache(), parameter.dataType != 0, parameter.gpuIndex, &value.x, parameter.columnCount);
    }
}

void GfxDeviceGLES::BeforeDrawCall()
{
    GetFramebuffer().Flush();
    // The bits are copied because the world and view bits are cleared below, before the sends that
    // still test them. They are cleared even when no program is current; binding one later raises
    // them again in BindProgramGLES.
    uint32_t dirty = m_State.dirty;
    const bool worldOrView = (dirty & 3) != 0;
    if (worldOrView)
    {
        GetWorldViewMatrix();
        m_State.dirty &= ~3u;
    }
    if (m_CurrentParameters != nullptr && dirty != 0)
    {
        // Matrices the program does not read are neither computed nor sent.
        auto uses = [&](int id) { return m_CurrentParameters->GetBuiltinPerDrawMatrix(id).IsUsed(); };
        auto send = [&](int id, const Matrix4x4f& matrix) {
            const BuiltinMatrixParamIndex& entry = m_CurrentParameters->GetBuiltinPerDrawMatrix(id);
            if (!entry.IsUsed())
                return;
            // A key of 0 means a plain uniform. Otherwise the key packs two values: 0x00400005
            // gives 5 from the low half and 64 from the high half. The cast to unsigned keeps a
            // key with its top bit set from turning negative in the shift.
            if (entry.constantBufferKey == 0)
            {
                SetUniformMatrix4(m_Api, entry.gpuIndex, matrix.m_Data);
                return;
            }
            const int buffer = m_State.constantBuffers.FindBuffer(entry.constantBufferKey & 0xFFFF, -1, static_cast<int>(uint32_t(entry.constantBufferKey) >> 16));
            if (buffer >= 0)
                m_State.constantBuffers.SetData(buffer, entry.gpuIndex, matrix.m_Data, 64);
        };
        // The product depends on world, view and projection, so any raised bit is enough to send
        // it. The matrices in the next block do not involve the projection and wait for bit 1 or
        // 2.
        if (uses(kShaderMatMVP))
            send(kShaderMatMVP, m_State.projection * m_State.worldView);
        if (worldOrView)
        {
            send(kShaderMatMV, m_State.worldView);
            if (uses(kShaderMatTransMV))
            {
                Matrix4x4f transposed = m_State.worldView;
                transposed.Transpose();
                send(kShaderMatTransMV, transposed);
            }
            if (uses(kShaderMatInvTransMV))
            {
                Matrix4x4f inverseTransposed;
                InvertMatrix4x4Full(m_State.worldView, inverseTransposed);
                inverseTransposed.Transpose();
                send(kShaderMatInvTransMV, inverseTransposed);
            }
        }
        // The view bit alone does not matter here. SetViewMatrix raises bit 1 too, since it resets
        // the world matrix.
        if ((dirty & 1) != 0)
        {
            send(kShaderMatObject2World, m_State.world);
            if (uses(kShaderMatWorld2Object))
            {
                Matrix4x4f inverse;
                InvertMatrix4x4Full(m_State.world, inverse);
                send(kShaderMatWorld2Object, inverse);
            }
        }
    }
    // Must follow the sends, which may have written matrices into these buffers.
    m_State.constantBuffers.UploadAndBind(m_Api);
    if (gGraphicsCaps.hasComputeShaders)
    {
        if (m_State.highestRandomWriteSlot >= 0)
            BindRandomWriteTargets();
        IssuePendingBarriers();
    }
}

// Resolves each shader input in three steps: input to channel, channel to stream, stream to GL
// buffer. An input that fails a step is left unset. The result is false only when a warning was
// printed, not when an input was merely skipped.
bool GfxDeviceGLES::SetupVertexAttributes(const ChannelBindingMap& channels, const VertexChannelLayout& layout, const VertexStreamSource* streams,
                                          int firstVertex, int streamCount, bool useDefaultStreams, int vertexCount)
{
    const int maxAttributes = gGraphicsCaps.gl.maxVertexAttribs;
    uint32_t setLocations = 0;
    bool clean = true;
    const uint32_t mask = channels.GetInputMask();
    for (int input = 0; input < ChannelBindingMap::kMaxInputs && (mask >> input) != 0; ++input)
    {
        if ((mask & (1u << input)) == 0)
            continue;
        const uint8_t channel = channels.GetChannel(input);
        if (channel >= kShaderChannelCount)
            continue;
        const ChannelInfo& info = layout.channels[channel];
        // A stream index equal to streamCount names the default stream. With 2 streams, 0 and 1
        // come from the caller, 2 is the default one and 3 is skipped.
        if (info.dimension == 0 || info.stream > streamCount || (info.stream == streamCount && !useDefaultStreams))
            continue;
        VertexStreamSource source;
        if (info.stream == streamCount)
            source = GetDefaultVertexStream(channel == kShaderChannelNormal || channel == kShaderChannelTangent ? 1 : 0, vertexCount);
        else
            source = streams[info.stream];
        const GLuint buffer = GetDrawBufferName(source.buffer);
        if (buffer == 0)
            continue;
        bool normalized = false;
        const int location = GetAttributeLocationOfInput(input, normalized);
        if (location < 0)
        {
            PrintfConsole("Warning: unspecified texcoord bound\n");
            clean = false;
            continue;
        }
        // Colours count as four components whatever dimension the channel states. For the kind,
        // 32-bit unsigned integers win over the normalized flag, so such data gets kind 2 even on
        // input 1.
        const int components = info.format == kChannelFormatColor ? 4 : info.dimension;
        const int kind = info.format == kChannelFormatUInt32 ? 2 : (normalized ? 1 : 0);
        if (location >= maxAttributes)
        {
            PrintfConsole("Warning: Exceeds maximum vertex attributes.\n");
            clean = false;
            continue;
        }
        // The first vertex is folded into the offset: offset 12, stride 32 and first vertex 10
        // give 12 + 320 = 332. The widening to 64 bits comes before the product, and a negative
        // first vertex counts as 0.
        m_Api.SetVertexAttrib(location, buffer, kind, components, info.format, source.stride,
                              uint64_t(info.offset) + uint64_t(std::max(firstVertex, 0)) * source.stride);
        setLocations |= 1u << location;
    }
    // Turns off attributes that an earlier draw may have left on. Location 0 is not part of this
    // loop, and the bound of 32 matches the width of setLocations.
    for (int location = 1; location < maxAttributes && location < 32; ++location)
        if ((setLocations & (1u << location)) == 0)
            m_Api.DisableVertexAttrib(location);
    return clean;
}

bool GfxDeviceGLES::VertexInputKey::operator==(const VertexInputKey& other) const
{
    return streamCount == other.streamCount && firstVertex == other.firstVertex && vertexCount == other.vertexCount &&
           apiChanges == other.apiChanges && layout == other.layout &&
           std::memcmp(&channels, &other.channels, sizeof(channels)) == 0 &&
           std::memcmp(streamBuffers, other.streamBuffers, sizeof(streamBuffers)) == 0 &&
           std::memcmp(streamStrides, other.streamStrides, sizeof(streamStrides)) == 0;
}

void GfxDeviceGLES::SetupVertexAttributesForDraw(const ChannelBindingMap& channels, const VertexChannelLayout& layout,
                                                 const VertexStreamSource* streams, int firstVertex, int streamCount, int vertexCount)
{
    // The key remembers at most kRememberedVertexStreams streams. A larger set is set up each
    // time, and the stored key gets a count of -1, which no real stream count matches.
    if (streamCount > kRememberedVertexStreams)
    {
        SetupVertexAttributes(channels, layout, streams, firstVertex, streamCount, true, vertexCount);
        m_LastVertexInputs.streamCount = -1;
        return;
    }
    VertexInputKey key;
    key.channels = channels;
    key.layout = layout;
    for (int i = 0; i < streamCount; ++i)
    {
        key.streamBuffers[i] = GetDrawBufferName(streams[i].buffer);
        key.streamStrides[i] = streams[i].stride;
    }
    key.streamCount = streamCount;
    key.firstVertex = firstVertex;
    key.vertexCount = vertexCount;
    // The change counter is part of the key, so vertex input changes made elsewhere through the
    // API layer void the remembered set-up. It is read again after the set-up because those calls
    // may move it too.
    key.apiChanges = m_Api.GetVertexInputChanges();
    if (key == m_LastVertexInputs)
        return;
    // A set-up that warned is not remembered: the same draw warns again.
    const bool clean = SetupVertexAttributes(channels, layout, streams, firstVertex, streamCount, true, vertexCount);
    key.apiChanges = m_Api.GetVertexInputChanges();
    m_LastVertexInputs = key;
    if (!clean)
        m_LastVertexInputs.streamCount = -1;
}

void GfxDeviceGLES::DrawBuffers(IndexBuffer* indexBuffer, const VertexStreamSource* vertexStreams, int streamCount, const DrawBuffersRange* ranges,
                                int rangeCount, VertexDeclaration* vertexDeclaration, const ChannelBindingMap* channels)
{
    if (vertexDeclaration == nullptr || ranges == nullptr || rangeCount <= 0)
        return;
    // An index buffer without a GL buffer (emptied by a context loss and not filled again) would
    // make the draw read its offsets as client memory.
    if (indexBuffer != nullptr && GetDrawBufferName(indexBuffer) == 0)
        return;
    const VertexChannelLayout& layout = static_cast<VertexDeclarationGLES*>(vertexDeclaration)->GetLayout();
    const ChannelBindingMap noChannels;
    const ChannelBindingMap& binding = channels != nullptr ? *channels : noChannels;
    int maxVertexCount = 0;
    for (int i = 0; i < rangeCount; ++i)
        maxVertexCount = std::max(maxVertexCount, ranges[i].vertexCount);
    const bool baseVertexDraws = gGraphicsCaps.gl.hasDrawBaseVertex;
    // Without base-vertex draws the attribute pointers carry the base vertex; a range with another
    // base vertex points them again.
    int attributeBase = baseVertexDraws ? 0 : ranges[0].baseVertex;
    SetupVertexAttributesForDraw(binding, layout, vertexStreams, attributeBase, streamCount, maxVertexCount);
    BeforeDrawCall();
    const GLuint indexName = GetDrawBufferName(indexBuffer);
    GfxDeviceStats::DrawCounters& draws = m_Stats.Draws();
    draws.drawCalls += 1;
    for (int i = 0; i < rangeCount; ++i)
    {
        const DrawBuffersRange& range = ranges[i];
        if (m_CurrentProgram != nullptr && m_CurrentProgram->HasStage(GlslGpuProgramGLES::kGeometryStage) &&
            m_CurrentProgram->GetGeometryInputTopology() != range.topology)
            LogMessageOnce("The given primitive topology does not match with the topology expected by the geometry shader", kLogModeError, 0);
        if (!baseVertexDraws && range.baseVertex != attributeBase)
        {
            attributeBase = range.baseVertex;
            SetupVertexAttributesForDraw(binding, layout, vertexStreams, attributeBase, streamCount, maxVertexCount);
        }
        // The base vertex reaches GL by one route only: as a draw argument, or, with this set to
        // 0, through the attribute pointers.
        const int baseVertex = baseVertexDraws ? range.baseVertex : 0;
        const int instances = std::max(range.instanceCount, 1);
        if (indexBuffer != nullptr)
        {
            m_Api.BindElementArrayBuffer(indexName);
            m_Api.DrawElements(range.topology, static_cast<size_t>(range.firstIndex), range.indexCount, baseVertex, instances);
        }
        else
            m_Api.DrawArrays(range.topology, range.firstVertex + baseVertex, range.vertexCount, instances);
        // One call counts as one draw call but as one batch per range. Primitives and vertices are
        // not multiplied by the instance count.
        const int primitives = CountDrawnPrimitivesGLES(indexBuffer != nullptr ? range.indexCount : range.vertexCount, range.topology);
        draws.batches += 1;
        draws.primitives += primitives;
        draws.primitivesSecondCount += primitives;
        draws.vertices += range.vertexCount;
    }
    if (indexBuffer != nullptr)
        if (DataBufferGLES* data = static_cast<IndexBufferGLES*>(indexBuffer)->GetDataBuffer())
            data->MarkDrawn();
    for (int i = 0; i < streamCount; ++i)
        if (vertexStreams[i].buffer != nullptr)
            if (DataBufferGLES* data = static_cast<VertexBufferGLES*>(vertexStreams[i].buffer)->GetDataBuffer())
                data->MarkDrawn();
}

// Sets up no vertex attributes, so those of an earlier draw stay as they are, and adds nothing to
// the draw counters.
void GfxDeviceGLES::DrawNullGeometry(int primitiveType, int vertexCount, int instanceCount)
{
    BeforeDrawCall();
    m_Api.DrawArrays(primitiveType, 0, vertexCount, instanceCount);
}

DynamicVBO* GfxDeviceGLES::CreateDynamicVBO() { return new GenericDynamicVBO(*this, 1, 0, 0); }
