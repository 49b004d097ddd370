// The sprite's stored form. The stored order differs from the members': the scale and extrusion
// come before the render data, and a vertex stores only its position (version 2; version-1 data
// also carries a UV, read and then replaced by the regeneration at load).
#include <type_traits>
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

// The record is 12 bytes, the three floats of the position; the UV is not part of it.
template<>
struct SerializeTraits<SpriteVertex> : SerializeTraitsForPlainRecord<SpriteVertex, 12>
{
    static const char* GetTypeString() { return "SpriteVertex"; }
    template<class Kind>
    static void Transfer(SpriteVertex& data, Kind& transfer)
    {
        transfer.SetVersion(2);
        transfer.TransferWithOwnFlags(data.pos, "pos", 0, kMetaCompactRecord);
        if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            // A matching read is the one transfer here that compares with the stored version, so
            // the old UV is asked for in this branch alone and the other kinds compile without it.
            if (transfer.IsVersionAtMost(1))
                transfer.Transfer(data.uv, "uv");
        }
    }
};

template<>
struct SerializeTraits<SpriteRenderData>
{
    static const char* GetTypeString() { return "SpriteRenderData"; }
    template<class Kind>
    static void Transfer(SpriteRenderData& data, Kind& transfer)
    {
        transfer.Transfer(data.texture, "texture");
        transfer.Transfer(data.alphaTexture, "alphaTexture");
        transfer.Transfer(data.vertices, "vertices");
        transfer.Transfer(data.indices, "indices");
        // The indices are 16 bits wide, so an odd count ends off a four-byte boundary: 3 of them
        // take 6 bytes. The rectangle's floats follow.
        transfer.Align();
        transfer.Transfer(data.textureRect, "textureRect");
        transfer.TransferWithOwnFlags(data.textureRectOffset, "textureRectOffset", 0, kMetaCompactRecord);
        transfer.Transfer(data.settingsRaw, "settingsRaw");
        transfer.TransferWithOwnFlags(data.uvTransform, "uvTransform", 0, kMetaCompactRecord);
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    // Both arrays empty: 12 for each texture reference, 4 for each array count, 16 for the
    // rectangle, 8 for its offset, 4 for the settings and 16 for the UV transform make 76.
    static constexpr uint32_t kMinimumStoredSize = 76;
};

template<class Kind>
void Sprite::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.TransferWithOwnFlags(m_Offset, "m_Offset", 0, kMetaCompactRecord);
    transfer.TransferWithOwnFlags(m_Border, "m_Border", 0, kMetaCompactRecord);
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_RD, "m_RD");
    transfer.Align();
    // Current data brings no UVs, so every read leaves the sprite marked for regeneration. Writing
    // must not touch the flag.
    if constexpr (Kind::IsReading())
        m_UVDirty = true;
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(Sprite)
