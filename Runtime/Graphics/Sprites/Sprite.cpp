/*
 * Derives what drawing and layout need from a loaded sprite: texture coordinates, bounds, margins
 * and nine-slice rectangles. Loading first checks the indices against the vertices, then computes
 * the coordinates, which stay as they are until the dirty flag is set again or a caller forces
 * them. Batched draws leave a fence on the sprite, and destruction waits for it before telling the
 * linked users and letting the arrays go. The layout query at the end hands the rectangle, scale
 * and bounds to rect transforms.
 */
#include "Runtime/Graphics/Sprites/Sprite.h"
#include <cmath>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/Foundation/Threads/MainThreadCheck.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/InstanceIDMap.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformSprite.h"
#include "Runtime/GfxDevice/Core/GfxDevice.h"
#include "Runtime/Graphics/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    m_Users.MakeHead();
}

Sprite::~Sprite()
{
    // The wait for batched draws is in CleanupBeforeDestroy, so that has to run before the arrays
    // are released here.
    m_RD.indices.clear_dealloc();
    m_RD.vertices.clear_dealloc();
}

void Sprite::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    // Draws copy the indices straight into the device's buffers: stored ones past the vertices
    // would make it read outside the sprite's geometry, so such a sprite loads empty.
    const size_t vertexCount = m_RD.vertices.size();
    for (uint16_t index : m_RD.indices)
    {
        if (index < vertexCount)
            continue;
        ErrorStringObject(Format("Failed loading sprite. Some indices are referencing out of bounds vertices. IndexCount: %d, VertexCount: %d",
                                 int(m_RD.indices.size()), int(vertexCount)),
                          GetInstanceID());
        // The message above reads the index count, so clearing comes after it; with 4 vertices,
        // indices 0 to 3 pass and a 4 empties both arrays.
        m_RD.indices.clear_dealloc();
        m_RD.vertices.clear_dealloc();
        // The loop runs over the array just cleared, so it has to stop here.
        break;
    }
    // The pivot as a fraction of the texture rectangle, computed the way the stored data was made.
    const Rectf& t = m_RD.textureRect;
    const float w = t.width;
    const float h = t.height;
    // Each term reduces to 0.5 + offset / size: a 64 pixel wide rectangle with an offset of 16
    // gives 0.75.
    const Vector2f pivot(((t.x + w * 0.5f + m_Offset.x) - t.x) / w, ((t.y + h * 0.5f + m_Offset.y) - t.y) / h);
    GenerateUVs(false, pivot, m_Rect);
}

void Sprite::CleanupBeforeDestroy()
{
    // Batched draws read the arrays in place: they must be done with them before the arrays go.
    if (m_GPUFenceValid)
    {
        if (IsGfxDeviceCreated())
            GetGfxDevice().WaitOnCPUFence(m_GPUFence);
        m_GPUFenceValid = false;
    }
    for (SpriteUserNode* node = m_Users.next; node != &m_Users;)
    {
        // The next node is read first, because unlinking changes this one and the callback may
        // destroy its owner.
        SpriteUserNode* next = node->next;
        node->RemoveFromList();
        if (node->user != nullptr)
            node->user->OnSpriteNotification(*this, 0);
        node = next;
    }
    NamedObject::CleanupBeforeDestroy();
}

AABB Sprite::GetBounds(float x, float y) const
{
    const float ppu = m_PixelsToUnits;
    const float width = m_Rect.width / ppu;
    const float height = m_Rect.height / ppu;
    // The offset runs from centre to pivot, so it is subtracted: a 200 x 100 pixel rectangle at
    // 100 pixels per unit with offset (50, 0) and the pivot at the origin is centred at (-0.5, 0)
    // with extents (1, 0.5, 0.1).
    const Vector3f center(x - m_Offset.x / ppu, y - m_Offset.y / ppu, 0.0f);
    return AABB(center, Vector3f(std::fabs(width) * 0.5f, std::fabs(height) * 0.5f, 0.1f));
}

Vector4f Sprite::GetOuterUV() const
{
    const Texture2D* texture = m_RD.texture.Resolve();
    if (texture == nullptr)
        return Vector4f(0, 0, 1, 1);
    const float w = float(texture->GetGLWidth());
    const float h = float(texture->GetGLHeight());
    const Rectf& r = m_RD.textureRect;
    return Vector4f(r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h);
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& r = m_RD.textureRect;
    const Vector2f& o = m_RD.textureRectOffset;
    // A 100 pixel wide rectangle holding an 80 pixel textureRect at offset 15 has margins 15 and
    // 100 - (15 + 80) = 5.
    return Vector4f(o.x, o.y, m_Rect.width - (o.x + r.width), m_Rect.height - (o.y + r.height));
}

Vector4f Sprite::GetInnerUV() const
{
    const Texture2D* texture = m_RD.texture.Resolve();
    if (texture == nullptr)
        return Vector4f(0, 0, 1, 1);
    const float w = float(texture->GetGLWidth());
    const float h = float(texture->GetGLHeight());
    const Vector4f padding = GetPadding();
    const Rectf& r = m_RD.textureRect;
    // Borders count from the full rectangle but textureRect has lost the margins, so a border of
    // 12 with a margin of 4 moves the edge in by 8 pixels.
    return Vector4f((r.x + m_Border.x - padding.x) / w, (r.y + m_Border.y - padding.y) / h,
                    (r.x + r.width - (m_Border.z - padding.z)) / w, (r.y + r.height - (m_Border.w - padding.w)) / h);
}

void Sprite::GenerateUVs(bool force, const Vector2f& p, const Rectf& rect)
{
    ORLEN_ASSERT_MAIN_THREAD();
    if (!m_UVDirty && !force)
        return;
    const Texture2D* texture = m_RD.texture.Resolve();
    if (texture == nullptr)
        return;
    const float W = float(texture->GetGLWidth());
    const float H = float(texture->GetGLHeight());
    const Vector4f& t = m_RD.uvTransform;
    // The sprite's own span of the texture: a flip mirrors inside it, not across the whole page.
    const float uMin = (t.y - rect.width * p.x) / W;
    // t.y is the pivot's texture pixel. With W 256, t.y 96, both widths 64 and pivot 0.5, uMin is
    // (96 - 32) / 256 = 0.25 and uMax 0.5, so a flip turns u 0.3 into 0.45.
    const float uMax = (m_RD.textureRect.width + t.y - rect.width * p.x) / W;
    const float vMin = (t.w - rect.height * p.y) / H;
    const float vMax = (m_RD.textureRect.height + t.w - rect.height * p.y) / H;
    const uint32_t rotation = GetSpritePackingRotation(m_RD.settingsRaw);
    if (rotation <= 4)
    {
        for (SpriteVertex& vertex : m_RD.vertices)
        {
            const float x = vertex.pos.x;
            const float y = vertex.pos.y;
            const float u = (x * t.x + t.y) / W;
            const float v = (y * t.z + t.w) / H;
            switch (rotation)
            {
                case 0: vertex.uv = Vector2f(u, v); break;
                case 1: vertex.uv = Vector2f(uMin + uMax - u, v); break;
                case 2: vertex.uv = Vector2f(u, vMin + vMax - v); break;
                case 3: vertex.uv = Vector2f(uMin + uMax - u, vMin + vMax - v); break;
                // A quarter turn swaps the axes: u comes from y and v from x.
                case 4: vertex.uv = Vector2f((y * t.x + t.y) / W, (x * t.z + t.w) / H); break;
            }
        }
    }
    m_UVDirty = false;
}

void MarkAllSpritesForUVUpdate()
{
    ORLEN_ASSERT_MAIN_THREAD();
    dynamic_array<Object*> sprites(kMemTempAlloc);
    // Only flags are set here; a sprite's coordinates change at its next GenerateUVs call that
    // finds a texture.
    CollectLiveObjectsOfClass(Sprite::kClassID, sprites, false);
    for (Object* object : sprites)
        static_cast<Sprite*>(object)->MarkUVDirty();
}

namespace
{
// Sizes a rect transform after the sprite of the SpriteRenderer beside it.
class SpriteLayoutQuery final : public ISpriteLayoutQuery
{
public:
    bool GetSpriteLayoutFacts(Component& component, SpriteLayoutFacts& facts) override
    {
        // A class-212 component without this library's class (a stand-in) names no sprite.
        SpriteRenderer* renderer = dynamic_cast<SpriteRenderer*>(&component);
        const Sprite* sprite = renderer != nullptr ? renderer->GetSprite().Resolve() : nullptr;
        if (sprite == nullptr)
            return false;
        facts.rect = sprite->GetRect();
        facts.pixelsToUnits = sprite->GetPixelsToUnits();
        facts.boundsAtZeroPivot = sprite->GetBounds(0.0f, 0.0f);
        return true;
    }
};
SpriteLayoutQuery gSpriteLayoutQuery;
} // namespace

ISpriteLayoutQuery& GetSpriteLayoutQuery() { return gSpriteLayoutQuery; }

void RegisterClassCallbacks_Sprite()
{
    RegisterClassCallbacks(Sprite::kClassID, &RegisterObjectClass<Sprite>, nullptr, nullptr, nullptr);
}
