#pragma once
#include <cstdint>
#include <string>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/GfxDevice/Core/GfxDeviceTypes.h"

class GfxDeviceGLES;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceStencilState;
struct DeviceRasterState;

// Copies a texture into the bound framebuffer with one textured triangle over the viewport (the
// caller has flushed the device's pending target).
// Belongs to one GL context. Variant 0 writes alpha 1, variant 1 keeps the source alpha.
class QuadBlitterGLES
{
public:
    static const char* const kVertexSource;
    static const char* const kFragmentTemplate;
    // The fragment text of a variant.
    static std::string FormatFragmentSource(int variant);

    QuadBlitterGLES() = default;
    QuadBlitterGLES(const QuadBlitterGLES&) = delete;
    QuadBlitterGLES& operator=(const QuadBlitterGLES&) = delete;

    // Builds once; true when a program exists.
    bool Init(GfxDeviceGLES& device, int variant);
    // Deletes through the context that built it; when another context is current the names
    // belong to that one's objects, so they are only forgotten.
    void Release();
    // Clears every field without deleting (the context that owned the objects is gone).
    void Forget();
    void Blit(GfxDeviceGLES& device, TextureID texture);
    // uv: offset u, v, then scale u, v (texCoord = uv × scale + offset).
    void BlitWithUV(GfxDeviceGLES& device, TextureID texture, const float uv[4]);
    // A texel rectangle of the texture into a viewport; the device's viewport and scissor come back.
    void BlitRect(GfxDeviceGLES& device, int textureWidth, int textureHeight, TextureID texture, int x, int y, int width, int height,
                  const RectInt& destination);
    uint32_t GetProgram() const { return m_Program; }

private:
    void* m_OwnerContext = nullptr; // the native context current at Init
    uint32_t m_Program = 0;
    uint32_t m_VertexBuffer = 0;
    uint32_t m_IndexBuffer = 0;
    int32_t m_TextureLocation = -1;
    int32_t m_UVLocation = -1;
    const DeviceDepthState* m_DepthState = nullptr;
    const DeviceStencilState* m_StencilState = nullptr;
    const DeviceBlendState* m_BlendState = nullptr;
    const DeviceRasterState* m_RasterState = nullptr;
};
