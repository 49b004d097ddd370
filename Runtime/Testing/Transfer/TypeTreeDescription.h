#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "Runtime/Serialization/Transfer/TypeTree.h"

// "depth name type byteSize metaFlags version [array]" per node, in pre-order, so a tree compares
// as one readable list.
inline std::vector<std::string> DescribeTypeTree(const TypeTree& tree)
{
    std::vector<std::string> lines;
    for (uint64_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        const TypeTreeNode& record = *node.GetNode();
        char line[256];
        std::snprintf(line, sizeof(line), "%d %s %s %d 0x%x v%d%s", record.depth, node.Name(), node.Type(),
                      record.byteSize, record.metaFlags, record.version, record.isArray ? " array" : "");
        lines.emplace_back(line);
    }
    return lines;
}
