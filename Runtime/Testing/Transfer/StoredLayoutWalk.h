#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Serialization/Transfer/TypeTree.h"

// Walks a linear stream with the type tree that describes it, the way a reader that knows only
// the tree finds values: fixed-size nodes by their byte size, arrays by their stored count,
// alignment by kMetaAlignAfter. Lets tests check that a tree predicts the written bytes exactly.
struct StoredLeaf
{
    std::string path;       // field names from the root, "/"-separated; array elements as "data[i]"
    std::string type;
    std::string parentType;
    uint64_t position;
    int32_t size;
};

struct StoredLayoutWalk
{
    const uint8_t* data;
    uint64_t size;
    bool swapped = false;
    std::vector<StoredLeaf> leaves;
    std::vector<std::pair<uint64_t, uint64_t>> paddings; // [begin, end) of alignment bytes
    bool fixedSizesConsistent = true;                   // children of fixed nodes add up to byteSize

    // Returns the position after the node.
    uint64_t Walk(const TypeTreeIterator& node, uint64_t position, const std::string& path = "");
    const StoredLeaf* Find(const std::string& path) const;
};

// The same stream written in the other byte order: every leaf wider than one byte reversed,
// except the "rgba" word of a "ColorRGBA", which is four bytes in memory order in both.
std::vector<uint8_t> SwapStreamByteOrder(const TypeTree& tree, const uint8_t* data, uint64_t size);
