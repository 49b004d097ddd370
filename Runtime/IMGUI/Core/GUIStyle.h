#pragma once
#include <cstdint>
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/IMGUI/Core/RectOffset.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

// How a style draws in one of its eight states (normal, hover, active, focused and their "on"
// forms): a background texture and a text colour. Stored as "GUIStyleState".
struct GUIStyleState
{
    PPtr<Texture2D> m_Background;
    ColorRGBAf m_TextColor{0.0f, 0.0f, 0.0f, 1.0f};

    static const char* GetTypeString() { return "GUIStyleState"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Background);
        TRANSFER(m_TextColor);
    }
};

// The stored data of an immediate-mode GUI style, without the run-time caches of the GUI itself.
// Only the eight backgrounds and the font are object references.
//
// Linear form: the name (Int32 length, bytes, align), eight states of 28 bytes, four offsets of
// 16, the font reference (12), three Int32, two bools and an align, two Int32, the content offset,
// two floats, two bools and an align: 4 + name rounded up to 4 + 344 bytes.
class GUIStyle
{
public:
    GUIStyle() = default;

    static const char* GetTypeString() { return "GUIStyle"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    LabelledString m_Name;
    GUIStyleState m_Normal;
    GUIStyleState m_Hover;
    GUIStyleState m_Active;
    GUIStyleState m_Focused;
    GUIStyleState m_OnNormal;
    GUIStyleState m_OnHover;
    GUIStyleState m_OnActive;
    GUIStyleState m_OnFocused;
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    PPtr<Font> m_Font;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset{0.0f, 0.0f};
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;
    // Where clipped content is cut, relative to the content offset; the GUI sets it, it is not
    // stored.
    Vector2f m_ClipOffset{0.0f, 0.0f};
};

// Bytes of the linear form of a style whose name is nameLength bytes long.
constexpr uint32_t GUIStyleStoredSize(uint32_t nameLength)
{
    return 4 + ((nameLength + 3) & ~3u) + 8 * 28 + 4 * 16 + 12 + 12 + 4 + 24 + 4;
}

template<class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Name);
    // The string aligns its characters itself; the style aligns once more after it (no effect in
    // the stream, but the stored tree carries the mark on the name).
    transfer.Align();
    TRANSFER(m_Normal);
    TRANSFER(m_Hover);
    TRANSFER(m_Active);
    TRANSFER(m_Focused);
    TRANSFER(m_OnNormal);
    TRANSFER(m_OnHover);
    TRANSFER(m_OnActive);
    TRANSFER(m_OnFocused);
    TRANSFER(m_Border);
    TRANSFER(m_Margin);
    TRANSFER(m_Padding);
    TRANSFER(m_Overflow);
    TRANSFER(m_Font);
    TRANSFER(m_FontSize);
    TRANSFER(m_FontStyle);
    TRANSFER(m_Alignment);
    TRANSFER(m_WordWrap);
    TRANSFER(m_RichText);
    transfer.Align();
    TRANSFER(m_TextClipping);
    TRANSFER(m_ImagePosition);
    transfer.TransferWithOwnFlags(m_ContentOffset, "m_ContentOffset", 0, kMetaCompactRecord);
    TRANSFER(m_FixedWidth);
    TRANSFER(m_FixedHeight);
    TRANSFER(m_StretchWidth);
    TRANSFER(m_StretchHeight);
    transfer.Align();
}

// Instantiated once for every transfer kind, in GUIStyle.cpp.
extern template void GUIStyle::Transfer(TreeBuild&);
extern template void GUIStyle::Transfer(LinearWrite&);
extern template void GUIStyle::Transfer(LinearRead&);
extern template void GUIStyle::Transfer(LinearReadSwapped&);
extern template void GUIStyle::Transfer(MatchingRead&);
extern template void GUIStyle::Transfer(IdRemap&);

template<>
struct SerializeTraits<GUIStyle>
{
    static const char* GetTypeString() { return GUIStyle::GetTypeString(); }
    template<class Kind>
    static void Transfer(GUIStyle& data, Kind& transfer) { data.Transfer(transfer); }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr bool kIsRawCopyable = false;
    static constexpr uint32_t kMinimumStoredSize = GUIStyleStoredSize(0);
};
