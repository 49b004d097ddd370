#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

class Object;

// What kind of file SerializedFileWriter produces: any version the reader accepts, either byte order.
struct SerializedFileWriterSettings
{
    uint32_t version = 15;
    bool bigEndian = false;
    std::string engineVersion = "5.2.2p3";
    int32_t targetPlatform = 9;
    // Store the type trees. Versions below 13 have no separate flag: without trees they list no types.
    bool typeTrees = true;
};

// Where Build put the parts of the file, for tests that damage one field on purpose.
struct SerializedFileLayout
{
    uint64_t metadataStart = 0;              // first byte of the metadata block (after the byte-order byte below 9)
    uint64_t metadataSize = 0;               // the block's length as stored in the header
    uint64_t dataStart = 0;                  // the data offset (0 below version 9)
    std::vector<uint64_t> objectRowOffsets;  // per object: file position of its byteStart field
    std::vector<uint64_t> objectDataOffsets; // per object: file position of its first data byte
};

// Writes serialised object files for tests and for the sample content: header, metadata (stored
// types with flat or recursive type trees, object table, script types, externals) and object data
// of versions 2 to 15 in either byte order. Objects are written through their LinearWrite routine;
// for a big-endian file their bytes are swapped value by value along their type tree. The player
// never writes these files.
class SerializedFileWriter
{
public:
    explicit SerializedFileWriter(SerializedFileWriterSettings settings = SerializedFileWriterSettings());

    // Adds (or replaces) a stored type under typeID (a class ID, or a negative script type ID).
    void AddType(int32_t typeID, const TypeTree& tree, const Hash128& scriptID = Hash128(), const Hash128& typeHash = Hash128());
    // Adds the object's running layout under its class ID unless that type is present.
    void AddTypeOfObject(Object& object);

    // Writes the object's fields (LinearWrite with options) as object pathID of its class; its
    // type comes from the object when it was not added. A script behaviour gets a script type of
    // its own (negative IDs from -1 down) with its running layout. Objects must be added in
    // ascending path ID.
    void AddObject(int64_t pathID, Object& object, int16_t scriptTypeIndex = -1, uint32_t writeOptions = 0);
    // Bytes laid out in this machine's order as the type typeID describes them (which must have
    // been added); swapped along that type's tree for a big-endian file.
    void AddObjectBytes(int64_t pathID, int32_t typeID, int32_t classID, const std::vector<uint8_t>& nativeBytes,
                        int16_t scriptTypeIndex = -1, uint8_t stripped = 0);

    void AddScriptType(int32_t fileIndex, int64_t localID);
    void AddExternal(const std::string& pathName, const uint32_t (&guid)[4], int32_t type = 0,
                     const std::string& assetPath = std::string());
    void AddExternal(const std::string& pathName)
    {
        const uint32_t noGUID[4] = {0, 0, 0, 0};
        AddExternal(pathName, noGUID);
    }

    std::vector<uint8_t> Build(SerializedFileLayout* layout = nullptr) const;
    // Creates or replaces the file.
    bool WriteToFile(const std::string& path, SerializedFileLayout* layout = nullptr) const;

private:
    struct Type
    {
        int32_t typeID;
        Hash128 scriptID;
        Hash128 typeHash;
        TypeTree tree;
    };
    struct ObjectRecord
    {
        int64_t pathID;
        int32_t typeID;
        int32_t classID;
        int16_t scriptTypeIndex;
        uint8_t stripped;
        std::vector<uint8_t> bytes; // in the file's byte order
    };
    struct External
    {
        std::string assetPath;
        uint32_t guid[4];
        int32_t type;
        std::string pathName;
    };

    const Type* FindType(int32_t typeID) const;
    std::vector<uint8_t> BuildMetadata(uint64_t dataStartForOffsets, const std::vector<uint64_t>& objectOffsets,
                                       std::vector<uint64_t>* rowOffsets) const;

    SerializedFileWriterSettings m_Settings;
    std::vector<Type> m_Types;
    // Script behaviours' types count down from here.
    int32_t m_NextScriptTypeID = -1;
    std::vector<ObjectRecord> m_Objects;
    std::vector<std::pair<int32_t, int64_t>> m_ScriptTypes;
    std::vector<External> m_Externals;
};

// Reverses the bytes of every multi-byte value of an object's LinearWrite stream, walking the
// stream along the object's type tree (array counts are read before they are swapped).
void SwapStreamByTypeTree(const TypeTree& tree, std::vector<uint8_t>& bytes);
