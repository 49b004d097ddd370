/*
 * Hands out drawables over a ring of three textures. NextDrawable rebuilds the ring when the
 * layer's size or pixel format changes. Present reports back through NotePresented, which can run
 * on the queue's worker thread, so the last texture is kept under a mutex.
 */
#include "Platform/Metal/Layer.h"
#include "Platform/Metal/Device.h"

namespace mtl
{
void Drawable::Present()
{
    // exchange lets only the first call through, so a drawable counts once.
    if (m_Presented.exchange(true, std::memory_order_acq_rel))
        return;
    m_Layer.NotePresented(m_Texture);
}

MetalLayer::MetalLayer() = default;
MetalLayer::~MetalLayer() = default;

DrawableRef MetalLayer::NextDrawable()
{
    if (device == nullptr || !m_DrawablesAvailable || drawableWidth == 0 || drawableHeight == 0)
        return nullptr;
    ++m_HandedOut;
    if (!m_TexturesAvailable)
        return MakeRef<Drawable>(*this, nullptr);
    const bool sizeChanged = !m_Textures.empty() && (m_Textures[0]->GetWidth() != drawableWidth || m_Textures[0]->GetHeight() != drawableHeight ||
                                                     m_Textures[0]->GetPixelFormat() != pixelFormat);
    if (m_Textures.empty() || sizeChanged)
    {
        m_Textures.clear();
        for (int i = 0; i < 3; ++i)
        {
            TextureRef texture = device->NewTextureWithDescriptor(TextureDescriptor::Texture2D(pixelFormat, drawableWidth, drawableHeight, false));
            if (texture == nullptr)
                return nullptr;
            texture->SetLabel("CAMetalLayer Drawable");
            m_Textures.push_back(std::move(texture));
        }
        m_Next = 0;
    }
    TextureRef texture = m_Textures[m_Next];
    // Cycles 0, 1, 2, 0, so the fourth drawable reuses the first texture.
    m_Next = (m_Next + 1) % m_Textures.size();
    return MakeRef<Drawable>(*this, std::move(texture));
}

void MetalLayer::NotePresented(const TextureRef& texture)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_LastPresented = texture;
    }
    // Raised after the texture is stored, so a reader that sees the new count also finds that
    // texture or a later one.
    m_Presented.fetch_add(1, std::memory_order_acq_rel);
}

TextureRef MetalLayer::GetLastPresentedTexture() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_LastPresented;
}
}
