#pragma once
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Names/CommonStrings.h"

// The built-in block of type and field names that stored type trees point into with bit-31
// offsets. Its content and order are part of the stored format.
inline const char* const kCommonTypeNames = CommonStrings;

// One node of a type tree: 24 packed bytes, also the record of the flat stored form.
struct TypeTreeNode
{
    int16_t version;     // layout version of the field's type (default 1)
    uint8_t depth;       // nesting depth, root 0
    uint8_t isArray;     // 1: first child is "size", second "data"
    uint32_t typeOffset; // string offset of the type name (bit 31: into kCommonTypeNames)
    uint32_t nameOffset; // string offset of the field name
    int32_t byteSize;    // bytes in the stream, -1 when variable
    int32_t index;       // creation number assigned by TreeBuild, or -1
    uint32_t metaFlags;
};
static_assert(sizeof(TypeTreeNode) == 24, "type-tree nodes are 24 packed bytes");

class TypeTree;

// (tree, node index); a null tree is the null iterator, "no such node". Iterators do not own
// anything and become invalid when the tree's node array grows.
class TypeTreeIterator
{
public:
    TypeTreeIterator() = default;
    TypeTreeIterator(const TypeTree* tree, uint64_t index) : m_Tree(tree), m_Index(index) {}

    bool IsNull() const { return m_Tree == nullptr; }
    uint64_t GetIndex() const { return m_Index; }

    const TypeTreeNode* GetNode() const;
    const char* Name() const;
    const char* Type() const;
    // The next node when it is one level deeper, else null.
    TypeTreeIterator FirstChild() const;
    // The next node of equal depth before any shallower one, else null.
    TypeTreeIterator NextSibling() const;
    TypeTreeIterator Parent() const;
    // Follows NextSibling to the last node reached (on a first child: the last child).
    TypeTreeIterator LastSibling() const;
    // The recorded byte offset of the field inside its object, -1 when none was recorded.
    uint32_t ByteOffset() const;

    bool operator==(const TypeTreeIterator& o) const { return m_Tree == o.m_Tree && (m_Tree == nullptr || m_Index == o.m_Index); }
    bool operator!=(const TypeTreeIterator& o) const { return !(*this == o); }

private:
    const TypeTree* m_Tree = nullptr;
    uint64_t m_Index = 0;
};

// The layout of one class: its nodes in depth-first pre-order, its own string buffer and the
// recorded byte offsets of the fields. All three arrays live under the TypeTree memory label.
class TypeTree
{
public:
    static constexpr uint32_t kNoByteOffset = 0xFFFFFFFFu;

    // Exactly one node, the root: version 1, depth 0, byteSize -1, index -1.
    TypeTree();
    TypeTree(const TypeTree& other) = default;
    TypeTree& operator=(const TypeTree& other);

    // Back to a freshly constructed tree; nothing of the old content is kept.
    void Reset();

    TypeTreeIterator Root() const { return TypeTreeIterator(this, 0); }
    // Appends a node one level below the parent. Children must be added in pre-order.
    TypeTreeIterator AddChild(const TypeTreeIterator& parent);

    void SetTypeString(const TypeTreeIterator& node, const char* text);
    void SetNameString(const TypeTreeIterator& node, const char* text);
    // Extends the offsets with kNoByteOffset up to the node's position.
    void SetByteOffset(const TypeTreeIterator& node, uint32_t offset);

    // The offset that names text: bit 31 plus its place in kCommonTypeNames when the name is
    // built in, else its place in this tree's own buffer (appended when missing).
    uint32_t InternString(const char* text);
    // The text of an offset; null when it points outside both blocks.
    const char* ResolveString(uint32_t offset) const;

    uint64_t GetNodeCount() const { return m_Nodes.size(); }
    TypeTreeNode& NodeAt(uint64_t index) { return m_Nodes[index]; }
    const TypeTreeNode& NodeAt(uint64_t index) const { return m_Nodes[index]; }
    const dynamic_array<char>& GetStrings() const { return m_Strings; }
    const dynamic_array<uint32_t>& GetByteOffsets() const { return m_ByteOffsets; }

    // Byte sizes, versions, type and field names equal, kMetaAlignAfter agreeing, and the child
    // lists pairwise equal. The two nodes may belong to different trees.
    static bool IsLayoutEqual(const TypeTreeIterator& a, const TypeTreeIterator& b);

private:
    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_Strings;
    dynamic_array<uint32_t> m_ByteOffsets;
};

// Type and field names compare by pointer when both lie inside kCommonTypeNames (each name is
// there once), and as strings otherwise.
bool TypeNamesEqual(const char* a, const char* b);
