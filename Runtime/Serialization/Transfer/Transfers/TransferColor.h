#pragma once
#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Serialization/Transfer/TransferKinds.h"

// Both colour types are stored under the type name "ColorRGBA".

template<>
struct SerializeTraits<ColorRGBAf> : SerializeTraitsForPlainRecord<ColorRGBAf, 16>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class Kind>
    static void Transfer(ColorRGBAf& data, Kind& transfer)
    {
        transfer.Transfer(data.r, "r", kMetaHideInInspector);
        transfer.Transfer(data.g, "g", kMetaHideInInspector);
        transfer.Transfer(data.b, "b", kMetaHideInInspector);
        transfer.Transfer(data.a, "a", kMetaHideInInspector);
        transfer.AddMetaFlagsToCurrentNode(kMetaCompactRecord);
    }
};

// The word "rgba" of a 32-bit colour is its four bytes r, g, b, a in memory order. They are
// copied as bytes in every kind, so data written in the other byte order keeps them in order:
// the swapped reader does not reverse this member.
inline void TransferColorRGBA32Word(ColorRGBA32& color, TreeBuild& transfer)
{
    transfer.BeginField("rgba", "unsigned int", &color, 0);
    transfer.CurrentNode().byteSize = 4;
    transfer.EndField();
}
inline void TransferColorRGBA32Word(ColorRGBA32& color, LinearRead& transfer) { transfer.ReadRaw(&color, 4); }
inline void TransferColorRGBA32Word(ColorRGBA32& color, LinearReadSwapped& transfer) { transfer.ReadRaw(&color, 4); }
inline void TransferColorRGBA32Word(ColorRGBA32& color, LinearWrite& transfer) { transfer.WriteRaw(&color, 4); }

template<>
struct SerializeTraits<ColorRGBA32> : SerializeTraitsForPlainRecord<ColorRGBA32, 4>
{
    static const char* GetTypeString() { return "ColorRGBA"; }
    template<class Kind>
    static void Transfer(ColorRGBA32& data, Kind& transfer)
    {
        transfer.SetVersion(2);
        TransferColorRGBA32Word(data, transfer);
    }
};

// The float colour converted channel by channel (r, g, b, a): below 0 gives 0, above 1 gives
// 255, else value × 255 + 0.5 truncated, both steps in single precision; NaN gives 0.
ColorRGBA32 ColorRGBA32FromColorRGBAf(const ColorRGBAf& color);
