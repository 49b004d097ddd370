/*
 * Turns render state requests into GL calls, sending mostly what differs from the last record
 * applied. The Create methods keep one record per distinct descriptor in maps keyed by its bytes,
 * so equal states share a pointer and comparing pointers is enough to skip a repeat. Blend, depth
 * and raster requests are first adjusted to the pending targets, the global bias or the forced
 * cull mode, then compared with the record in m_State, which is replaced. Matrix setters only
 * store and raise dirty bits for the next draw. Clear flushes the framebuffer, then opens the
 * write masks it needs.
 */
#include <cstring>
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
// The raw bytes are the key, padding included if there is any, so descriptors match only when
// every byte does. The assert ties the descriptor size to the key length given by the caller.
template<size_t N, class T>
std::array<uint8_t, N> MakeStateKeyGLES(const T& descriptor)
{
    static_assert(sizeof(T) == N);
    std::array<uint8_t, N> key;
    std::memcpy(key.data(), &descriptor, N);
    return key;
}

bool IsOpaqueBlendGLES(const GfxBlendState& state)
{
    return state.srcBlend == 1 && state.dstBlend == 0 && state.srcBlendAlpha == 1 && state.dstBlendAlpha == 0;
}

constexpr GLenum kGLESDepthStencil = 0x84F9, kGLESUnsignedInt248 = 0x84FA, kGLESDepth24Stencil8 = 0x88F0, kGLESDepth32FStencil8 = 0x8CAD;

bool HasStencilFormatGLES(const RenderSurfaceBase* surface)
{
    if (surface->backBuffer)
        return true;
    const uint32_t format = static_cast<const RenderSurfaceGLES*>(surface)->glFormat;
    return format == kGLESDepthStencil || format == kGLESUnsignedInt248 || format == kGLESDepth24Stencil8 || format == kGLESDepth32FStencil8;
}
}

DeviceBlendState* GfxDeviceGLES::CreateBlendState(const GfxBlendState& state)
{
    // try_emplace adds a record only for a new key, and only then is the translation done. The
    // pointer returned leads into the map, which keeps ownership.
    auto [found, inserted] = m_State.blendStates.try_emplace(MakeStateKeyGLES<12>(state));
    if (inserted)
    {
        found->second.sourceState = state;
        found->second.gl = TranslateBlendState(state);
    }
    return &found->second;
}

DeviceDepthState* GfxDeviceGLES::CreateDepthState(const GfxDepthState& state)
{
    auto [found, inserted] = m_State.depthStates.try_emplace(MakeStateKeyGLES<2>(state));
    if (inserted)
    {
        found->second.sourceState = state;
        found->second.glFunction = static_cast<uint16_t>(TranslateGLESCompareFunction(state.depthFunc));
    }
    return &found->second;
}

DeviceStencilState* GfxDeviceGLES::CreateStencilState(const GfxStencilState& state)
{
    auto [found, inserted] = m_State.stencilStates.try_emplace(MakeStateKeyGLES<12>(state));
    if (inserted)
    {
        found->second.sourceState = state;
        const GLStencilStateGLES translated = TranslateStencilState(state);
        std::memcpy(found->second.glValues, translated.values, sizeof(translated.values));
    }
    return &found->second;
}

DeviceRasterState* GfxDeviceGLES::CreateRasterState(const GfxRasterState& state)
{
    auto [found, inserted] = m_State.rasterStates.try_emplace(MakeStateKeyGLES<12>(state));
    if (inserted)
        found->second.sourceState = state;
    return &found->second;
}

// Goes through CreateBlendState, so a variant asked for again is the same record rather than a new
// one. The state must not be null.
const DeviceBlendStateGLES* GfxDeviceGLES::BlendVariantWithMask(const DeviceBlendStateGLES* state, uint32_t mask)
{
    if (state->sourceState.renderTargetWriteMask == mask)
        return state;
    GfxBlendState variant = state->sourceState;
    variant.renderTargetWriteMask = mask;
    return static_cast<const DeviceBlendStateGLES*>(CreateBlendState(variant));
}

void GfxDeviceGLES::SetBlendState(const DeviceBlendState* state)
{
    const DeviceBlendStateGLES* record = static_cast<const DeviceBlendStateGLES*>(state);
    if (record == nullptr)
        return;
    // The pending set-up is asked, not the applied one, as new targets may wait for the flush at
    // the draw. With no colour target the mask becomes 0; with one, a mask of 0 leads to a single
    // shared record, so switching between such states changes nothing in GL.
    if (IsNoneSurfaceGLES(GetFramebuffer().GetPendingSetup().color[0]))
        record = BlendVariantWithMask(record, 0);
    else if (record->sourceState.renderTargetWriteMask == 0)
        record = m_State.colorOffBlendState;
    ApplyBlendState(record);
}

void GfxDeviceGLES::ApplyBlendState(const DeviceBlendStateGLES* record)
{
    const DeviceBlendStateGLES* previous = m_State.blendState;
    if (record == previous)
        return;
    m_State.blendState = record;
    const GfxBlendState& next = record->sourceState;
    const uint32_t mask = next.renderTargetWriteMask;
    // The mask bits run from red at 8 down to alpha at 1, so a mask of 9 writes red and alpha
    // only.
    if (previous == nullptr || mask != previous->sourceState.renderTargetWriteMask)
        GLES_CALL(m_Api, glColorMask)((mask & 8) ? GL_TRUE : GL_FALSE, (mask & 4) ? GL_TRUE : GL_FALSE, (mask & 2) ? GL_TRUE : GL_FALSE,
                                      (mask & 1) ? GL_TRUE : GL_FALSE);
    const bool nextOpaque = IsOpaqueBlendGLES(next);
    // No previous record counts as opaque, that is, blending is taken to be off in GL at that
    // point.
    const bool previousOpaque = previous == nullptr || IsOpaqueBlendGLES(previous->sourceState);
    const uint16_t* f = record->gl.factors;
    // Going opaque only switches blending off. Factors and equation stay in GL as they were, which
    // is why the way back below sends the factors without comparing and goes on to the equation.
    if (nextOpaque)
    {
        if (!previousOpaque)
            m_Api.Disable(kGLESBlend);
        return;
    }
    if (previousOpaque)
    {
        m_Api.Enable(kGLESBlend);
        GLES_CALL(m_Api, glBlendFuncSeparate)(f[0], f[1], f[2], f[3]);
    }
    else
    {
        if (std::memcmp(f, previous->gl.factors, sizeof(record->gl.factors)) != 0)
            GLES_CALL(m_Api, glBlendFuncSeparate)(f[0], f[1], f[2], f[3]);
        if (next.blendOp == previous->sourceState.blendOp && next.blendOpAlpha == previous->sourceState.blendOpAlpha)
            return;
    }
    if (record->gl.mode & 2)
    {
        if (gGraphicsCaps.hasBlendAdvanced)
            GLES_CALL(m_Api, glBlendEquation)(record->gl.equations[0]);
        return;
    }
    if ((record->gl.mode & 1) && !gGraphicsCaps.hasBlendMinMax)
        return;
    GLES_CALL(m_Api, glBlendEquationSeparate)(record->gl.equations[0], record->gl.equations[1]);
}

void GfxDeviceGLES::SetDepthState(const DeviceDepthState* state)
{
    const DeviceDepthStateGLES* record = static_cast<const DeviceDepthStateGLES*>(state);
    if (record == nullptr)
        return;
    if (IsNoneSurfaceGLES(GetFramebuffer().GetPendingSetup().depth))
        record = m_State.defaultDepthState;
    ApplyDepthState(record);
}

void GfxDeviceGLES::ApplyDepthState(const DeviceDepthStateGLES* record)
{
    const DeviceDepthStateGLES* previous = m_State.depthState;
    if (record == previous)
        return;
    m_State.depthState = record;
    const uint8_t function = record->sourceState.depthFunc;
    const uint8_t previousFunction = previous != nullptr ? previous->sourceState.depthFunc : 0;
    if (previous == nullptr || function != previousFunction)
    {
        // The test is switched on only when coming from kFuncDisabled; a change between two active
        // functions sends glDepthFunc alone.
        if (function != kFuncDisabled)
        {
            if (previousFunction == kFuncDisabled)
                m_Api.Enable(kGLESDepthTest);
            GLES_CALL(m_Api, glDepthFunc)(record->glFunction);
        }
        else
            m_Api.Disable(kGLESDepthTest);
    }
    if (previous == nullptr || record->sourceState.depthWrite != previous->sourceState.depthWrite)
        GLES_CALL(m_Api, glDepthMask)(record->sourceState.depthWrite ? GL_TRUE : GL_FALSE);
}

void GfxDeviceGLES::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    const DeviceStencilStateGLES* record = static_cast<const DeviceStencilStateGLES*>(state);
    if (record == nullptr || (record == m_State.stencilState && stencilRef == m_State.stencilRef))
        return;
    m_Api.SetStencilState(&record->sourceState, stencilRef);
    m_State.stencilState = record;
    m_State.stencilRef = stencilRef;
}

void GfxDeviceGLES::SetRasterState(const DeviceRasterState* state)
{
    const DeviceRasterStateGLES* record = static_cast<const DeviceRasterStateGLES*>(state);
    if (record == nullptr)
        return;
    // The request is stored as it came, before bias and cull mode are worked in, while
    // m_State.rasterState receives the variant.
    m_RequestedRaster = record;
    GfxRasterState variant = record->sourceState;
    bool changed = false;
    if (m_GlobalDepthBias != 0.0f || m_GlobalSlopeDepthBias != 0.0f)
    {
        // The cast cuts towards zero: a bias of 2 plus a global 1.5 gives 3.5 and ends as 3. The
        // slope bias stays a float and keeps its fraction.
        variant.depthBias = static_cast<int32_t>(static_cast<float>(variant.depthBias) + m_GlobalDepthBias);
        variant.slopeScaledDepthBias += m_GlobalSlopeDepthBias;
        changed = true;
    }
    if (m_ForcedCullMode != -1)
    {
        variant.cullMode = m_ForcedCullMode;
        changed = true;
    }
    if (changed)
        record = static_cast<const DeviceRasterStateGLES*>(CreateRasterState(variant));
    ApplyRasterState(record);
}

void GfxDeviceGLES::ApplyRasterState(const DeviceRasterStateGLES* record)
{
    const DeviceRasterStateGLES* previous = m_State.rasterState;
    if (record == previous)
        return;
    m_State.rasterState = record;
    const GfxRasterState& next = record->sourceState;
    if (previous == nullptr || next.cullMode != previous->sourceState.cullMode)
        m_Api.SetCullMode(next.cullMode);
    if (previous == nullptr || next.depthBias != previous->sourceState.depthBias || next.slopeScaledDepthBias != previous->sourceState.slopeScaledDepthBias)
    {
        GLES_CALL(m_Api, glPolygonOffset)(next.slopeScaledDepthBias, static_cast<float>(next.depthBias));
        if (next.depthBias != 0 || next.slopeScaledDepthBias != 0.0f)
            m_Api.Enable(kGLESPolygonOffsetFill);
        else
            m_Api.Disable(kGLESPolygonOffsetFill);
    }
}

void GfxDeviceGLES::SetForceCullMode(int cullMode)
{
    // Before any raster record is applied, the call below gets null and returns, but the stored
    // mode still works on the next SetRasterState.
    if (cullMode == m_ForcedCullMode)
        return;
    m_ForcedCullMode = cullMode;
    // The last applied record, which may itself be a forced variant.
    SetRasterState(m_State.rasterState);
}

void GfxDeviceGLES::SetSRGBWrite(bool enable)
{
    m_State.sRGBWrite = enable;
    ApplySRGBWrite();
}

bool GfxDeviceGLES::GetSRGBWrite()
{
    return gGraphicsCaps.hasSRGBReadWrite && gGraphicsCaps.gl.hasSRGBWriteControl && m_State.sRGBWrite;
}

void GfxDeviceGLES::ApplySRGBWrite()
{
    if (!gGraphicsCaps.hasSRGBReadWrite)
        return;
    bool wanted = m_State.sRGBWrite;
    // With this capability a linear target turns the write off, while m_State.sRGBWrite keeps the
    // request, so a later call with another target can turn it back on.
    if (gGraphicsCaps.gl.sRGBWriteOnlyToSRGBTargets)
        wanted = wanted && m_State.targetIsLinear != 1;
    if (int(wanted) == m_State.sRGBWriteSent)
        return;
    if (gGraphicsCaps.gl.hasSRGBWriteControl)
    {
        if (wanted)
            m_Api.Enable(kGLESFramebufferSRGB);
        else
            m_Api.Disable(kGLESFramebufferSRGB);
    }
    m_State.sRGBWriteSent = wanted ? 1 : 0;
}

void GfxDeviceGLES::ApplyFrontFace()
{
    // Two flips cancel out: both flags off or both on give GL_CW, and exactly one on gives GL_CCW.
    GLES_CALL(m_Api, glFrontFace)(m_RevertBackfacing == m_State.mirrored ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetRevertBackfacing(bool enable)
{
    if (enable == m_RevertBackfacing)
        return;
    m_RevertBackfacing = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetMirroredTransform(bool mirrored)
{
    if (mirrored == m_State.mirrored)
        return;
    m_State.mirrored = mirrored;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.world = matrix;
    m_State.dirty |= 1;
    m_State.worldViewStale = true;
}

// Resets the world matrix to identity, so a world matrix must be set after the view, not before.
// That reset is also why the world bit is raised. The view-projection product uses the projection
// stored at the time of the call.
void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.dirty |= 1 | 2;
    m_State.worldViewStale = true;
    m_BuiltinParams.GetMatrix(kShaderMatView) = matrix;
    m_BuiltinParams.GetMatrix(kShaderMatViewProj) = m_BuiltinParams.GetMatrix(kShaderMatProj) * matrix;
    m_State.world.SetIdentity();
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    // Kept twice: BeforeDrawCall builds its product from m_State.projection, and SetViewMatrix
    // reads the built-in parameter. The world-view product has no projection in it and does not go
    // stale.
    m_State.projection = matrix;
    m_BuiltinParams.GetMatrix(kShaderMatProj) = matrix;
    m_State.dirty |= 4;
}

const Matrix4x4f& GfxDeviceGLES::GetWorldViewMatrix()
{
    // The draw still owes the upload: only the product is cached here.
    if (m_State.worldViewStale)
    {
        m_State.worldView = m_BuiltinParams.GetMatrix(kShaderMatView) * m_State.world;
        m_State.worldViewStale = false;
    }
    return m_State.worldView;
}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    m_State.viewport = rect;
    GetFramebuffer().SetViewport(rect);
}

void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    if (!m_State.scissorOn)
    {
        m_Api.Enable(kGLESScissorTest);
        m_State.scissorOn = true;
    }
    m_State.scissor = rect;
    GetFramebuffer().SetScissor(rect);
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_State.scissorOn)
        return;
    m_Api.Disable(kGLESScissorTest);
    m_State.scissorOn = false;
}

void GfxDeviceGLES::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    FramebufferGLES& framebuffer = GetFramebuffer();
    const RenderTargetSetup& pending = framebuffer.GetPendingSetup();
    const GraphicsCapsGL& gl = gGraphicsCaps.gl;
    if (gl.clearOnDontCareLoad && pending.color[0] != nullptr)
    {
        const RectInt& viewport = m_State.viewport;
        // Only a viewport covering the whole colour target, such as 0, 0, 1920, 1080 on a
        // 1920x1080 surface, changes the load actions. This has to come before Flush, which works
        // on the pending set-up.
        if (viewport.x == 0 && viewport.y == 0 && viewport.width == pending.color[0]->width && viewport.height == pending.color[0]->height)
        {
            pending.color[0]->loadAction = kLoadActionLoad;
            if (pending.depth != nullptr)
                pending.depth->loadAction = kLoadActionLoad;
        }
    }
    framebuffer.Flush();
    ClearBoundTarget(clearFlags, color, depth, stencil);
}

// Reads the applied set-up, so pending targets must have been flushed first. Flags 1, 2 and 4 ask
// for colour, depth and stencil, and a part the target lacks is dropped: flags 7 with a colour
// target and a depth surface without stencil clear colour and depth. The current blend, depth or
// stencil record of a part being cleared must not be null.
void GfxDeviceGLES::ClearBoundTarget(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    const RenderTargetSetup& applied = GetFramebuffer().GetAppliedSetup();
    const bool clearColor = (clearFlags & 1) && !IsNoneSurfaceGLES(applied.color[0]);
    const bool depthPresent = !IsNoneSurfaceGLES(applied.depth);
    const bool clearDepth = (clearFlags & 2) && depthPresent;
    const bool clearStencil = (clearFlags & 4) && depthPresent && HasStencilFormatGLES(applied.depth);
    GLbitfield bits = 0;
    if (clearColor)
    {
        // glClear obeys the colour mask, so all four channels are opened first. The variant stays
        // applied and is recorded in m_State, so the next SetBlendState compares against what GL
        // really holds.
        ApplyBlendState(BlendVariantWithMask(m_State.blendState, 15));
        bits |= GL_COLOR_BUFFER_BIT;
        if (gGraphicsCaps.gl.hasCoverageSample)
            bits |= GL_COVERAGE_BUFFER_BIT_NV;
    }
    if (clearDepth)
    {
        // A masked-off depth write would block the clear in the same way; the compare function is
        // left unchanged.
        GfxDepthState writes = m_State.depthState->sourceState;
        writes.depthWrite = 1;
        ApplyDepthState(static_cast<const DeviceDepthStateGLES*>(CreateDepthState(writes)));
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (clearStencil)
    {
        GfxStencilState writes = m_State.stencilState->sourceState;
        // The stencil clear obeys its write mask too, and 255 opens all 8 bits.
        writes.writeMask = 255;
        SetStencilState(CreateStencilState(writes), m_State.stencilRef);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    const float values[4] = {color.r, color.g, color.b, color.a};
    m_Api.Clear(bits, values, depth, stencil);
}
