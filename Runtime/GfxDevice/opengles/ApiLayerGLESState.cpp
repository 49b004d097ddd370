/*
 * Sets GL state through a cache: the setters compare the wanted value with the remembered one and
 * call GL only if they differ. ResetGLState is the base of this scheme. It switches the comparison
 * off, drives GL into a known state, records that state and switches the comparison on again, so
 * it has to run whenever GL was changed without these setters. Changes of vertex input are counted
 * in m_VertexInputChanges, and a new element-array binding raises bits in the device's dirty word.
 */
#include <algorithm>
#include "Platform/Shell/GLContext.h"
#include "Runtime/GfxDevice/opengles/ApiLayerGLES.h"

namespace
{
// Bits of the device's dirty word that a new element-array binding invalidates.
constexpr uint32_t kElementArrayDirtyBits = (1u << 1) | (1u << 2) | (1u << 4);
}

// Bits are only added here, not cleared. The word is reached through a pointer that may be null,
// in which case nobody is told. The mask is 2 + 4 + 16 = 22.
void ApiLayerGLES::MarkElementArrayDirty()
{
    if (m_DeviceStateDirtyBits != nullptr)
        *m_DeviceStateDirtyBits |= kElementArrayDirtyBits;
}

// Capabilities are bit positions in a 64-bit mask, so they must lie in 0 to 63: capability 3 owns
// the value 8. The mask is updated even while the cache is off, which is how ResetGLState fills
// it.
void ApiLayerGLES::Enable(int capability)
{
    const uint64_t bit = uint64_t(1) << capability;
    if (m_CacheEnabled && (m_EnabledCapabilities & bit) != 0)
        return;
    m_EnabledCapabilities |= bit;
    GLES_CALL(*this, glEnable)(GetGLESEnableCapability(capability));
}

void ApiLayerGLES::Disable(int capability)
{
    const uint64_t bit = uint64_t(1) << capability;
    if (m_CacheEnabled && (m_EnabledCapabilities & bit) == 0)
        return;
    m_EnabledCapabilities &= ~bit;
    GLES_CALL(*this, glDisable)(GetGLESEnableCapability(capability));
}

// With the cache on, the tessellation flag is stored only when the program changes, so it has to
// be a fixed property of the program: binding the same name with another flag is ignored.
void ApiLayerGLES::BindProgram(GLuint program, bool hasTessellation)
{
    if (m_CacheEnabled && m_Program == program)
        return;
    m_Program = program;
    m_ProgramHasTessellation = hasTessellation ? 1 : 0;
    GLES_CALL(*this, glUseProgram)(program);
}

// Returns true if GL was called and false if the framebuffer was already bound at this index.
bool ApiLayerGLES::BindFramebuffer(int index, GLuint framebuffer)
{
    // Checked even while the cache is off: the binding is read back at every reset.
    if (m_FramebufferBindings[index] == framebuffer)
        return false;
    const GLenum target = m_EnumTables->framebufferTargets[index];
    // GL_FRAMEBUFFER binds for drawing and reading at once, so both slots follow. With separate
    // targets, slot 0 (drawing) and slot 1 (reading) are tracked on their own.
    if (target == GL_FRAMEBUFFER)
        m_FramebufferBindings[0] = m_FramebufferBindings[1] = framebuffer;
    else
        m_FramebufferBindings[index] = framebuffer;
    GLES_CALL(*this, glBindFramebuffer)(target == 0 ? GL_FRAMEBUFFER : target, framebuffer);
    return true;
}

void ApiLayerGLES::ActiveTexture(int unit)
{
    if (m_CacheEnabled && m_ActiveUnit == unit)
        return;
    m_ActiveUnit = unit;
    GLES_CALL(*this, glActiveTexture)(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

// Works on the unit that ActiveTexture chose last, and the clamp keeps the -1 stored by
// ResetGLState from becoming an array index. Only the name is compared: GL ties a nonzero texture
// name to the target of its first bind.
void ApiLayerGLES::BindTexture(GLuint texture, int dimension)
{
    const int unit = std::clamp(m_ActiveUnit, 0, kMaxTextureUnits - 1);
    if (m_CacheEnabled && m_UnitTextures[unit] == texture)
        return;
    m_UnitTextures[unit] = texture;
    m_UnitDimensions[unit] = dimension;
    const GLenum target = dimension >= 0 && dimension <= kTexDimCube ? m_EnumTables->textureTargets[dimension] : kGLESInvalidEnum;
    GLES_CALL(*this, glBindTexture)(target, texture);
}

void ApiLayerGLES::BindTextureOnUnit(int unit, GLuint texture, int dimension)
{
    ActiveTexture(unit);
    BindTexture(texture, dimension);
}

void ApiLayerGLES::BindSampler(int unit, GLuint sampler)
{
    if (m_CacheEnabled && m_UnitSamplers[unit] == sampler)
        return;
    m_UnitSamplers[unit] = sampler;
    GLES_CALL(*this, glBindSampler)(static_cast<GLuint>(unit), sampler);
}

// The requested index counts only on the Mali path; elsewhere copyBufferKind decides. Callers
// therefore have to use the returned target in the GL calls that follow, not the one they asked
// for. It is returned on a cache hit too.
GLenum ApiLayerGLES::BindBuffer(GLuint buffer, int targetIndex)
{
    const int used = gGraphicsCaps.gl.isMaliBufferPath ? targetIndex : gGraphicsCaps.gl.copyBufferKind;
    if (m_CacheEnabled && m_BufferBindings[used] == buffer)
        return GetGLESBufferTarget(used);
    m_BufferBindings[used] = buffer;
    GLES_CALL(*this, glBindBuffer)(GetGLESBufferTarget(used), buffer);
    // Slot 0 is the element-array binding, shared with BindElementArrayBuffer, so both ways of
    // changing it must raise the dirty bits.
    if (used == 0)
        MarkElementArrayDirty();
    return GetGLESBufferTarget(used);
}

void ApiLayerGLES::BindElementArrayBuffer(GLuint buffer)
{
    if (m_CacheEnabled && m_BufferBindings[0] == buffer)
        return;
    m_BufferBindings[0] = buffer;
    GLES_CALL(*this, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, buffer);
    MarkElementArrayDirty();
}

void ApiLayerGLES::BindDrawIndirectBuffer(GLuint buffer)
{
    if (m_CacheEnabled && m_BufferBindings[7] == buffer)
        return;
    m_BufferBindings[7] = buffer;
    GLES_CALL(*this, glBindBuffer)(GL_DRAW_INDIRECT_BUFFER, buffer);
}

namespace
{
// N is deduced from the remembered array, so the range check fits the binding kind it is called
// for. An index outside 0 to N - 1 is dropped without a GL call.
template<size_t N>
void BindIndexedBufferCached(ApiLayerGLES& api, bool cacheEnabled, GLuint (&bindings)[N], GLenum target, int index, GLuint buffer)
{
    if (index < 0 || static_cast<size_t>(index) >= N)
        return;
    if (cacheEnabled && bindings[index] == buffer)
        return;
    bindings[index] = buffer;
    GLES_CALL(api, glBindBufferBase)(target, static_cast<GLuint>(index), buffer);
}
}

void ApiLayerGLES::BindUniformBuffer(int index, GLuint buffer) { BindIndexedBufferCached(*this, m_CacheEnabled, m_UniformBufferBindings, GL_UNIFORM_BUFFER, index, buffer); }
void ApiLayerGLES::BindTransformFeedbackBuffer(int index, GLuint buffer) { BindIndexedBufferCached(*this, m_CacheEnabled, m_TransformFeedbackBindings, GL_TRANSFORM_FEEDBACK_BUFFER, index, buffer); }
void ApiLayerGLES::BindShaderStorageBuffer(int index, GLuint buffer) { BindIndexedBufferCached(*this, m_CacheEnabled, m_ShaderStorageBindings, GL_SHADER_STORAGE_BUFFER, index, buffer); }
void ApiLayerGLES::BindAtomicCounterBuffer(int index, GLuint buffer) { BindIndexedBufferCached(*this, m_CacheEnabled, m_AtomicCounterBindings, GL_ATOMIC_COUNTER_BUFFER, index, buffer); }

void ApiLayerGLES::BindVertexArray(GLuint vertexArray)
{
    if (m_CacheEnabled && m_VertexArray == vertexArray)
        return;
    ++m_VertexInputChanges;
    m_VertexArray = vertexArray;
    GLES_CALL(*this, glBindVertexArray)(vertexArray);
}

// Tests separately whether the attribute array is enabled and whether its description changed, so
// with the cache on an enabled attribute with an equal key costs no GL call. A kind of 2 hands
// integers to the shader unchanged, 1 normalises them, and other values convert them to float as
// they are. The attribute must be below 32, as it selects a bit of a 32-bit mask.
void ApiLayerGLES::SetVertexAttrib(int attribute, GLuint buffer, int kind, int componentCount, int vertexFormat, uint32_t stride, uint64_t offset)
{
    const uint32_t bit = 1u << attribute;
    if (!m_CacheEnabled || (m_EnabledAttributes & bit) == 0)
    {
        ++m_VertexInputChanges;
        m_EnabledAttributes |= bit;
        GLES_CALL(*this, glEnableVertexAttribArray)(static_cast<GLuint>(attribute));
    }
    static const uint8_t kFormatBits[5] = {0, 16, 48, 32, 64};
    VertexAttribKeyGLES key;
    key.offset = offset;
    key.stride = stride;
    key.buffer = buffer;
    // Bits 0 and 1 hold the kind, bits 2 and 3 the component count minus one, and the bits above
    // them the format. Kind 1 with 4 components and format 2 gives 1 + 12 + 48 = 61.
    key.packedFormat = static_cast<uint8_t>((kind & 3) | (((componentCount - 1) & 3) << 2) | kFormatBits[std::clamp(vertexFormat, 0, 4)]);
    // Attributes beyond the table are still set but not remembered, so their pointer is sent to GL
    // on each call.
    if (attribute < kMaxVertexAttributes)
    {
        if (m_CacheEnabled && m_VertexAttributes[attribute] == key)
            return;
        m_VertexAttributes[attribute] = key;
    }
    ++m_VertexInputChanges;
    const GLenum type = m_EnumTables->vertexFormats[std::clamp(vertexFormat, 0, 4)];
    // The pointer calls below record whichever buffer is bound to GL_ARRAY_BUFFER at that moment,
    // so this bind must come first. The pointer argument is then a byte offset into that buffer.
    if (!m_CacheEnabled || m_BufferBindings[1] != buffer)
    {
        m_BufferBindings[1] = buffer;
        GLES_CALL(*this, glBindBuffer)(GL_ARRAY_BUFFER, buffer);
    }
    const void* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
    if (kind == 2)
        GLES_CALL(*this, glVertexAttribIPointer)(static_cast<GLuint>(attribute), componentCount, type, static_cast<GLsizei>(stride), pointer);
    else
        GLES_CALL(*this, glVertexAttribPointer)(static_cast<GLuint>(attribute), componentCount, type, kind == 1 ? GL_TRUE : GL_FALSE,
                                                static_cast<GLsizei>(stride), pointer);
}

// The key in m_VertexAttributes stays, because GL keeps the pointer of a disabled array. Enabling
// the attribute again with the same key then needs no new pointer call.
void ApiLayerGLES::DisableVertexAttrib(int attribute)
{
    const uint32_t bit = 1u << attribute;
    if (m_CacheEnabled && (m_EnabledAttributes & bit) == 0)
        return;
    ++m_VertexInputChanges;
    m_EnabledAttributes &= ~bit;
    GLES_CALL(*this, glDisableVertexAttribArray)(static_cast<GLuint>(attribute));
}

void ApiLayerGLES::SetPatchVertices(int count)
{
    if (m_CacheEnabled && m_PatchVertices == count)
        return;
    m_PatchVertices = count;
    GLES_CALL(*this, glPatchParameteri)(GL_PATCH_VERTICES, count);
}

// The state is compared by address, not by content, so changing a description in place and passing
// it again has no effect. The test applies even while the cache is off, and a null state leaves
// everything as it is.
void ApiLayerGLES::SetStencilState(const GfxStencilState* state, int reference)
{
    if (state == nullptr || (state == m_StencilState && reference == m_StencilReference))
        return;
    m_StencilState = state;
    m_StencilReference = reference;
    if (state->stencilEnable)
        Enable(kGLESStencilTest);
    else
        Disable(kGLESStencilTest);
    // Here front and back faces get their own functions and operations; the other branch applies
    // the front values to both faces.
    if (gGraphicsCaps.hasStencil)
    {
        GLES_CALL(*this, glStencilFuncSeparate)(GL_FRONT, TranslateGLESCompareFunction(state->stencilFuncFront), reference, state->readMask);
        GLES_CALL(*this, glStencilOpSeparate)(GL_FRONT, TranslateGLESStencilOperation(state->stencilFailOpFront),
                                              TranslateGLESStencilOperation(state->stencilZFailOpFront), TranslateGLESStencilOperation(state->stencilPassOpFront));
        GLES_CALL(*this, glStencilFuncSeparate)(GL_BACK, TranslateGLESCompareFunction(state->stencilFuncBack), reference, state->readMask);
        GLES_CALL(*this, glStencilOpSeparate)(GL_BACK, TranslateGLESStencilOperation(state->stencilFailOpBack),
                                              TranslateGLESStencilOperation(state->stencilZFailOpBack), TranslateGLESStencilOperation(state->stencilPassOpBack));
    }
    else
    {
        GLES_CALL(*this, glStencilFunc)(TranslateGLESCompareFunction(state->stencilFuncFront), reference, state->readMask);
        GLES_CALL(*this, glStencilOp)(TranslateGLESStencilOperation(state->stencilFailOpFront), TranslateGLESStencilOperation(state->stencilZFailOpFront),
                                      TranslateGLESStencilOperation(state->stencilPassOpFront));
    }
    GLES_CALL(*this, glStencilMask)(state->writeMask);
}

void ApiLayerGLES::SetPolygonMode(bool wireframe)
{
    if (!IsGLLevelDesktop(m_Level))
        return;
    const int mode = wireframe ? 1 : 0;
    if (m_CacheEnabled && m_PolygonMode == mode)
        return;
    m_PolygonMode = mode;
    using PolygonModeFunction = void (*)(GLenum, GLenum);
    // The entry can be null. The mode is then still remembered and the line offset switched, but
    // GL's polygon mode is left alone.
    auto polygonMode = Entry<PolygonModeFunction>(kGLES_glPolygonMode);
    if (wireframe)
        Enable(kGLESPolygonOffsetLine);
    else
        Disable(kGLESPolygonOffsetLine);
    if (polygonMode != nullptr)
        polygonMode(GL_FRONT_AND_BACK, wireframe ? 0x1B01 /* GL_LINE */ : 0x1B02 /* GL_FILL */);
}

void ApiLayerGLES::SetCullMode(int cullMode)
{
    if (m_CacheEnabled && m_CullMode == cullMode)
        return;
    m_CullMode = cullMode;
    switch (cullMode)
    {
        case kCullOff:
            Disable(kGLESCullFace);
            break;
        case kCullFront:
            // The face is named again on each change to a culling mode, since the one GL holds may
            // stem from the opposite mode.
            GLES_CALL(*this, glCullFace)(GL_FRONT);
            Enable(kGLESCullFace);
            break;
        case kCullBack:
            GLES_CALL(*this, glCullFace)(GL_BACK);
            Enable(kGLESCullFace);
            break;
        default:
            break; // stored only, so that the next real mode reaches GL
    }
}

void ApiLayerGLES::ResetGLState(uint32_t contextVertexArray)
{
    const GraphicsCaps& caps = gGraphicsCaps;
    const GraphicsCapsGL& gl = caps.gl;
    m_ContextIdentity = plat::GetCurrentGLContext();
    // With the cache off, the setters below call GL even where the remembered value matches; what
    // is remembered may describe another context.
    m_CacheEnabled = false;
    ++m_VertexInputChanges;
    m_EnabledCapabilities = 0;
    // The remembered stencil state names a state of the previous GL state: forgetting it makes the
    // next SetStencilState reach GL even with the same description and reference.
    m_StencilState = nullptr;
    m_StencilReference = 0;

    Disable(kGLESDepthTest);
    Disable(kGLESBlend);
    Disable(kGLESStencilTest);
    Disable(kGLESPolygonOffsetFill);
    Disable(kGLESScissorTest);
    if (gl.hasSRGBWriteControl)
        Disable(kGLESFramebufferSRGB);
    Enable(kGLESDither);
    if (IsGLLevelDesktop(m_Level) && caps.hasMultiSample)
        Enable(kGLESMultisample);
    if (gl.forceDesktopContext)
        Enable(kGLESTextureCubeMapSeamless);

    // Depth-tested drawing shows nothing until a depth state is set after the reset: the
    // comparison is GL_NEVER and depth writes are off.
    GLES_CALL(*this, glDepthFunc)(GL_NEVER);
    GLES_CALL(*this, glDepthMask)(GL_FALSE);
    GLES_CALL(*this, glColorMask)(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLES_CALL(*this, glBlendFuncSeparate)(GL_ONE, GL_ZERO, GL_ONE, GL_ZERO);
    GLES_CALL(*this, glBlendEquationSeparate)(GL_FUNC_ADD, GL_FUNC_ADD);
    for (GLenum face : {GL_FRONT, GL_BACK})
    {
        GLES_CALL(*this, glStencilFuncSeparate)(face, GL_ALWAYS, 0, 0xFF);
        GLES_CALL(*this, glStencilOpSeparate)(face, GL_KEEP, GL_KEEP, GL_KEEP);
    }
    GLES_CALL(*this, glStencilMask)(0xFF);

    SetCullMode(kCullBack);
    GLES_CALL(*this, glFrontFace)(GL_CW);
    if (IsGLLevelDesktop(m_Level))
        SetPolygonMode(false);

    // Units that the loop below does not reach, or all of them without sampler objects, keep
    // kGLESNoObject. It stands for an unknown binding, so their first BindSampler reaches GL even
    // for sampler 0.
    for (GLuint& sampler : m_UnitSamplers)
        sampler = kGLESNoObject;
    if (gl.hasSamplerObjects)
        for (int unit = 0; unit < std::min(caps.maxTexUnits, kMaxTextureUnits); ++unit)
        {
            GLES_CALL(*this, glBindSampler)(static_cast<GLuint>(unit), 0);
            m_UnitSamplers[unit] = 0;
        }

    // All ten slots start as unknown, and only 0 and 1 are then recorded as unbound. The optional
    // targets further down are unbound without touching their slots, so their first cached bind is
    // sent even for buffer 0.
    for (int target = 0; target <= 9; ++target)
        m_BufferBindings[target] = kGLESNoObject;
    m_BufferBindings[0] = 0;
    GLES_CALL(*this, glBindBuffer)(GL_ELEMENT_ARRAY_BUFFER, 0);
    MarkElementArrayDirty();
    m_BufferBindings[1] = 0;
    GLES_CALL(*this, glBindBuffer)(GL_ARRAY_BUFFER, 0);
    if (gl.hasQueryBufferObject)
        GLES_CALL(*this, glBindBuffer)(GetGLESBufferTarget(9), 0);
    if (gl.hasIndirectParameters)
        GLES_CALL(*this, glBindBuffer)(GetGLESBufferTarget(8), 0);
    if (gl.hasDrawIndirect)
        GLES_CALL(*this, glBindBuffer)(GL_DRAW_INDIRECT_BUFFER, 0);
    if (gl.hasCopyBuffer)
    {
        GLES_CALL(*this, glBindBuffer)(GL_COPY_READ_BUFFER, 0);
        GLES_CALL(*this, glBindBuffer)(GL_COPY_WRITE_BUFFER, 0);
    }

    // The device limit may exceed the number of slots remembered, so the smaller one ends the
    // loop: a limit of 84 still clears only 64.
    if (gl.hasUniformBuffer)
        for (int i = 0; i < std::min(gl.maxUniformBufferBindings, 64); ++i)
        {
            GLES_CALL(*this, glBindBufferBase)(GL_UNIFORM_BUFFER, static_cast<GLuint>(i), 0);
            m_UniformBufferBindings[i] = 0;
        }
    // No valid patch has -1 vertices, so the next SetPatchVertices reaches GL.
    m_PatchVertices = -1;
    if (caps.hasTransformFeedback)
        for (int i = 0; i < std::min(gl.maxTransformFeedbackBuffers, 4); ++i)
        {
            GLES_CALL(*this, glBindBufferBase)(GL_TRANSFORM_FEEDBACK_BUFFER, static_cast<GLuint>(i), 0);
            m_TransformFeedbackBindings[i] = 0;
        }
    if (caps.hasComputeShaders)
    {
        for (int i = 0; i < std::min(gl.maxShaderStorageBufferBindings, 24); ++i)
        {
            GLES_CALL(*this, glBindBufferBase)(GL_SHADER_STORAGE_BUFFER, static_cast<GLuint>(i), 0);
            m_ShaderStorageBindings[i] = 0;
        }
        for (int i = 0; i < std::min(gl.maxAtomicCounterBufferBindings, 8); ++i)
        {
            GLES_CALL(*this, glBindBufferBase)(GL_ATOMIC_COUNTER_BUFFER, static_cast<GLuint>(i), 0);
            m_AtomicCounterBindings[i] = 0;
        }
        GLES_CALL(*this, glBindBuffer)(GL_DISPATCH_INDIRECT_BUFFER, 0);
    }

    m_Program = 0;
    m_ProgramHasTessellation = 0;
    GLES_CALL(*this, glUseProgram)(0);

    m_ActiveUnit = -1;
    // Counts down so that unit 0 is the active one afterwards.
    for (int unit = std::min(caps.maxTexUnits, kMaxTextureUnits) - 1; unit >= 0; --unit)
    {
        m_UnitTextures[unit] = 0;
        BindTextureOnUnit(unit, 0, kTexDim2D);
    }

    // Alignment 1 means rows of pixels follow each other without padding: a row of 5 RGB pixels at
    // one byte per channel takes 15 bytes, where GL's default alignment of 4 would expect 16.
    GLES_CALL(*this, glPixelStorei)(GL_PACK_ALIGNMENT, 1);
    GLES_CALL(*this, glPixelStorei)(GL_UNPACK_ALIGNMENT, 1);

    // The framebuffer is the one binding that is asked for instead of changed, so whatever was
    // bound on entry stays bound. Without separate targets the reading slot repeats the drawing
    // one.
    m_FramebufferBindings[0] = static_cast<GLuint>(GetInteger(GL_FRAMEBUFFER_BINDING));
    m_FramebufferBindings[1] = gl.hasReadDrawFramebuffers ? static_cast<GLuint>(GetInteger(GL_READ_FRAMEBUFFER_BINDING)) : m_FramebufferBindings[0];

    m_ContextVertexArray = contextVertexArray;
    // Has to precede the attribute loop below: array enables belong to the bound vertex array
    // object, so the loop clears those of contextVertexArray.
    if (UsesVertexArrayObjects(m_Level))
    {
        GLES_CALL(*this, glBindVertexArray)(contextVertexArray);
        m_VertexArray = contextVertexArray;
    }

    for (int attribute = 0; attribute < gl.maxVertexAttribs; ++attribute)
        GLES_CALL(*this, glDisableVertexAttribArray)(static_cast<GLuint>(attribute));
    m_EnabledAttributes = 0;
    for (VertexAttribKeyGLES& key : m_VertexAttributes)
        key = VertexAttribKeyGLES();

    // Turned on last, as a setter above could otherwise skip a call because of an outdated value.
    m_CacheEnabled = true;
}
