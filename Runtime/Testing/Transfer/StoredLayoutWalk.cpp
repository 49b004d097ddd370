/*
 * Replays a type tree over raw bytes, records where each leaf value lies, and uses that record to
 * write the stream in the other byte order. Walk recurses depth-first and hands the running
 * position back through its return value, while leaves, paddings and the consistency flag collect
 * in the object. Nothing clears them, so a second Walk on the same object adds to the first.
 * SwapStreamByteOrder walks the input and reverses the recorded ranges in a copy.
 */
#include "Runtime/Testing/Transfer/StoredLayoutWalk.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Serialization/Transfer/TransferOptions.h"

uint64_t StoredLayoutWalk::Walk(const TypeTreeIterator& node, uint64_t position, const std::string& path)
{
    const TypeTreeNode& record = *node.GetNode();
    const std::string here = path.empty() ? node.Name() : path + "/" + node.Name();
    const TypeTreeIterator parent = node.Parent();
    const std::string parentType = parent.IsNull() ? "" : parent.Type();

    if (record.isArray)
    {
        const TypeTreeIterator sizeNode = node.FirstChild();
        const TypeTreeIterator element = sizeNode.NextSibling();
        int32_t count = 0;
        // A count that would run past the end is not read and stays 0, but its leaf is still
        // recorded and the position still moves on by 4.
        if (position + 4 <= size)
        {
            std::memcpy(&count, data + position, 4);
            if (swapped)
                count = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(count)));
        }
        leaves.push_back({here + "/size", "int", node.Type(), position, 4});
        position += 4;
        for (int32_t i = 0; i < count && position <= size; ++i)
            position = Walk(element, position, here + "[" + std::to_string(i) + "]");
    }
    else if (node.FirstChild().IsNull())
    {
        leaves.push_back({here, node.Type(), parentType, position, record.byteSize});
        position += static_cast<uint64_t>(std::max(record.byteSize, 0));
    }
    else
    {
        const uint64_t start = position;
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
            position = Walk(child, position, here);
        // Tested before the node's own tail alignment, so that padding does not count towards
        // byteSize.
        if (record.byteSize != -1 && !(record.metaFlags & kMetaAnyChildAligns) &&
            position - start != static_cast<uint64_t>(record.byteSize))
            fixedSizesConsistent = false;
    }

    if (record.metaFlags & kMetaAlignAfter)
    {
        // Rounds up to a multiple of 4 from the stream start: 5 becomes 8, while 8 stays 8 and
        // records no padding.
        const uint64_t aligned = (position + 3) & ~uint64_t(3);
        if (aligned != position)
            paddings.emplace_back(position, aligned);
        position = aligned;
    }
    return position;
}

const StoredLeaf* StoredLayoutWalk::Find(const std::string& path) const
{
    for (const StoredLeaf& leaf : leaves)
    {
        if (leaf.path == path)
            return &leaf;
    }
    return nullptr;
}

std::vector<uint8_t> SwapStreamByteOrder(const TypeTree& tree, const uint8_t* data, uint64_t size)
{
    std::vector<uint8_t> swapped(data, data + size);
    // The swapped flag stays false, so array counts in the input must be in the host's byte order.
    StoredLayoutWalk walk{data, size};
    walk.Walk(tree.Root(), 0);
    for (const StoredLeaf& leaf : walk.leaves)
    {
        if (leaf.size <= 1 || leaf.position + static_cast<uint64_t>(leaf.size) > size)
            continue;
        if (leaf.type == "unsigned int" && leaf.parentType == "ColorRGBA" && leaf.path.ends_with("/rgba"))
            continue;
        std::reverse(swapped.begin() + static_cast<long>(leaf.position),
                     swapped.begin() + static_cast<long>(leaf.position + static_cast<uint64_t>(leaf.size)));
    }
    return swapped;
}
