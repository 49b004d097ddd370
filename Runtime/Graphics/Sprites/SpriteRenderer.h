#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Graphics/Renderers/BatchInstance.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"

// Draws one sprite tinted by a colour. There is no mesh: each draw streams the sprite's vertices
// and indices into the device's dynamic buffer, one sprite at a time or many baked into world space
// in one dynamic batch of at most 2048 indices. The sprite's textures reach the shader through the
// renderer's own property block, refreshed on load and whenever the sprite changes. Main thread.
class SpriteRenderer : public Renderer
{
    ORLEN_DECLARE_OBJECT_CLASS(SpriteRenderer, Renderer, false)
public:
    // Indices a batched run holds at most.
    static constexpr uint32_t kMaxBatchIndices = 2048;

    SpriteRenderer(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();
    // Looks up the built-in "Sprites-Default.mat" (end of graphics initialisation); new renderers
    // get it in their one material slot.
    static void LoadDefaultMaterial();
    static Orlen::Material* GetDefaultSpriteMaterial();

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override;
    void ResetFromContext() override;
    void UpdateLocalAABB() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const ChannelBindingMap& channels) override;
    bool SupportsRenderMultiple() const override { return true; }
    // instances is a BatchInstanceList.
    void RenderMultiple(const void* instances, const ChannelBindingMap& channels) override;

    void SetSprite(PPtr<Sprite> sprite);
    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }

    // The sprite's textures into the renderer's property block, whose hash is then recomputed.
    void UpdateSpriteProperties();
    // True with both counts when the sprite resolves and has vertices and indices; else 0 and 0.
    bool GetGeometrySize(uint32_t& indexCount, uint32_t& vertexCount) const;
    // The sprite's vertex and index arrays when both are non-empty, else null and null.
    void GetGeometryPointers(const SpriteVertex*& vertices, const uint16_t*& indices) const;
    // The tint as the vertices carry it: linear in linear colour space, then to bytes.
    ColorRGBA32 GetVertexColor() const;

    // Draws instances [0, count) as one dynamic batch.
    static void FlushSpriteBatch(const BatchInstance* instances, uint32_t count, uint32_t totalIndices, uint32_t totalVertices,
                                 const ChannelBindingMap& channels);

private:
    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
};

// The channels of a sprite draw for the applied pass's mask: position, colour and texture
// coordinate 0 always, normal and tangent when the pass reads them.
inline uint32_t GetSpriteChannelMask(uint32_t passChannelMask)
{
    return (passChannelMask & 0x82u) | 0x0Du;
}
// The packed size of those channels: 24, plus 12 with a normal, plus 16 with a tangent.
uint32_t GetSpriteVertexStride(uint32_t spriteChannels);

// Writes a sprite's vertices through the matrix into a chunk (normals with channel bit 1, tangents
// with bit 7 as well) and copies its indices plus indexOffset.
void FillSpriteChunk(const Matrix4x4f& matrix, uint16_t* destinationIndices, uint32_t channelMask, uint8_t* destinationVertices,
                     const SpriteVertex* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount, uint32_t color,
                     uint32_t indexOffset);

void RegisterClassCallbacks_SpriteRenderer();
