#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class RenderingCommandBuffer;
class ShaderPropertyBlock;

// The command numbers of a rendering command buffer's stream.
enum RenderingCommand : uint32_t
{
    kRenderingCommandDrawRenderer = 0,
    kRenderingCommandDrawMesh = 1,
    kRenderingCommandDrawProcedural = 2,
    kRenderingCommandDrawProceduralIndirect = 3,
    kRenderingCommandSetRenderTarget = 4,
    kRenderingCommandSetRenderTargets = 5,
    kRenderingCommandBlit = 6,
    kRenderingCommandClear = 7,
    kRenderingCommandGetTemporaryTexture = 8,
    kRenderingCommandReleaseTemporaryTexture = 9,
    kRenderingCommandSetGlobalFloat = 10,
    kRenderingCommandSetGlobalVector = 11,
    kRenderingCommandSetGlobalMatrix = 12,
    kRenderingCommandSetGlobalTexture = 13,
    kRenderingCommandIssuePluginEvent = 14,
};

// A render target as commands name it: a render texture's instance ID, a built-in type (1 to 14:
// the rendering camera's targets) or a temporary texture's property name (-1: none).
struct CommandBufferRenderTarget
{
    int32_t textureInstanceID = 0;
    int32_t builtinType = 0;
    int32_t temporaryName = -1;

    static CommandBufferRenderTarget Texture(int32_t instanceID) { return {instanceID, 0, -1}; }
    static CommandBufferRenderTarget Builtin(int32_t type) { return {0, type, -1}; }
    static CommandBufferRenderTarget Temporary(int32_t name) { return {0, 0, name}; }
};

// Writes the command stream: each command at a 4-byte boundary with its number, the fields in
// order, property data after the fixed part, command 14's callback at an 8-byte boundary. The
// engine records nothing itself; programs (and tests) do.
class RenderingCommandBufferRecorder
{
public:
    void DrawRenderer(int32_t renderer, int32_t material, int16_t submesh, int16_t pass);
    void DrawMesh(const Matrix4x4f& matrix, int32_t mesh, int32_t material, int16_t submesh, int16_t pass, const ShaderPropertyBlock* properties);
    void DrawProcedural(const Matrix4x4f& matrix, int32_t material, int32_t pass, int32_t topology, int32_t vertexCount, int32_t instanceCount,
                        const ShaderPropertyBlock* properties);
    void DrawProceduralIndirect(const Matrix4x4f& matrix, int32_t material, int32_t pass, int32_t topology, ComputeBufferID arguments,
                                uint32_t argumentsOffset, const ShaderPropertyBlock* properties);
    void SetRenderTarget(const CommandBufferRenderTarget& target, int32_t mipLevel = 0, int32_t cubeFace = -1);
    void SetRenderTargets(int32_t colorCount, const CommandBufferRenderTarget* colors, const CommandBufferRenderTarget& depth, int32_t mipLevel = 0,
                          int32_t cubeFace = -1);
    void Blit(const CommandBufferRenderTarget& source, const CommandBufferRenderTarget& destination, int32_t material = 0, int16_t pass = -1);
    void Clear(const ColorRGBAf& color, uint32_t clearFlags, float depth, int32_t stencil);
    void GetTemporaryTexture(int32_t name, int32_t width, int32_t height, int32_t format, int32_t depth, int32_t filterMode, int32_t readWrite,
                             int32_t antiAliasing);
    void ReleaseTemporaryTexture(int32_t name);
    void SetGlobalFloat(int32_t name, float value);
    void SetGlobalVector(int32_t name, const float value[4]);
    void SetGlobalMatrix(int32_t name, const Matrix4x4f& value);
    void SetGlobalTexture(int32_t name, const CommandBufferRenderTarget& target);
    void IssuePluginEvent(GfxPluginEventCallback callback, int32_t eventID);
    // Any 32-bit word, as a damaged stream would have it.
    void Word(uint32_t value);

    const std::vector<uint8_t>& GetBytes() const { return m_Bytes; }
    void ApplyTo(RenderingCommandBuffer& buffer) const;

private:
    void Begin(uint32_t command);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void U32(uint32_t value);
    void F32(float value);
    void I16Pair(int16_t a, int16_t b);
    void Matrix(const Matrix4x4f& matrix);
    void Target(const CommandBufferRenderTarget& target);
    void Properties(const ShaderPropertyBlock* properties);
    void AlignTo(size_t alignment);

    std::vector<uint8_t> m_Bytes;
};
