#pragma once
// The pairs a font stores: kerning pairs ("pair" of two "UInt16" characters, then a "float") and
// the per-character widths of old grid fonts (character code "int", width "float").
#include <cstdint>
#include <utility>
#include "Runtime/Serialization/Transfer/SerializeTraits.h"

using StoredKerningPair = std::pair<std::pair<uint16_t, uint16_t>, float>;
using StoredGridWidth = std::pair<int32_t, float>;

template<>
struct SerializeTraits<std::pair<uint16_t, uint16_t>> : SerializeTraitsForPair<std::pair<uint16_t, uint16_t>, false, 4>
{
};
template<>
struct SerializeTraits<StoredKerningPair> : SerializeTraitsForPair<StoredKerningPair, false, 8>
{
};
template<>
struct SerializeTraits<StoredGridWidth> : SerializeTraitsForPair<StoredGridWidth, false, 8>
{
};
