/*
 * Stores a layout as a flat node array in depth-first order, where depth alone encodes the
 * hierarchy. Iterators find children, siblings and parents by scanning neighbouring depths, so
 * nodes must be appended in pre-order. Names are kept as offsets: InternString turns text into an
 * offset into the built-in block or the tree's own buffer, and ResolveString turns it back. Byte
 * offsets sit in a separate array that may be shorter than the node array.
 */
#include "Runtime/Serialization/Transfer/TypeTree.h"
#include <cstring>
#include "Runtime/Core/Foundation/Names/BuiltinNameTable.h"

namespace
{
TypeTreeNode MakeNode(uint8_t depth)
{
    TypeTreeNode node;
    node.version = 1;
    node.depth = depth;
    node.isArray = 0;
    node.typeOffset = 0;
    node.nameOffset = 0;
    node.byteSize = -1;
    node.index = -1;
    node.metaFlags = 0;
    return node;
}
} // namespace

const TypeTreeNode* TypeTreeIterator::GetNode() const
{
    return m_Tree != nullptr ? &m_Tree->NodeAt(m_Index) : nullptr;
}

// Needs a non-null iterator, as does Type; the result is null when the stored offset does not
// resolve.
const char* TypeTreeIterator::Name() const
{
    return m_Tree->ResolveString(GetNode()->nameOffset);
}

const char* TypeTreeIterator::Type() const
{
    return m_Tree->ResolveString(GetNode()->typeOffset);
}

TypeTreeIterator TypeTreeIterator::FirstChild() const
{
    if (m_Tree == nullptr)
        return {};
    const uint64_t next = m_Index + 1;
    // In pre-order a first child directly follows its parent, so one look ahead is enough.
    if (next < m_Tree->GetNodeCount() && m_Tree->NodeAt(next).depth == m_Tree->NodeAt(m_Index).depth + 1)
        return TypeTreeIterator(m_Tree, next);
    return {};
}

TypeTreeIterator TypeTreeIterator::NextSibling() const
{
    if (m_Tree == nullptr)
        return {};
    const uint8_t depth = m_Tree->NodeAt(m_Index).depth;
    // With depths 0, 1, 2, 2, 1, the search from node 1 skips its two children and returns node 4;
    // from node 3 it meets the shallower node 4 and stops.
    for (uint64_t index = m_Index + 1; index < m_Tree->GetNodeCount(); ++index)
    {
        const uint8_t other = m_Tree->NodeAt(index).depth;
        if (other == depth)
            return TypeTreeIterator(m_Tree, index);
        if (other < depth)
            break;
    }
    return {};
}

TypeTreeIterator TypeTreeIterator::Parent() const
{
    if (m_Tree == nullptr)
        return {};
    const uint8_t depth = m_Tree->NodeAt(m_Index).depth;
    // The nearest earlier node one level up is the parent. For the root no depth fits and the
    // result is null.
    for (uint64_t index = m_Index; index-- > 0;)
    {
        if (m_Tree->NodeAt(index).depth + 1 == depth)
            return TypeTreeIterator(m_Tree, index);
    }
    return {};
}

TypeTreeIterator TypeTreeIterator::LastSibling() const
{
    // Returns the iterator itself when nothing follows, and null for a null iterator.
    TypeTreeIterator last = *this;
    for (TypeTreeIterator next = NextSibling(); !next.IsNull(); next = next.NextSibling())
        last = next;
    return last;
}

uint32_t TypeTreeIterator::ByteOffset() const
{
    const dynamic_array<uint32_t>& offsets = m_Tree->GetByteOffsets();
    // Nodes past the last recorded offset have no entry, hence the bounds check.
    return m_Index < offsets.size() ? offsets[m_Index] : TypeTree::kNoByteOffset;
}

TypeTree::TypeTree()
    : m_Nodes(kMemTypeTree), m_Strings(kMemTypeTree), m_ByteOffsets(kMemTypeTree)
{
    m_Nodes.push_back(MakeNode(0));
}

TypeTree& TypeTree::operator=(const TypeTree& other)
{
    if (this != &other)
    {
        m_Nodes = other.m_Nodes;
        m_Strings = other.m_Strings;
        m_ByteOffsets = other.m_ByteOffsets;
    }
    return *this;
}

void TypeTree::Reset()
{
    m_Nodes.clear_dealloc();
    m_Strings.clear_dealloc();
    m_ByteOffsets.clear_dealloc();
    // The root must exist again at once, since Root and TreeBuild use node 0 without checking.
    m_Nodes.push_back(MakeNode(0));
}

TypeTreeIterator TypeTree::AddChild(const TypeTreeIterator& parent)
{
    // The node goes to the end of the array whatever the parent, so the parent must still be on
    // the open path. Adding to an earlier, finished subtree would attach the node to the wrong
    // parent.
    const uint8_t depth = static_cast<uint8_t>(NodeAt(parent.GetIndex()).depth + 1);
    m_Nodes.push_back(MakeNode(depth));
    return TypeTreeIterator(this, m_Nodes.size() - 1);
}

void TypeTree::SetTypeString(const TypeTreeIterator& node, const char* text)
{
    const uint32_t offset = InternString(text);
    NodeAt(node.GetIndex()).typeOffset = offset;
}

void TypeTree::SetNameString(const TypeTreeIterator& node, const char* text)
{
    const uint32_t offset = InternString(text);
    NodeAt(node.GetIndex()).nameOffset = offset;
}

void TypeTree::SetByteOffset(const TypeTreeIterator& node, uint32_t offset)
{
    const uint64_t index = node.GetIndex();
    // Recording node 5 when two entries exist fills 2 to 4 with kNoByteOffset, so skipped nodes
    // still read as unrecorded.
    if (m_ByteOffsets.size() <= index)
        m_ByteOffsets.resize_initialized(index + 1, kNoByteOffset, true);
    m_ByteOffsets[index] = offset;
}

uint32_t TypeTree::InternString(const char* text)
{
    // Built-in names come first, so they never take space in the tree's buffer and keep the same
    // offset in each tree.
    if (const char* builtin = GetBuiltinNameTable().Find(text))
        return static_cast<uint32_t>(builtin - CommonStringsBegin()) | kCommonStringOffsetBit;

    const size_t length = std::strlen(text);
    const char* begin = m_Strings.data();
    const uint64_t size = m_Strings.size();
    // Walks the terminated strings from start to start: after "abc" at 0 the next begins at 4.
    // Equal names therefore share one offset.
    for (uint64_t offset = 0; offset < size;)
    {
        const char* candidate = begin + offset;
        const size_t candidateLength = std::strlen(candidate);
        if (candidateLength == length && std::memcmp(candidate, text, length) == 0)
            return static_cast<uint32_t>(offset);
        offset += candidateLength + 1;
    }
    const uint32_t offset = static_cast<uint32_t>(size);
    // The extra character copies the terminator, which both this walk and ResolveString depend on.
    m_Strings.append_range(text, text + length + 1);
    return offset;
}

const char* TypeTree::ResolveString(uint32_t offset) const
{
    if (offset & kCommonStringOffsetBit)
    {
        const uint32_t common = offset & ~kCommonStringOffsetBit;
        return common < kCommonStringsSize ? CommonStringsBegin() + common : nullptr;
    }
    // A stored buffer is only trusted when it ends with a terminator.
    if (offset < m_Strings.size() && m_Strings.back() == '\0')
        return m_Strings.data() + offset;
    return nullptr;
}

bool TypeNamesEqual(const char* a, const char* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    // The pointers already differ here, and each built-in name exists once, so the text need not
    // be compared.
    if (IsCommonString(a) && IsCommonString(b))
        return false;
    return std::strcmp(a, b) == 0;
}

// Both iterators must be non-null. Index, isArray, byte offsets and the other meta flags are
// ignored, so trees built with different options can still match.
bool TypeTree::IsLayoutEqual(const TypeTreeIterator& a, const TypeTreeIterator& b)
{
    const TypeTreeNode& nodeA = *a.GetNode();
    const TypeTreeNode& nodeB = *b.GetNode();
    if (nodeA.byteSize != nodeB.byteSize || nodeA.version != nodeB.version)
        return false;
    // This bit is kMetaAlignAfter; it changes where the next field starts in the stream.
    if ((nodeA.metaFlags & 0x4000u) != (nodeB.metaFlags & 0x4000u))
        return false;
    if (!TypeNamesEqual(a.Type(), b.Type()) || !TypeNamesEqual(a.Name(), b.Name()))
        return false;

    TypeTreeIterator childA = a.FirstChild();
    TypeTreeIterator childB = b.FirstChild();
    while (!childA.IsNull() && !childB.IsNull())
    {
        if (!IsLayoutEqual(childA, childB))
            return false;
        childA = childA.NextSibling();
        childB = childB.NextSibling();
    }
    // Both lists must end together; a surplus child on either side makes the layouts differ.
    return childA.IsNull() && childB.IsNull();
}
