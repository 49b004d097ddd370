#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
#include "Runtime/Graphics/Meshes/MeshUsers.h"

class ISpriteLayoutQuery;
class Texture2D;
class Sprite;

// A sprite vertex: the position in world units relative to the pivot (stored) and the texture
// coordinate derived from it at load (never stored). 20 bytes, the layout dynamic batching reads.
struct SpriteVertex
{
    Vector3f pos;
    Vector2f uv;
};
static_assert(sizeof(SpriteVertex) == 20);

// Packing flags of SpriteRenderData::settingsRaw.
enum SpritePackingBits : uint32_t
{
    kSpritePacked = 1u << 0,
    kSpriteRectanglePacked = 1u << 1,  // clear: tight mesh packing
};
// Packing rotation in bits 2-5: 0 none, 1 flip horizontally, 2 flip vertically, 3 rotate 180°,
// 4 rotate 90°.
inline uint32_t GetSpritePackingRotation(uint32_t settingsRaw)
{
    return (settingsRaw >> 2) & 0xFu;
}

// What the build pipeline prepared for drawing a sprite.
struct SpriteRenderData
{
    PPtr<Texture2D> texture;           // the texture or atlas page
    PPtr<Texture2D> alphaTexture;      // optional separate alpha
    dynamic_array<SpriteVertex> vertices{kMemSprites};
    dynamic_array<uint16_t> indices{kMemSprites};  // a triangle list into vertices
    Rectf textureRect;                 // inside texture, in pixels
    Vector2f textureRectOffset;        // of textureRect's origin inside the sprite's rectangle
    uint32_t settingsRaw = 0;
    Vector4f uvTransform{1.0f, 0.0f, 1.0f, 0.0f};  // texture pixel = position × (x, z) + (y, w)
};

// An object linked to a sprite: told (kind 0) when the sprite is destroyed, after which the
// sprite's list is empty.
class SpriteUser
{
public:
    virtual ~SpriteUser() = default;
    virtual void OnSpriteNotification(Sprite& sprite, int kind) = 0;
};
using SpriteUserNode = MeshListNode<SpriteUser>;

// A 2D image cut out of a texture: its rectangle in the source image, pivot offset, nine-slice
// border and scale, and the render data with a small mesh in sprite units. The geometry never
// changes after loading; only the texture coordinates are derived again (after textures were
// re-uploaded, as the device size may change). Main thread only; batched draws may read the
// vertex and index arrays until the device passes gpuFence, which destruction waits for.
class Sprite : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(Sprite, NamedObject, false)
public:
    static constexpr float kDefaultPixelsToUnits = 100.0f;

    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    void AwakeAfterLoad(int awakeMode) override;
    void CleanupBeforeDestroy() override;

    // The rectangle in the source image, in pixels.
    const Rectf& GetRect() const { return m_Rect; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    // The pivot's offset from the rectangle's centre, in pixels.
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    // Nine-slice border in pixels: x left, y bottom, z right, w top.
    const Vector4f& GetBorder() const { return m_Border; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetPixelsToUnits(float pixelsToUnits) { m_PixelsToUnits = pixelsToUnits; }
    uint32_t GetExtrude() const { return m_Extrude; }
    void SetExtrude(uint32_t extrude) { m_Extrude = extrude; }

    const SpriteRenderData& GetRenderData() const { return m_RD; }
    // For the content builder and tests: geometry as the build pipeline made it.
    SpriteRenderData& GetWritableRenderData() { return m_RD; }
    PPtr<Texture2D> GetTextureReference() const { return m_RD.texture; }

    // The local bounds with the pivot placed at (x, y): centre (x, y) less the offset in units,
    // extent half the size in units and 0.1 in depth.
    AABB GetBounds(float x, float y) const;
    // (x0, y0, x1, y1) of textureRect over the texture's device size; (0, 0, 1, 1) without texture.
    Vector4f GetOuterUV() const;
    // The outer rectangle shrunk by the border; (0, 0, 1, 1) without texture.
    Vector4f GetInnerUV() const;
    // Transparent margins in pixels: (left, bottom, right, top).
    Vector4f GetPadding() const;
    // (border left + right, border bottom + top).
    Vector2f GetMinSize() const { return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w); }

    // Derives the vertices' texture coordinates from their positions when the UVs are dirty or
    // force is set; without a resolvable texture nothing changes and the UVs stay dirty.
    void GenerateUVs(bool force, const Vector2f& normalisedPivot, const Rectf& rect);
    bool IsUVDirty() const { return m_UVDirty; }
    void MarkUVDirty() { m_UVDirty = true; }

    // The fence after the last batched draw that read this sprite's arrays.
    void SetGPUFence(uint32_t fence)
    {
        m_GPUFence = fence;
        m_GPUFenceValid = true;
    }
    uint32_t GetGPUFence() const { return m_GPUFence; }
    bool IsGPUFenceValid() const { return m_GPUFenceValid; }

    void AddUser(SpriteUserNode& node) { node.InsertBefore(m_Users); }
    bool HasUsers() const { return m_Users.next != &m_Users; }

private:
    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    SpriteRenderData m_RD;
    bool m_UVDirty = true;
    float m_PixelsToUnits = kDefaultPixelsToUnits;
    uint32_t m_Extrude = 0;
    uint32_t m_GPUFence = 0;
    bool m_GPUFenceValid = false;
    SpriteUserNode m_Users;
};

// Sets the UV-dirty flag of every live sprite: the device size of a texture can change when all
// textures go up again, and the UVs follow (the texture library's sprite-refresh hook).
void MarkAllSpritesForUVUpdate();

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_Sprite();
// The rect-transform layout query over the real sprite classes; the player's composition installs it.
ISpriteLayoutQuery& GetSpriteLayoutQuery();
