/*
 * Rebuilds a TypeTree from the metadata of a serialised file, picking one of two stored forms by
 * the file version. The flat form is an array of node records followed by a string buffer; each
 * record is decoded, has its string offsets translated and is hung under the last node seen one
 * level up. The recursive form reads a node's strings and numbers in stream order, then calls
 * itself for each child. Both consume the same MetadataReader, so fields must be read in exactly
 * the stored order. A false result can leave a partly built tree, as nothing is rolled back.
 */
#include "Runtime/Serialization/Persistence/SerializedFile/TypeTreeFileReader.h"
#include <cstring>
#include <unordered_map>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Names/CommonStrings.h"
#include "Runtime/Serialization/Persistence/SerializedFile/SerializedFileFormat.h"

namespace
{
// Both the stride between records and the space reserved for them. DecodeFlatNode copies
// sizeof(TypeTreeNode) bytes from each record, so the two sizes have to agree.
constexpr uint64_t kFlatNodeSize = 24;
const char* const kHeaderInvalidMessage = "Fatal error while reading file. Header is invalid!";

// Stored offsets are translated to the tree's own interning, once per distinct offset. The text
// must end inside the stored buffer: an offset that points anywhere else fails the tree.
class FlatStringTranslator
{
public:
    // Keeps a reference to the tree and a pointer to the buffer without copying either, so both
    // must outlive the translator.
    FlatStringTranslator(TypeTree& tree, const char* buffer, uint32_t size) : m_Tree(tree), m_Buffer(buffer), m_Size(size) {}

    bool Translate(uint32_t storedOffset, uint32_t& offset)
    {
        // With this bit set the offset points into the common strings rather than this tree's
        // buffer, so it is kept as it stands and only its range is checked. The output is written
        // before that check and means something only when the result is true.
        if (storedOffset & kCommonStringOffsetBit)
        {
            offset = storedOffset;
            return (storedOffset & ~kCommonStringOffsetBit) < kCommonStringsSize;
        }
        auto found = m_Translated.find(storedOffset);
        if (found != m_Translated.end())
        {
            offset = found->second;
            return true;
        }
        // Comes before the subtraction below, which would otherwise wrap. In a 10-byte buffer
        // offset 10 is refused here, and offset 7 leaves 3 bytes in which a terminator must be
        // found. An empty buffer refuses every offset here, so its pointer is never read.
        if (storedOffset >= m_Size)
            return false;
        const char* text = m_Buffer + storedOffset;
        if (std::memchr(text, 0, m_Size - storedOffset) == nullptr)
            return false;
        offset = m_Tree.InternString(text);
        m_Translated.emplace(storedOffset, offset);
        return true;
    }

private:
    TypeTree& m_Tree;
    const char* m_Buffer;
    uint32_t m_Size;
    std::unordered_map<uint32_t, uint32_t> m_Translated;
};

// Copies the record instead of casting the pointer, because a record in the metadata block need
// not be aligned for TypeTreeNode. Fields that are not swapped below keep their bytes as copied.
TypeTreeNode DecodeFlatNode(const uint8_t* record, bool swapped)
{
    TypeTreeNode node;
    std::memcpy(&node, record, sizeof(node));
    if (swapped)
    {
        node.version = SwapBytes(node.version);
        node.typeOffset = SwapBytes(node.typeOffset);
        node.nameOffset = SwapBytes(node.nameOffset);
        node.byteSize = SwapBytes(node.byteSize);
        node.index = SwapBytes(node.index);
        node.metaFlags = SwapBytes(node.metaFlags);
    }
    return node;
}

bool ReadFlatTypeTree(TypeTree& tree, MetadataReader& reader)
{
    const uint32_t nodeCount = reader.Read<uint32_t>();
    const uint32_t stringBufferSize = reader.Read<uint32_t>();
    if (reader.Failed())
        return false;
    // The whole tree must lie inside the block before anything is allocated for it. A tree
    // without nodes has no root and is refused too.
    if (nodeCount == 0 || !reader.CanHold(nodeCount, kFlatNodeSize) ||
        reader.GetRemaining() - nodeCount * kFlatNodeSize < stringBufferSize)
    {
        // CanHold is tested before the subtraction so that the latter cannot wrap. With 100 bytes
        // remaining, 3 nodes take 72, so a string buffer of 28 bytes fits and one of 29 ends up
        // here.
        reader.Fail();
        return false;
    }
    const uint8_t* nodes = reader.Take(nodeCount * kFlatNodeSize);
    const char* strings = reinterpret_cast<const char*>(reader.Take(stringBufferSize));
    if (nodes == nullptr || (stringBufferSize != 0 && strings == nullptr))
        return false;

    FlatStringTranslator translator(tree, strings, stringBufferSize);
    // The last node seen at each depth is the parent of the next deeper one. Depths must form a
    // pre-order: the root at 0, then each node at most one level below the node before it.
    uint64_t lastAtDepth[256];
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        TypeTreeNode node = DecodeFlatNode(nodes + i * kFlatNodeSize, reader.IsSwapped());
        // Depths 0, 1, 2, 1 pass and the last node goes under the root; 0, 2 is refused, and so is
        // a second 0. The check also guarantees that lastAtDepth[node.depth - 1] has been filled
        // in before it is used below.
        if (i == 0 ? node.depth != 0 : node.depth == 0 || node.depth > tree.NodeAt(i - 1).depth + 1)
            return false;
        // Passing the same field as input and output works because the stored offset is taken by
        // value.
        if (!translator.Translate(node.typeOffset, node.typeOffset) || !translator.Translate(node.nameOffset, node.nameOffset))
            return false;
        const uint64_t index = i == 0 ? 0 : tree.AddChild(TypeTreeIterator(&tree, lastAtDepth[node.depth - 1])).GetIndex();
        tree.NodeAt(index) = node;
        lastAtDepth[node.depth] = index;
    }
    return true;
}

// Stored "SInt32" and "UInt32" name the same basic types as "int" and "unsigned int".
const char* CanonicalTypeName(const std::string& typeName)
{
    if (typeName == "SInt32")
        return "int";
    if (typeName == "UInt32")
        return "unsigned int";
    // Points into the argument, so the string passed in must live until the result has been used.
    return typeName.c_str();
}

bool ReadRecursiveNode(TypeTree& tree, uint64_t nodeIndex, MetadataReader& reader, uint32_t version, int ancestors)
{
    const std::string typeName = reader.ReadCString();
    const std::string fieldName = reader.ReadCString();
    // Edits a copy and writes it back once the limits have been checked. Fields the stream does
    // not supply keep the values the tree gave them.
    TypeTreeNode node = tree.NodeAt(nodeIndex);
    node.byteSize = reader.Read<int32_t>();
    int32_t childCount = 0;
    if (version == 3)
    {
        node.isArray = static_cast<uint8_t>(reader.Read<int32_t>());
        node.version = static_cast<int16_t>(reader.Read<int32_t>());
        childCount = reader.Read<int32_t>();
        node.index = -1;
        node.metaFlags = 0;
    }
    else
    {
        // Version 2 has four more bytes here; without the skip every later field would be read
        // from the wrong place.
        if (version == 2)
            reader.Skip(4);
        node.index = reader.Read<int32_t>();
        node.isArray = static_cast<uint8_t>(reader.Read<int32_t>());
        node.version = static_cast<int16_t>(reader.Read<int32_t>());
        node.metaFlags = reader.Read<uint32_t>();
        childCount = reader.Read<int32_t>();
    }
    // One check covers all the reads above, so none of their values may be acted on before it.
    if (reader.Failed())
        return false;
    // The cast also catches negative counts: -1 becomes 4294967295, far above the limit.
    if (static_cast<uint32_t>(childCount) > SerializedFileFormat::kMaxChildrenPerNode || ancestors > SerializedFileFormat::kMaxTreeDepth)
    {
        ErrorString(kHeaderInvalidMessage);
        return false;
    }
    node.typeOffset = tree.InternString(CanonicalTypeName(typeName));
    node.nameOffset = tree.InternString(fieldName.c_str());
    tree.NodeAt(nodeIndex) = node;

    for (int32_t child = 0; child < childCount; ++child)
    {
        // Passes on an index rather than a reference, so nodes added deeper down cannot invalidate
        // it.
        const uint64_t childIndex = tree.AddChild(TypeTreeIterator(&tree, nodeIndex)).GetIndex();
        if (!ReadRecursiveNode(tree, childIndex, reader, version, ancestors + 1))
            return false;
    }
    return true;
}
} // namespace

bool ReadTypeTreeFromFile(TypeTree& tree, MetadataReader& reader, uint32_t version)
{
    // Both forms fill node 0 without adding it, so they rely on the reset leaving a root in place.
    tree.Reset();
    if (SerializedFileFormat::UsesFlatTypeTrees(version))
        return ReadFlatTypeTree(tree, reader);
    return ReadRecursiveNode(tree, 0, reader, version, 0);
}
