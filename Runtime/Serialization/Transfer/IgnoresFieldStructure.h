#pragma once
#include <cstdint>

// The linear kinds move bytes in the routine's order and need nothing of the field structure
// (names, types, versions, meta flags) that the tree-building and matching kinds work from.
struct IgnoresFieldStructure
{
    void BeginField(const char*, const char*, const void*, uint32_t) {}
    void EndField() {}
    void BeginArrayField(const char*, const char*, const void*, uint32_t) {}
    void EndArrayField() {}
    void SetVersion(int16_t) {}
    void AddMetaFlagsToCurrentNode(uint32_t) {}
};
