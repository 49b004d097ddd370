#pragma once
#include <cstdint>
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class ChannelBindingMap;
class GfxDevice;
class Mesh;
struct MeshBuffers;

// The device calls behind "draw this mesh now", procedural draws and render-target binding. Main
// thread only; nothing here keeps state between calls.

// One submesh from buffers the mesh already handed out. subMeshIndex is clamped as unsigned to the
// last submesh, so -1 and any index past the end draw the last one. An empty range draws nothing.
void DrawMeshSubMeshBuffers(const MeshBuffers& buffers, const Mesh& mesh, const ChannelBindingMap& channels, int subMeshIndex);
// Fetches the mesh's draw buffers (uploading changed geometry) for the pass's channels, with the
// extra mesh's streams after the mesh's own, and draws one submesh. No index buffer: nothing.
void DrawMeshRaw(const ChannelBindingMap& channels, Mesh& mesh, int subMeshIndex, const Mesh* extraStreamsMesh);
// A UI canvas mesh: submesh 0 through DrawMeshRaw on every device of this system.
void DrawMeshForCanvas(const ChannelBindingMap& channels, Mesh& mesh, uint32_t vertexChannelMask);

// Geometry without vertex buffers. Refused with "Can't do instanced Graphics.DrawProcedural" when
// more than one instance is asked of a device without instancing.
void DrawProceduralInstanced(int topology, int vertexCount, int instanceCount);
// Counts from a GPU buffer: "Can't do indirect Graphics.DrawProcedural" without instancing and
// indirect draws, "Graphics.DrawProcedural with invalid buffer" for buffer 0.
void DrawProceduralIndirect(int topology, ComputeBufferID argumentsBuffer, uint32_t argumentsOffset);

// A 0..1 quad at z 0.1 in white, u from 0 to uMax and v from 0 to vMax (vMax at the bottom when
// flipY), through the immediate geometry of the device.
void DrawFullScreenQuadWithPass(GfxDevice& device, const ChannelBindingMap* channels, bool flipY, float uMax, float vMax);

// Binds colour surfaces and a depth surface. Each surface's pending load and store actions go into
// this one bind and are reset to 0 on the surface, so a requested action applies once.
void SetRenderTargetsOnDevice(GfxDevice& device, int colorCount, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                              int mipLevel, int face, uint32_t flags);
