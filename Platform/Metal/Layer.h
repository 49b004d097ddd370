#pragma once
#include <atomic>
#include <memory>
#include <vector>
#include "Platform/Metal/Resources.h"

namespace mtl
{
class Device;
class MetalLayer;

// One frame's texture of a layer; presented through a command buffer.
class Drawable : public Object
{
public:
    Drawable(MetalLayer& layer, TextureRef texture) : m_Layer(layer), m_Texture(std::move(texture)) {}
    const TextureRef& GetTexture() const { return m_Texture; }
    // Run when the command buffer that presents it has completed.
    void Present();
    bool IsPresented() const { return m_Presented.load(std::memory_order_acquire); }

private:
    MetalLayer& m_Layer;
    TextureRef m_Texture;
    std::atomic<bool> m_Presented{false};
};
using DrawableRef = Ref<Drawable>;

// The layer the shell renders into: three drawable textures of the drawable size, handed out in
// turn. Tests can make it run out of drawables, or hand out drawables without a texture.
class MetalLayer
{
public:
    MetalLayer();
    ~MetalLayer();
    MetalLayer(const MetalLayer&) = delete;
    MetalLayer& operator=(const MetalLayer&) = delete;

    Ref<Device> device;
    PixelFormat pixelFormat = PixelFormatBGRA8Unorm;
    bool presentsWithTransaction = false;
    bool drawsAsynchronously = false;
    bool framebufferOnly = true;
    bool opaque = false;
    double backgroundColor[4] = {0.0, 0.0, 0.0, 0.0};
    uint64_t drawableWidth = 0, drawableHeight = 0;

    // Null when no drawable is available (or no device is set).
    DrawableRef NextDrawable();
    void SetDrawablesAvailable(bool available) { m_DrawablesAvailable = available; }
    void SetDrawableTexturesAvailable(bool available) { m_TexturesAvailable = available; }

    int GetPresentedCount() const { return m_Presented.load(std::memory_order_acquire); }
    int GetHandedOutCount() const { return m_HandedOut; }
    // The texture of the drawable presented last; null before the first.
    TextureRef GetLastPresentedTexture() const;

private:
    friend class Drawable;
    void NotePresented(const TextureRef& texture);
    std::vector<TextureRef> m_Textures;
    size_t m_Next = 0;
    bool m_DrawablesAvailable = true;
    bool m_TexturesAvailable = true;
    int m_HandedOut = 0;
    std::atomic<int> m_Presented{0};
    TextureRef m_LastPresented;
    mutable std::mutex m_Mutex;
};
}
