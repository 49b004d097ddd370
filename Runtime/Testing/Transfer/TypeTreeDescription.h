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

// The tree as indented text, one node a line: "type name size N flags 0xF".
inline std::string DescribeTypeTreeOutline(const TypeTree& tree)
{
    std::string text;
    for (uint64_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeNode& node = tree.NodeAt(i);
        char line[256];
        std::snprintf(line, sizeof(line), "%*s%s %s size %d flags 0x%x\n", node.depth * 2, "", tree.ResolveString(node.typeOffset),
                      tree.ResolveString(node.nameOffset), node.byteSize, node.metaFlags);
        text += line;
    }
    return text;
}
