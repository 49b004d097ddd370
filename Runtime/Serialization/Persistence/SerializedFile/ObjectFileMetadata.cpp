// The metadata block of a serialised file: stored types, object table, script types, externals,
// and the fix-ups that follow (script types of old files, class IDs of retired classes).
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Serialization/Persistence/SerializedFile/FileCacherRead.h"
#include "Runtime/Serialization/Persistence/SerializedFile/MetadataReader.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"
#include "Runtime/Serialization/Persistence/SerializedFile/TypeTreeFileReader.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"
#include "common/runtime/ClassIDs.gen.h"

using namespace SerializedFileFormat;

namespace
{
const char* const kScriptExtractionFailure = "Script extraction failure";
const char* const kDefaultResourcesPath = "library/orlen default resources";
// PatchClassIDs requires this local ID together with the default resources file, recognised by
// path or GUID, before it replaces a script's class.
constexpr int64_t kBuiltinScriptLocalID = 12000;
constexpr int16_t kClassIDBuiltinScriptReplacement = 218;

// Four 32-bit words in the file's byte order, kept in memory order.
void ReadWords(MetadataReader& reader, uint32_t (&words)[4])
{
    for (uint32_t& word : words)
        word = reader.Read<uint32_t>();
}

Hash128 ReadHash(MetadataReader& reader)
{
    // Each word is swapped on its own. In a swapped file the stored bytes 01 02 03 04 become 04 03
    // 02 01 in the hash, while the four words keep their order.
    uint32_t words[4];
    ReadWords(reader, words);
    Hash128 hash;
    std::memcpy(hash.bytes, words, sizeof(words));
    return hash;
}

// The smallest stored size of one object-table row, for checking the stored count.
uint64_t MinimumObjectEntrySize(uint32_t version)
{
    const uint64_t pathID = version >= kVersionWidePathIDs ? 8 : 4;
    // The fixed part is start, size, type ID, class ID and a 16-bit script field, 16 bytes in all.
    // A row with a wide path ID thus takes 24 bytes, or 25 with the stripped flag. Alignment
    // padding is not counted, so this stays a lower bound.
    return pathID + 4 + 4 + 4 + 2 + 2 + (version >= kVersionStrippedFlag ? 1 : 0);
}

// A count read from the file: not negative, and that many records of at least minimumSize
// bytes still fit in the block.
bool AcceptStoredCount(MetadataReader& reader, int32_t count, uint64_t minimumSize)
{
    // With 2399 bytes left and records of 24 bytes, 2399 / 24 = 99, so a count of 100 is refused
    // before memory is reserved for it. The sign is tested first because the cast would turn -1
    // into a huge count.
    if (count < 0 || !reader.CanHold(static_cast<uint64_t>(count), minimumSize))
    {
        reader.Fail();
        return false;
    }
    return true;
}
} // namespace

// The sections have no directory: each begins where the one before it stopped, so every helper
// must consume exactly its own bytes, including fields it has no use for. When a helper has
// refused with a reason of its own, the general reason given here is ignored.
bool ObjectFile::ReadMetadata(MetadataReader& reader)
{
    // A missing string needs no test of its own, because the reader stays failed and the next test
    // catches it.
    if (m_Version >= kVersionVersionString)
        m_EngineVersion = reader.ReadCString();
    // Versions without this field skip the platform check and keep the default of -2.
    if (m_Version >= kVersionTargetPlatform)
    {
        m_TargetPlatform = reader.Read<int32_t>();
        if (reader.Failed())
            return Refuse("its metadata ends before the target platform");
        if (m_TargetPlatform != kSupportedTargetPlatform)
        {
            ErrorString(Format("The file can not be loaded because it was created for another build target that is not "
                               "compatible with this platform.\nPlease make sure to build AssetBundles using the build "
                               "target platform that it is used by.\nFile's Build target is: %d\n",
                               m_TargetPlatform));
            return Refuse(Format("it was made for build target %d", m_TargetPlatform));
        }
    }
    if (!ReadStoredTypes(reader))
        return Refuse("its stored types do not fit in its metadata");
    // These four bytes are passed over unread. If they are missing, ReadObjectTable fails on its
    // first read.
    if (m_Version >= 7 && m_Version <= 13)
        reader.Skip(4);
    if (!ReadObjectTable(reader))
        return Refuse("its object table does not fit in its metadata");
    // Without stored trees there is no layout to compare with the running one, so the engine
    // version has to match. The test needs both m_HasTypeTrees and m_Objects, hence its place
    // after the two sections. Files with no objects and built-in resource files are exempt.
    if (!m_Objects.empty() && !m_HasTypeTrees && (m_LoadOptions & kLoadBuiltinResourceFile) == 0 && !CheckEngineVersion())
    {
        ErrorString(Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
                           GetPathName(), kEngineVersion, m_EngineVersion.c_str()));
        return RefuseReported();
    }
    if (!ReadScriptTypes(reader))
        return Refuse("its script types do not fit in its metadata");
    if (!ReadExternals(reader))
        return Refuse("its external references do not fit in its metadata");
    // The value is dropped; reading it only proves that the metadata reaches this far.
    if (m_Version >= kVersionExternalGUIDs)
        reader.ReadCString();
    // Refuse returns false, so a failed reader both records the reason and yields false.
    return !reader.Failed() || Refuse("its metadata ends before its last string");
}

bool ObjectFile::ReadStoredTypes(MetadataReader& reader)
{
    int32_t typeCount = 0;
    if (m_Version >= kVersionTypeHashes)
    {
        m_HasTypeTrees = reader.Read<uint8_t>();
        typeCount = reader.Read<int32_t>();
    }
    else
    {
        typeCount = reader.Read<int32_t>();
        // The older format has no flag: a tree follows each type, so having types means having
        // trees.
        m_HasTypeTrees = typeCount > 0 ? 1 : 0;
    }
    // Four bytes, the class ID, is the least a type record takes in any version.
    if (reader.Failed() || !AcceptStoredCount(reader, typeCount, 4))
        return false;

    for (int32_t i = 0; i < typeCount; ++i)
    {
        const int32_t classID = reader.Read<int32_t>();
        Hash128 scriptID;
        Hash128 typeHash;
        bool readTree = true;
        if (m_Version >= kVersionTypeHashes)
        {
            // A negative class ID brings one more hash, so the part before the tree is 36 bytes
            // for such a type and 20 for others. Missing this would shift every later read.
            if (classID < 0)
                scriptID = ReadHash(reader);
            typeHash = ReadHash(reader);
            readTree = m_HasTypeTrees != 0;
        }
        // Testing here keeps a zeroed class ID out of the map and avoids building a tree from a
        // truncated record.
        if (reader.Failed())
            return false;

        TypeTree* tree = nullptr;
        if (readTree)
        {
            tree = ORLEN_NEW(TypeTree, kMemTypeTree)();
            if (!ReadTypeTreeFromFile(*tree, reader, m_Version))
            {
                // The tree is not in m_Types yet, so the destructor would not find it.
                ORLEN_DELETE(tree, kMemTypeTree);
                return Refuse(Format("the type tree of type %d is malformed", classID));
            }
        }
        // A repeated class ID reuses its entry; the later tree replaces the earlier one.
        StoredType& type = m_Types[classID];
        type.scriptID = scriptID;
        type.typeHash = typeHash;
        // For a repeated class ID this frees the tree of the earlier record, whose only pointer
        // the next line overwrites.
        ORLEN_DELETE(type.tree, kMemTypeTree);
        type.tree = tree;
        // A comparison made for one tree says nothing about its replacement, so the state starts
        // over.
        type.layoutState = kLayoutNotCompared;
    }
    return true;
}

bool ObjectFile::ReadObjectTable(MetadataReader& reader)
{
    const int32_t objectCount = reader.Read<int32_t>();
    if (reader.Failed() || !AcceptStoredCount(reader, objectCount, MinimumObjectEntrySize(m_Version)))
        return false;
    m_Objects.reserve(static_cast<uint64_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        ObjectEntry entry;
        if (m_Version >= kVersionWidePathIDs)
        {
            // A 25-byte row that starts at 100 ends at 125, and the next path ID is read from 128.
            // Each row aligns its own start, so no padding is demanded after the last one.
            reader.Align4();
            entry.pathID = reader.Read<int64_t>();
        }
        else
        {
            // The signed read keeps negative path IDs negative when they widen to 64 bits.
            entry.pathID = reader.Read<int32_t>();
        }
        const uint32_t byteStart = reader.Read<uint32_t>();
        entry.byteSize = reader.Read<uint32_t>();
        entry.typeID = reader.Read<int32_t>();
        entry.classID = static_cast<int16_t>(reader.Read<uint16_t>());
        if (m_Version < kVersionScriptTypes)
        {
            // The two bytes are present in these versions too and must be consumed to stay in
            // step. ReadHeader later has ExtractScriptTypes fill the index for old files.
            reader.Skip(2);
            entry.scriptTypeIndex = -1;
        }
        else
        {
            entry.scriptTypeIndex = reader.Read<int16_t>();
        }
        if (m_Version >= kVersionStrippedFlag)
            entry.stripped = reader.Read<uint8_t>();
        // One test covers the whole row because failure is sticky. It comes before the values are
        // used, since a failed read yields zeros that could pass for an empty object.
        if (reader.Failed())
            return false;

        // A data offset of 4096, a stored start of 64 and a size of 100 give the range 4160 to
        // 4260. The sums are 64-bit so they cannot wrap, and the end must still fit 32 bits
        // because byteStart is stored that way. Empty objects are excused from the lower bound but
        // not from the upper one.
        const uint64_t start = uint64_t(byteStart) + m_DataOffset;
        const uint64_t end = start + entry.byteSize;
        if (end > 0xFFFFFFFFu || end > m_DataLimit || (entry.byteSize != 0 && start < m_DataStart))
            return Refuse(Format("the %u bytes of object %lld at %llu lie outside its data, bytes %llu to %llu", entry.byteSize,
                                 static_cast<long long>(entry.pathID), static_cast<unsigned long long>(start),
                                 static_cast<unsigned long long>(m_DataStart), static_cast<unsigned long long>(m_DataLimit)));
        // The stored layout decides how an object is read: a file that lists its types lists each
        // object's.
        if (!m_Types.empty() && FindStoredType(entry.typeID) == nullptr)
            return Refuse(Format("object %lld has type %d, which the file does not list", static_cast<long long>(entry.pathID),
                                 entry.typeID));
        // From here on byteStart counts from the start of the file, and m_StartOffset alone turns
        // it into a stream position.
        entry.byteStart = static_cast<uint32_t>(start);
        m_Objects.push_back(entry);
    }
    return true;
}

bool ObjectFile::CheckEngineVersion() const
{
    // For a version string of several lines, everything after the first newline must equal
    // kEngineVersionSuffix and the first line is ignored. A single line must equal kEngineVersion
    // in full.
    const std::string::size_type newline = m_EngineVersion.find('\n');
    if (newline != std::string::npos)
        return m_EngineVersion.compare(newline + 1, std::string::npos, kEngineVersionSuffix) == 0;
    return m_EngineVersion == kEngineVersion;
}

bool ObjectFile::ReadScriptTypes(MetadataReader& reader)
{
    // Nothing is consumed for these versions, which store no such list.
    if (m_Version < kVersionScriptTypes)
        return true;
    const int32_t count = reader.Read<int32_t>();
    // Eight bytes is the size of an entry with a narrow local ID. Wide entries take at least 12,
    // so for them this is only a lower bound.
    if (reader.Failed() || !AcceptStoredCount(reader, count, 8))
        return false;
    m_ScriptTypes.reserve(static_cast<uint64_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        FileLocalID entry;
        entry.fileIndex = reader.Read<int32_t>();
        if (m_Version >= kVersionWidePathIDs)
        {
            // The padding falls between the two fields: an index read at 101 ends at 105, and the
            // local ID follows at 108.
            reader.Align4();
            entry.localID = reader.Read<int64_t>();
        }
        else
        {
            entry.localID = reader.Read<int32_t>();
        }
        if (reader.Failed())
            return false;
        m_ScriptTypes.push_back(entry);
    }
    return true;
}

bool ObjectFile::ReadExternals(MetadataReader& reader)
{
    const int32_t count = reader.Read<int32_t>();
    // Each entry has at least its path's terminator (and a GUID and type from version 5 on).
    const uint64_t minimumSize = m_Version >= kVersionExternalGUIDs ? 21 : 1;
    // The 21 bytes are 16 for the GUID, 4 for the type and 1 for the path's terminator.
    if (reader.Failed() || !AcceptStoredCount(reader, count, minimumSize))
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        ExternalFileRef external;
        if (m_Version >= kVersionExternalGUIDs)
        {
            // The string is read only to move past it.
            if (m_Version >= kVersionExternalAssetPath)
                reader.ReadCString();
            ReadWords(reader, external.guid);
            external.type = reader.Read<int32_t>();
        }
        const std::string path = reader.ReadCString();
        if (reader.Failed())
            return false;
        external.pathName.assign(path.data(), path.size());
        // Position is identity here: file index n means entry n - 1, so repeated entries are kept
        // and the stored order must not change.
        m_Externals.push_back(external);
    }
    return true;
}

// Rebuilds the script list for old files from the objects themselves. For each MonoBehaviour it
// works out from the stored type tree where m_Script lies, reads that reference from the file, and
// gives the row the index of the matching list entry.
bool ObjectFile::ExtractScriptTypes()
{
    for (ObjectEntry& entry : m_Objects)
    {
        if (entry.classID != kClassMonoBehaviour)
            continue;
        const StoredType* type = FindStoredType(entry.typeID);
        if (type == nullptr || type->tree == nullptr)
        {
            ErrorString(kScriptExtractionFailure);
            return Refuse(Format("the script of object %lld cannot be found", static_cast<long long>(entry.pathID)));
        }
        // The script reference's offset is the sum of the fixed-size fields before it.
        uint64_t offset = 0;
        bool found = false;
        // Only the root's direct children are visited, as a child's byteSize already covers its
        // nested fields.
        for (TypeTreeIterator child = type->tree->Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        {
            const char* name = child.Name();
            if (name != nullptr && std::strcmp(name, "m_Script") == 0)
            {
                found = true;
                break;
            }
            const TypeTreeNode& node = *child.GetNode();
            // A field without a fixed size makes every later offset unknown, so the search stops
            // and the file is refused as if m_Script were absent.
            if (node.byteSize < 0)
                break;
            offset += static_cast<uint64_t>(node.byteSize);
            // A one-byte field at offset 12 ends at 13, and alignment moves the next field to 16.
            if (node.metaFlags & kMetaAlignAfter)
                offset = (offset + 3) & ~uint64_t(3);
        }
        // The reference must lie inside the object's own bytes.
        uint8_t reference[8];
        // The bounds test runs before the read, which could otherwise take a neighbouring object's
        // bytes for the reference. If the read itself fails, ReadFileBytes has already reported it
        // and the Refuse below adds nothing.
        if (!found || offset + sizeof(reference) > entry.byteSize ||
            !ReadFileBytes(reference, uint64_t(m_StartOffset) + entry.byteStart + offset, sizeof(reference)))
        {
            ErrorString(kScriptExtractionFailure);
            return Refuse(Format("the script of object %lld cannot be found", static_cast<long long>(entry.pathID)));
        }
        // The stored reference is two 32-bit words in the file's byte order, file index first.
        const FileLocalID script{ReadInt32(reference), ReadInt32(reference + 4)};
        uint64_t index = 0;
        // Objects that share a script share an entry: scripts A, B, A give indices 0, 1, 0.
        while (index < m_ScriptTypes.size() && !(m_ScriptTypes[index] == script))
            ++index;
        if (index == m_ScriptTypes.size())
            m_ScriptTypes.push_back(script);
        entry.scriptTypeIndex = static_cast<int16_t>(index);
    }
    return true;
}

// Rewrites the class IDs of replaced classes in the finished table. The type ID is left alone, so
// the stored tree of a patched object is still found. It needs the script types and externals to
// be complete.
void ObjectFile::PatchClassIDs()
{
    for (ObjectEntry& entry : m_Objects)
    {
        switch (entry.classID)
        {
        case kClassMonoBehaviour:
        {
            // An index outside the list leaves the row as it is, and GetProduceData treats it as
            // having no script.
            if (entry.scriptTypeIndex < 0 || static_cast<uint64_t>(entry.scriptTypeIndex) >= m_ScriptTypes.size())
                break;
            const FileLocalID& script = m_ScriptTypes[entry.scriptTypeIndex];
            // File indices into the externals start at 1, so index 1 reads entry 0 below. Both
            // limits are tested before that access.
            if (script.fileIndex < 1 || static_cast<uint64_t>(script.fileIndex) > m_Externals.size() ||
                script.localID != kBuiltinScriptLocalID)
                break;
            const ExternalFileRef& external = m_Externals[script.fileIndex - 1];
            const bool defaultResources = external.pathName == kDefaultResourcesPath;
            // The words were swapped to this machine's order when read, so the comparison holds
            // for either byte order.
            const bool builtinGUID = external.guid[0] == 0 && external.guid[1] == 0 && external.guid[2] == 14 && external.guid[3] == 0;
            if (defaultResources || builtinGUID)
            {
                entry.classID = kClassIDBuiltinScriptReplacement;
                // Clearing the index makes GetProduceData report the entry (-1, 0), so the
                // replaced object is no longer tied to a script.
                entry.scriptTypeIndex = -1;
            }
            break;
        }
        // Each row goes through the switch once, so a replacement ID is final and is not looked up
        // again.
        case 241: entry.classID = 240; break;
        case 243: entry.classID = 273; break;
        case 245: entry.classID = 272; break;
        case 1012: entry.classID = 1011; break;
        default: break;
        }
    }
}
