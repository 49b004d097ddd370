/*
 * Gathers types, objects, script types and externals in memory, then lays them out as one
 * serialized file. Types have to be known before the bytes of their objects arrive, because for a
 * big-endian file the bytes are swapped along the type's tree as they are added. Build makes the
 * metadata twice, first to learn its length and then with the real object offsets, and places it
 * before or after the object data depending on the version. WriteToFile puts the result of Build
 * on disk.
 */
#include "Tools/ContentBuilder/SerializedFileWriter.h"
#include <algorithm>
#include <cstdio>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/Object.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Persistence/SerializedFile/SerializedFileFormat.h"
#include "Tools/ContentBuilder/ByteStreamWriter.h"

using namespace SerializedFileFormat;

namespace
{
// Object data starts at multiples of 8, so the readers' 4-byte alignment inside an object counts
// the same from the object's start as from the file's.
constexpr uint64_t kObjectAlignment = 8;

// The hash goes out as four 32-bit words through the same Write as other integers, 16 bytes in
// all, rather than as one raw block.
void WriteHash(ByteStreamWriter& writer, const Hash128& hash)
{
    uint32_t words[4];
    std::memcpy(words, hash.bytes, sizeof(words));
    for (uint32_t word : words)
        writer.Write(word);
}

// Both counts come first so that a reader can size the node table and the string buffer behind it.
// Nodes refer to their type and name by offset, so the string buffer must be written unchanged;
// the hierarchy is carried by each node's depth.
void WriteFlatTypeTree(ByteStreamWriter& writer, const TypeTree& tree)
{
    const dynamic_array<char>& strings = tree.GetStrings();
    writer.Write(static_cast<uint32_t>(tree.GetNodeCount()));
    writer.Write(static_cast<uint32_t>(strings.size()));
    for (uint64_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeNode& node = tree.NodeAt(i);
        writer.Write(node.version);
        writer.Write(node.depth);
        writer.Write(node.isArray);
        writer.Write(node.typeOffset);
        writer.Write(node.nameOffset);
        writer.Write(node.byteSize);
        writer.Write(node.index);
        writer.Write(node.metaFlags);
    }
    if (!strings.empty())
        writer.WriteBytes(strings.data(), strings.size());
}

// Counts direct children and not deeper descendants, since each child stores a count of its own.
int32_t ChildCount(const TypeTreeIterator& node)
{
    int32_t count = 0;
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        ++count;
    return count;
}

// Writes a node before its children, with names inline. The child count ends each record, as it is
// what tells a reader where the subtree stops. Version 3 leaves out the index and the meta flags,
// and version 2 has one extra word before the index.
void WriteRecursiveNode(ByteStreamWriter& writer, const TypeTreeIterator& node, uint32_t version)
{
    const TypeTreeNode& record = *node.GetNode();
    writer.WriteCString(node.Type());
    writer.WriteCString(node.Name());
    writer.Write(record.byteSize);
    if (version == 3)
    {
        writer.Write(static_cast<int32_t>(record.isArray));
        writer.Write(static_cast<int32_t>(record.version));
        writer.Write(ChildCount(node));
    }
    else
    {
        if (version == 2)
            writer.Write(int32_t(0));
        writer.Write(record.index);
        writer.Write(static_cast<int32_t>(record.isArray));
        writer.Write(static_cast<int32_t>(record.version));
        writer.Write(record.metaFlags);
        writer.Write(ChildCount(node));
    }
    for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        WriteRecursiveNode(writer, child, version);
}

void WriteTypeTree(ByteStreamWriter& writer, const TypeTree& tree, uint32_t version)
{
    if (UsesFlatTypeTrees(version))
        WriteFlatTypeTree(writer, tree);
    else
        WriteRecursiveNode(writer, tree.Root(), version);
}

// Returns the position after the node's stored bytes.
uint64_t SwapNode(const TypeTreeIterator& node, std::vector<uint8_t>& bytes, uint64_t position)
{
    const TypeTreeNode& record = *node.GetNode();
    if (record.isArray)
    {
        // The count has to be read while it is still in native order, because the reversal below
        // destroys it for this machine. If fewer than four bytes remain it stays 0 and no elements
        // are walked.
        int32_t count = 0;
        if (position + 4 <= bytes.size())
            std::memcpy(&count, bytes.data() + position, 4);
        std::reverse(bytes.begin() + position, bytes.begin() + std::min<uint64_t>(position + 4, bytes.size()));
        position += 4;
        // An array node's first child describes its count and the second describes one element.
        // The element node is walked again for each stored element.
        const TypeTreeIterator size = node.FirstChild();
        const TypeTreeIterator element = size.IsNull() ? TypeTreeIterator() : size.NextSibling();
        // The position test ends the walk at the end of the data, however large the count is; a
        // negative count runs no iteration.
        for (int32_t i = 0; i < count && !element.IsNull() && position < bytes.size(); ++i)
            position = SwapNode(element, bytes, position);
    }
    else if (node.FirstChild().IsNull())
    {
        // A leaf of another size, such as a one-byte flag, keeps its bytes but still moves the
        // position on. Otherwise the values after it would be swapped at the wrong place.
        const uint64_t size = record.byteSize > 0 ? static_cast<uint64_t>(record.byteSize) : 0;
        if ((size == 2 || size == 4 || size == 8) && position + size <= bytes.size())
            std::reverse(bytes.begin() + position, bytes.begin() + position + size);
        position += size;
    }
    else
    {
        for (TypeTreeIterator child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
            position = SwapNode(child, bytes, position);
    }
    // Nodes with this flag are followed by padding to a multiple of 4: position 13 moves to 16,
    // while 16 stays. Positions count from the object's first byte.
    if (record.metaFlags & 0x4000u)
        position = (position + 3) & ~uint64_t(3);
    return position;
}

void WriteBigEndianWord(std::vector<uint8_t>& bytes, uint64_t at, uint32_t value)
{
    bytes[at + 0] = static_cast<uint8_t>(value >> 24);
    bytes[at + 1] = static_cast<uint8_t>(value >> 16);
    bytes[at + 2] = static_cast<uint8_t>(value >> 8);
    bytes[at + 3] = static_cast<uint8_t>(value);
}

// Integer division drops the remainder after the bump: 21 aligned to 16 gives 36 / 16 * 16 = 32,
// and 32 stays 32. The alignment must not be 0.
uint64_t AlignUp(uint64_t value, uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}
} // namespace

void SwapStreamByTypeTree(const TypeTree& tree, std::vector<uint8_t>& bytes)
{
    SwapNode(tree.Root(), bytes, 0);
}

SerializedFileWriter::SerializedFileWriter(SerializedFileWriterSettings settings) : m_Settings(std::move(settings)) {}

// The pointer refers to an element of m_Types, so it must not be kept across an AddType call,
// which may move the elements.
const SerializedFileWriter::Type* SerializedFileWriter::FindType(int32_t typeID) const
{
    for (const Type& type : m_Types)
    {
        if (type.typeID == typeID)
            return &type;
    }
    return nullptr;
}

void SerializedFileWriter::AddType(int32_t typeID, const TypeTree& tree, const Hash128& scriptID, const Hash128& typeHash)
{
    for (Type& type : m_Types)
    {
        if (type.typeID == typeID)
        {
            // Replacing keeps the type's place in the stored list. Objects added earlier are not
            // swapped again, so their bytes still follow the previous tree.
            type.tree = tree;
            type.scriptID = scriptID;
            type.typeHash = typeHash;
            return;
        }
    }
    m_Types.push_back(Type{typeID, scriptID, typeHash, tree});
}

void SerializedFileWriter::AddTypeOfObject(Object& object)
{
    // The first object of a class settles the layout stored for that class; later ones reuse it
    // without building a tree.
    if (FindType(object.GetClassIDVirtual()) != nullptr)
        return;
    TypeTree tree;
    BuildTypeTreeOfObject(object, tree, 0);
    AddType(object.GetClassIDVirtual(), tree);
}

void SerializedFileWriter::AddObject(int64_t pathID, Object& object, int16_t scriptTypeIndex, uint32_t writeOptions)
{
    const int32_t classID = object.GetClassIDVirtual();
    int32_t typeID = classID;
    if (IsDerivedFromClassID(classID, kClassMonoBehaviour))
    {
        // Behaviours of different scripts lay out different fields: each is stored under a script
        // type of its own, so the reader follows the stored layout of every one.
        TypeTree tree;
        BuildTypeTreeOfObject(object, tree, 0);
        // Two behaviours added in turn get types -1 and -2, even if they share a script. A type
        // that the caller adds under one of these IDs would be replaced when the counter reaches
        // it.
        typeID = m_NextScriptTypeID--;
        AddType(typeID, tree);
    }
    else
    {
        AddTypeOfObject(object);
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    SaveObjectToBytes(object, bytes, writeOptions);
    AddObjectBytes(pathID, typeID, classID, std::vector<uint8_t>(bytes.begin(), bytes.end()), scriptTypeIndex);
}

void SerializedFileWriter::AddObjectBytes(int64_t pathID, int32_t typeID, int32_t classID,
                                          const std::vector<uint8_t>& nativeBytes, int16_t scriptTypeIndex, uint8_t stripped)
{
    ObjectRecord record{pathID, typeID, classID, scriptTypeIndex, stripped, nativeBytes};
    // The record keeps bytes in the file's order, so Build can copy them as they are. The swap
    // happens on the record's own copy, and the caller's bytes stay untouched.
    if (m_Settings.bigEndian)
    {
        if (const Type* type = FindType(typeID))
            SwapStreamByTypeTree(type->tree, record.bytes);
    }
    m_Objects.push_back(std::move(record));
}

void SerializedFileWriter::AddScriptType(int32_t fileIndex, int64_t localID)
{
    m_ScriptTypes.emplace_back(fileIndex, localID);
}

void SerializedFileWriter::AddExternal(const std::string& pathName, const uint32_t (&guid)[4], int32_t type,
                                       const std::string& assetPath)
{
    External external{assetPath, {guid[0], guid[1], guid[2], guid[3]}, type, pathName};
    m_Externals.push_back(external);
}

std::vector<uint8_t> SerializedFileWriter::BuildMetadata(uint64_t dataStartForOffsets, const std::vector<uint64_t>& objectOffsets,
                                                         std::vector<uint64_t>* rowOffsets) const
{
    const uint32_t version = m_Settings.version;
    ByteStreamWriter writer(m_Settings.bigEndian);
    if (version >= kVersionVersionString)
        writer.WriteCString(m_Settings.engineVersion);
    if (version >= kVersionTargetPlatform)
        writer.Write(m_Settings.targetPlatform);

    if (version >= kVersionTypeHashes)
    {
        writer.Write(static_cast<uint8_t>(m_Settings.typeTrees ? 1 : 0));
        writer.Write(static_cast<int32_t>(m_Types.size()));
        for (const Type& type : m_Types)
        {
            writer.Write(type.typeID);
            // Negative IDs carry a script hash ahead of the type hash, so such a type stores 32
            // hash bytes and a class type stores 16.
            if (type.typeID < 0)
                WriteHash(writer, type.scriptID);
            WriteHash(writer, type.typeHash);
            if (m_Settings.typeTrees)
                WriteFlatTypeTree(writer, type.tree);
        }
    }
    else if (m_Settings.typeTrees)
    {
        writer.Write(static_cast<int32_t>(m_Types.size()));
        for (const Type& type : m_Types)
        {
            writer.Write(type.typeID);
            WriteTypeTree(writer, type.tree, version);
        }
    }
    else
    {
        writer.Write(int32_t(0));
    }
    if (version >= 7 && version <= 13)
        writer.Write(int32_t(0));

    writer.Write(static_cast<int32_t>(m_Objects.size()));
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        const ObjectRecord& object = m_Objects[i];
        if (version >= kVersionWidePathIDs)
        {
            // Strings and one-byte fields written earlier can leave any position, so the wide path
            // ID is aligned first.
            writer.Align4();
            writer.Write(object.pathID);
        }
        else
        {
            // Older versions store 32 bits, so path IDs have to fit that range to survive
            // unchanged.
            writer.Write(static_cast<int32_t>(object.pathID));
        }
        // Recorded after the path ID, so that it marks the offset field itself. The position is
        // relative to the metadata, and Build turns it into a file position.
        if (rowOffsets != nullptr)
            rowOffsets->push_back(writer.Size());
        // Offsets count from the data start: an object at 4112 with data starting at 4096 stores
        // 16. Where the data start is 0, the value is the plain file position.
        writer.Write(static_cast<uint32_t>(objectOffsets[i] - dataStartForOffsets));
        writer.Write(static_cast<uint32_t>(object.bytes.size()));
        writer.Write(object.typeID);
        writer.Write(static_cast<uint16_t>(object.classID));
        // Versions without script types still have this two-byte slot, so zeros fill it to keep
        // the fields after it in place.
        if (version < kVersionScriptTypes)
            writer.Write(int16_t(0));
        else
            writer.Write(object.scriptTypeIndex);
        if (version >= kVersionStrippedFlag)
            writer.Write(object.stripped);
    }

    if (version >= kVersionScriptTypes)
    {
        writer.Write(static_cast<int32_t>(m_ScriptTypes.size()));
        for (const auto& [fileIndex, localID] : m_ScriptTypes)
        {
            writer.Write(fileIndex);
            if (version >= kVersionWidePathIDs)
            {
                writer.Align4();
                writer.Write(localID);
            }
            else
            {
                writer.Write(static_cast<int32_t>(localID));
            }
        }
    }

    writer.Write(static_cast<int32_t>(m_Externals.size()));
    for (const External& external : m_Externals)
    {
        if (version >= kVersionExternalGUIDs)
        {
            if (version >= kVersionExternalAssetPath)
                writer.WriteCString(external.assetPath);
            for (uint32_t word : external.guid)
                writer.Write(word);
            writer.Write(external.type);
        }
        writer.WriteCString(external.pathName);
    }
    if (version >= kVersionExternalGUIDs)
        writer.WriteCString(std::string());
    return std::move(writer.Bytes());
}

std::vector<uint8_t> SerializedFileWriter::Build(SerializedFileLayout* layout) const
{
    const uint32_t version = m_Settings.version;
    const bool headerAtFront = version >= kVersionHeaderAtFront;
    std::vector<uint64_t> objectOffsets(m_Objects.size());
    std::vector<uint64_t> rowOffsets;

    // The metadata's length does not depend on the offsets it stores, so it is built once to
    // place the data and again with the final offsets.
    std::vector<uint8_t> metadata = BuildMetadata(0, objectOffsets, nullptr);
    // Rounding up leaves room for header and metadata before the first object: a sum of 1001 gives
    // a data start of 1008. In the older layout the objects follow the header directly and the
    // metadata comes last.
    const uint64_t dataStart = headerAtFront ? AlignUp(kHeaderSize + metadata.size(), 16) : 0;
    uint64_t position = headerAtFront ? dataStart : kHeaderSize;
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        // Gaps appear between objects: one of 13 bytes at 1008 ends at 1021, and the next starts
        // at 1024. An empty object gets an offset but takes no space.
        position = AlignUp(position, kObjectAlignment);
        objectOffsets[i] = position;
        position += m_Objects[i].bytes.size();
    }
    // Row offsets are collected in this pass alone, so that each object has exactly one entry.
    metadata = BuildMetadata(dataStart, objectOffsets, &rowOffsets);

    std::vector<uint8_t> file;
    uint64_t metadataStart = 0;
    uint32_t storedMetadataSize = 0;
    if (headerAtFront)
    {
        file.assign(dataStart, 0);
        std::memcpy(file.data() + kHeaderSize, metadata.data(), metadata.size());
        metadataStart = kHeaderSize;
        storedMetadataSize = static_cast<uint32_t>(metadata.size());
        file.resize(std::max<uint64_t>(position, dataStart), 0);
    }
    else
    {
        // The zero fill covers the header, the objects and the gaps between them. The byte-order
        // byte and the metadata are then appended behind it.
        file.assign(position, 0);
        file.push_back(m_Settings.bigEndian ? 1 : 0);
        metadataStart = file.size();
        file.insert(file.end(), metadata.begin(), metadata.end());
        // The stored size includes the byte-order byte: 200 bytes of metadata are stored as 201.
        // Counting back that far from the end of the file lands on the byte-order byte.
        storedMetadataSize = static_cast<uint32_t>(metadata.size() + 1);
    }
    for (size_t i = 0; i < m_Objects.size(); ++i)
    {
        if (!m_Objects[i].bytes.empty())
            std::memcpy(file.data() + objectOffsets[i], m_Objects[i].bytes.data(), m_Objects[i].bytes.size());
    }

    // Header words are big-endian whatever the setting, since a reader needs them before it knows
    // the byte order. They are filled in last, when the file's size is final.
    WriteBigEndianWord(file, 0, storedMetadataSize);
    WriteBigEndianWord(file, 4, static_cast<uint32_t>(file.size()));
    WriteBigEndianWord(file, 8, version);
    WriteBigEndianWord(file, 12, static_cast<uint32_t>(dataStart));
    if (headerAtFront)
        file[16] = m_Settings.bigEndian ? 1 : 0;

    if (layout != nullptr)
    {
        layout->metadataStart = metadataStart;
        layout->metadataSize = storedMetadataSize;
        layout->dataStart = dataStart;
        layout->objectRowOffsets.clear();
        for (uint64_t offset : rowOffsets)
            layout->objectRowOffsets.push_back(metadataStart + offset);
        layout->objectDataOffsets = objectOffsets;
    }
    return file;
}

bool SerializedFileWriter::WriteToFile(const std::string& path, SerializedFileLayout* layout) const
{
    const std::vector<uint8_t> bytes = Build(layout);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result matters too, because buffered data may fail to reach the disk at that point.
    return std::fclose(file) == 0 && written;
}
