#pragma once
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Serialization/Transfer/MatchingRead/MatchingReadTransfers.h"
#include "Runtime/Serialization/Transfer/Transfers/TransferMath.h"

// One glyph of a font texture: where it lies in the texture (uv, height negative), where it is drawn
// relative to the pen (vert, height negative) and how far the pen moves.
struct CharacterInfo
{
    int32_t index = -1; // -1: not yet set
    Rectf uv;
    Rectf vert;
    float width = 0.0f; // the advance, in pixels
    int32_t size = 0;   // 0: the font's own size
    int32_t style = 0;  // bit 0 bold, bit 1 italic
    uint32_t lastUsedInFrame = 0;
    bool flipped = false; // stored rotated in the texture
};

// Only the index, the two rectangles, the advance and the rotation are stored.
template<>
struct SerializeTraits<CharacterInfo>
{
    static constexpr int16_t kStoredVersion = 2;
    static const char* GetTypeString() { return "CharacterInfo"; }
    template<class Kind>
    static void Transfer(CharacterInfo& data, Kind& transfer)
    {
        transfer.SetVersion(kStoredVersion);
        uint32_t index = static_cast<uint32_t>(data.index);
        transfer.Transfer(index, "index");
        data.index = static_cast<int32_t>(index);
        transfer.Transfer(data.uv, "uv");
        transfer.Transfer(data.vert, "vert");
        transfer.Transfer(data.width, "width");
        transfer.Transfer(data.flipped, "flipped");
        transfer.Align();
        // Older glyphs kept their advance as the drawn width.
        if constexpr (std::is_same_v<Kind, MatchingRead>)
        {
            if (!transfer.IsVersion(kStoredVersion))
                data.width = data.vert.width;
        }
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = 40;
};
