#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/Core/GeometryJobs.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/Core/VertexDeclaration.h"

// The objects a device client hands out in place of the real device's: each holds the real object
// once it exists (created at once when the client forwards, later by the worker when it records).
// The worker writes only the real-object fields; the client reads them only when it forwards.

// Render-state records: the descriptor first (what callers read), then the real state.
struct ClientDeviceBlendState : DeviceBlendState { DeviceBlendState* realState = nullptr; };
struct ClientDeviceDepthState : DeviceDepthState { DeviceDepthState* realState = nullptr; };
struct ClientDeviceStencilState : DeviceStencilState { DeviceStencilState* realState = nullptr; };
struct ClientDeviceRasterState : DeviceRasterState { DeviceRasterState* realState = nullptr; };

// What the client hands out wherever the interface deals in render surfaces.
struct ClientDeviceRenderSurface : RenderSurfaceBase
{
    enum Usage : int32_t
    {
        kUsageNone = 0,
        kUsageCleared = 1,
        kUsageDrawn = 2,
        kUsageLeftWithContent = 3, // unbound by SetRenderTargets while holding content
    };
    RenderSurfaceBase* realSurface = nullptr;
    int32_t dimension = kTexDim2D;
    int32_t creationFlags = 0;
    int32_t usageFlags = kUsageNone;
};

// Index and vertex buffers: the description the client keeps, the staging block of a write the
// client holds between begin and end, the real buffer.
template<class Base>
struct ThreadedBuffer : Base
{
    void* staging = nullptr;
    int64_t stagingOffset = 0;
    int64_t stagingSize = 0;
    Base* realBuffer = nullptr;
};
using ThreadedIndexBuffer = ThreadedBuffer<IndexBuffer>;
using ThreadedVertexBuffer = ThreadedBuffer<VertexBuffer>;

class ThreadedGPUSkinPoseBuffer : public GpuSkinPoseBuffer
{
public:
    int32_t boneCount = 0;
    GpuSkinPoseBuffer* realBuffer = nullptr;
};

class ThreadedVertexDeclaration : public VertexDeclaration
{
public:
    VertexDeclaration* realDeclaration = nullptr;
    bool created = false;
};

// The client's declarations: one wrapper per layout, asked of the real device once.
class ThreadedVertexDeclarationCache : public VertexDeclarationCache
{
public:
    ~ThreadedVertexDeclarationCache() override { Clear(); }

protected:
    VertexDeclaration* CreateVertexDeclaration(const VertexChannelLayout& layout) override;
    void DestroyVertexDeclaration(VertexDeclaration* declaration) override;
};

// Compute holders: the handle the client answers is the holder's address.
struct ClientComputeProgram { ComputeProgramHandle realProgram = nullptr; };
struct ClientConstantBuffer
{
    ConstantBufferHandle realBuffer = nullptr;
    int32_t size = 0;
};

// The real object behind a client object; null stays null.
inline DeviceBlendState* RealOf(const DeviceBlendState* state) { return state != nullptr ? static_cast<const ClientDeviceBlendState*>(state)->realState : nullptr; }
inline DeviceDepthState* RealOf(const DeviceDepthState* state) { return state != nullptr ? static_cast<const ClientDeviceDepthState*>(state)->realState : nullptr; }
inline DeviceStencilState* RealOf(const DeviceStencilState* state) { return state != nullptr ? static_cast<const ClientDeviceStencilState*>(state)->realState : nullptr; }
inline DeviceRasterState* RealOf(const DeviceRasterState* state) { return state != nullptr ? static_cast<const ClientDeviceRasterState*>(state)->realState : nullptr; }
inline RenderSurfaceBase* RealOf(const RenderSurfaceBase* surface) { return surface != nullptr ? static_cast<const ClientDeviceRenderSurface*>(surface)->realSurface : nullptr; }
inline IndexBuffer* RealOf(IndexBuffer* buffer) { return buffer != nullptr ? static_cast<ThreadedIndexBuffer*>(buffer)->realBuffer : nullptr; }
inline VertexBuffer* RealOf(VertexBuffer* buffer) { return buffer != nullptr ? static_cast<ThreadedVertexBuffer*>(buffer)->realBuffer : nullptr; }
inline GpuSkinPoseBuffer* RealOf(GpuSkinPoseBuffer* buffer) { return buffer != nullptr ? static_cast<ThreadedGPUSkinPoseBuffer*>(buffer)->realBuffer : nullptr; }
inline VertexDeclaration* RealOf(VertexDeclaration* declaration) { return declaration != nullptr ? static_cast<ThreadedVertexDeclaration*>(declaration)->realDeclaration : nullptr; }
inline ComputeProgramHandle RealComputeProgram(ComputeProgramHandle program) { return program != nullptr ? static_cast<ClientComputeProgram*>(program)->realProgram : nullptr; }
inline ConstantBufferHandle RealConstantBuffer(ConstantBufferHandle buffer) { return buffer != nullptr ? static_cast<ClientConstantBuffer*>(buffer)->realBuffer : nullptr; }
inline std::vector<ConstantBufferHandle> RealConstantBuffers(int count, const ConstantBufferHandle* holders)
{
    std::vector<ConstantBufferHandle> real;
    for (int i = 0; i < count; ++i)
        real.push_back(RealConstantBuffer(holders[i]));
    return real;
}
// Geometry-job instructions as the real device takes them: its own buffers in place of the client's.
inline std::vector<GeometryJobInstruction> RealGeometryJobInstructions(const GeometryJobInstruction* instructions, int count)
{
    std::vector<GeometryJobInstruction> real(instructions, instructions + count);
    for (GeometryJobInstruction& instruction : real)
    {
        instruction.vertexBuffer = RealOf(instruction.vertexBuffer);
        instruction.indexBuffer = RealOf(instruction.indexBuffer);
    }
    return real;
}
// The holders take back the real buffers, which the device may have exchanged for fresh ones.
inline void StoreRealConstantBuffers(int count, const ConstantBufferHandle* holders, const std::vector<ConstantBufferHandle>& real)
{
    for (int i = 0; i < count; ++i)
        if (holders[i] != nullptr)
            static_cast<ClientConstantBuffer*>(holders[i])->realBuffer = real[static_cast<size_t>(i)];
}
