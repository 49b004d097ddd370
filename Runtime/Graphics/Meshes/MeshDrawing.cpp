/*
 * Turns requests to draw meshes, procedural geometry and a full-screen quad, and to bind render
 * targets, into calls on a GfxDevice. Mesh draws run as a chain: DrawMeshForCanvas calls
 * DrawMeshRaw, which gets buffers from the mesh and hands them to DrawMeshSubMeshBuffers, where
 * the index range is chosen and the draw issued. The procedural draws check the graphics caps
 * first, draw without mesh buffers, and then enter themselves in the frame statistics. Binding
 * render targets also changes the surfaces passed in, because their load and store actions are
 * consumed.
 */
#include "Runtime/Graphics/Meshes/MeshDrawing.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/GfxDevice/Core/ChannelBindingMap.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/GfxDevice/Core/GraphicsCaps.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
// The device's program slots of tessellation: a strip submesh is drawn as its triangle list then.
constexpr int kMeshDrawingHullStage = 4;
constexpr int kMeshDrawingDomainStage = 5;

// Adds one batch and one draw call however many instances were drawn, so it belongs once after
// each device draw. Both procedural paths reach it only when the draw was not refused.
void CountProceduralBatch(GfxDevice& device, int primitives, int vertices)
{
    GfxDeviceStats::DrawCounters& draws = device.GetFrameStats().Draws();
    draws.batches += 1;
    draws.drawCalls += 1;
    draws.primitives += primitives;
    draws.vertices += vertices;
    draws.primitivesSecondCount += vertices;
}
} // namespace

void DrawMeshSubMeshBuffers(const MeshBuffers& buffers, const Mesh& mesh, const ChannelBindingMap& channels, int subMeshIndex)
{
    const uint32_t count = mesh.GetSubMeshCount();
    // The zero case is handled apart because count - 1 would wrap to the largest uint32_t. With 3
    // submeshes last is 2, so a request for 7 draws submesh 2.
    const uint32_t last = count == 0 ? 0 : count - 1;
    const uint32_t index = std::min(static_cast<uint32_t>(subMeshIndex), last);
    GfxDevice& device = GetGfxDevice();
    const bool tessellating = device.IsShaderActive(kMeshDrawingHullStage) || device.IsShaderActive(kMeshDrawingDomainStage);
    if (count == 0)
        return;
    // The range depends on the shaders bound at this moment, so the pass must be set on the device
    // before this call.
    const DrawBuffersRange range = mesh.GetSubMeshDrawRange(index, tessellating);
    if (range.vertexCount == 0)
        return;
    device.DrawBuffers(buffers.indexBuffer, buffers.vertexStreams, static_cast<int>(buffers.vertexStreamCount), &range, 1,
                       buffers.vertexDecl, &channels);
}

void DrawMeshRaw(const ChannelBindingMap& channels, Mesh& mesh, int subMeshIndex, const Mesh* extraStreamsMesh)
{
    MeshBuffers buffers;
    mesh.GetDrawBuffers(buffers, channels.GetChannelMask(), extraStreamsMesh, 0);
    if (buffers.indexBuffer == nullptr)
        return;
    DrawMeshSubMeshBuffers(buffers, mesh, channels, subMeshIndex);
}

void DrawMeshForCanvas(const ChannelBindingMap& channels, Mesh& mesh, uint32_t)
{
    // The copy through the dynamic buffer serves renderer kinds no device of this system has.
    DrawMeshRaw(channels, mesh, 0, nullptr);
}

void DrawProceduralInstanced(int topology, int vertexCount, int instanceCount)
{
    // Counts of 0 and 1 pass this test, so a plain draw still works on a device without
    // instancing.
    if (instanceCount >= 2 && !gGraphicsCaps.hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometry(topology, vertexCount, instanceCount);
    // The same total goes into the primitive and the vertex counters, whatever the topology: 6
    // vertices in 4 instances count as 24 of each.
    const int total = vertexCount * instanceCount;
    CountProceduralBatch(device, total, total);
}

void DrawProceduralIndirect(int topology, ComputeBufferID argumentsBuffer, uint32_t argumentsOffset)
{
    if (!gGraphicsCaps.hasInstancing || !gGraphicsCaps.gl.hasDrawIndirect)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (argumentsBuffer == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometryIndirect(topology, argumentsBuffer, argumentsOffset);
    // The real counts are in the arguments buffer on the GPU and are not read back here, so the
    // statistics record a nominal 1 and 1.
    CountProceduralBatch(device, 1, 1);
}

void DrawFullScreenQuadWithPass(GfxDevice& device, const ChannelBindingMap* channels, bool flipY, float uMax, float vMax)
{
    // Only v is swapped between the two edges; the corner positions and their order stay the same,
    // so flipping does not change the winding. With vMax 0.5 and flipY, v is 0.5 at y 0 and 0 at y
    // 1.
    const float vBottom = flipY ? vMax : 0.0f;
    const float vTop = flipY ? 0.0f : vMax;
    device.ImmediateBegin(kPrimitiveQuads, channels);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The texture coordinate is set before each vertex because an immediate vertex takes the
    // attributes current when it is issued.
    device.ImmediateTexCoordAll(0.0f, vBottom, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(0.0f, vTop, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(uMax, vTop, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(uMax, vBottom, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

void SetRenderTargetsOnDevice(GfxDevice& device, int colorCount, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                              int mipLevel, int face, uint32_t flags)
{
    RenderTargetSetup setup;
    setup.cubeFace = 0;
    // A negative count binds no colour surface, and a count above kMaxSupportedRenderTargets is
    // cut so the writes stay inside the setup arrays.
    const int count = std::clamp(colorCount, 0, kMaxSupportedRenderTargets);
    setup.colorCount = count;
    for (int i = 0; i < count; ++i)
    {
        RenderSurfaceBase* surface = colorSurfaces != nullptr ? colorSurfaces[i] : nullptr;
        setup.color[i] = surface;
        // A null entry still takes up its slot, so later surfaces keep their index; its actions
        // stay as RenderTargetSetup was constructed.
        if (surface == nullptr)
            continue;
        setup.colorLoadActions[i] = surface->loadAction;
        setup.colorStoreActions[i] = surface->storeAction;
        // The actions are copied into the setup before this reset. A surface listed in two slots
        // therefore gives its actions to the first and 0 to the second.
        surface->loadAction = 0;
        surface->storeAction = 0;
    }
    // The single colour actions mirror slot 0, so they must be read after the loop has filled it.
    setup.colorLoadAction = setup.colorLoadActions[0];
    setup.colorStoreAction = setup.colorStoreActions[0];
    setup.depth = depthSurface;
    if (depthSurface != nullptr)
    {
        setup.depthLoadAction = depthSurface->loadAction;
        setup.depthStoreAction = depthSurface->storeAction;
        depthSurface->loadAction = 0;
        depthSurface->storeAction = 0;
    }
    setup.mipLevel = mipLevel;
    setup.cubeFace = face;
    setup.flags = flags;
    device.SetRenderTargets(setup);
}
