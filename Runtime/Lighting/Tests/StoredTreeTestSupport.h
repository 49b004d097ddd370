#pragma once
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Runtime/Serialization/Transfer/TypeTree.h"

// "name type" of each child of a stored-tree node, in order.
inline std::vector<std::string> StoredChildrenOf(TypeTreeIterator node)
{
    std::vector<std::string> names;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(std::string(child.Name()) + " " + child.Type());
    return names;
}

// The child of that name (a failure and a null iterator when there is none).
inline TypeTreeIterator StoredChildNamed(TypeTreeIterator node, const char* name)
{
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        if (std::string(child.Name()) == name)
            return child;
    ADD_FAILURE() << name << " is not stored";
    return TypeTreeIterator();
}

// The element node of a stored "vector" or "map".
inline TypeTreeIterator StoredElementOf(TypeTreeIterator array) { return StoredChildNamed(StoredChildNamed(array, "Array"), "data"); }
