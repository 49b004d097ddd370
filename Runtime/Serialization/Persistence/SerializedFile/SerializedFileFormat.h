#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Hashes/Hash128.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

class TypeTree;

// Constants of the serialised object file as this player reads it. The header is 20 bytes: four
// big-endian UInt32 words (metadata size, file size, version, data offset), the byte-order byte and
// three reserved bytes. Everything after the header is in the file's byte order.
namespace SerializedFileFormat
{
inline constexpr uint32_t kHeaderSize = 20;
inline constexpr uint32_t kRefusedVersion = 1;
inline constexpr uint32_t kNewestReadableVersion = 15;
inline constexpr uint32_t kInvalidMetadataSize = 0xFFFFFFFFu;
inline constexpr int32_t kSupportedTargetPlatform = 9;
inline constexpr const char* kEngineVersion = "5.2.2p3";
// What follows the first newline of a version string that carries one.
inline constexpr const char* kEngineVersionSuffix = "2";

// First versions that carry a feature.
inline constexpr uint32_t kVersionHeaderAtFront = 9;    // metadata after the header; data offset and byte order there
inline constexpr uint32_t kVersionVersionString = 7;
inline constexpr uint32_t kVersionTargetPlatform = 8;
inline constexpr uint32_t kVersionTypeHashes = 13;      // hasTypeTrees byte, script IDs and type hashes
inline constexpr uint32_t kVersionScriptTypes = 11;     // scriptTypeIndex in the table, script-type list
inline constexpr uint32_t kVersionWidePathIDs = 14;     // aligned SInt64 path IDs and script local IDs
inline constexpr uint32_t kVersionStrippedFlag = 15;
inline constexpr uint32_t kVersionExternalGUIDs = 5;
inline constexpr uint32_t kVersionExternalAssetPath = 6;

// Stored type trees: the recursive form has these limits.
inline constexpr uint32_t kMaxChildrenPerNode = 5000;
inline constexpr int kMaxTreeDepth = 49; // a node with 50 ancestors is refused

// The flat form is used by versions 10 and 12 to 15; 11 and everything below 10 are recursive.
inline bool UsesFlatTypeTrees(uint32_t version)
{
    return version == 10 || version >= 12;
}
} // namespace SerializedFileFormat

// Load options of an ObjectFile (passed through to the transfers with the transfer option bits;
// a read started with mode 1 adds kTransferReadOnLoadingThread).
enum ObjectFileLoadOptions : uint32_t
{
    // The built-in resource files: no engine-version check, and every object read gets all six
    // hide flags.
    kLoadBuiltinResourceFile = 0x1000000,
    // Added to the load options when the running layout of an object is built for comparison.
    kTransferBuildForLayoutComparison = 0x2000,
};

// A place in the file numbering used by references: file index 0 is the file itself, n its
// external reference n - 1.
struct FileLocalID
{
    int32_t fileIndex = 0;
    int64_t localID = 0;

    bool operator==(const FileLocalID& other) const { return fileIndex == other.fileIndex && localID == other.localID; }
    bool operator<(const FileLocalID& other) const
    {
        return fileIndex != other.fileIndex ? fileIndex < other.fileIndex : localID < other.localID;
    }
};

// One row of the object table; byteStart already has the data offset added.
struct ObjectEntry
{
    int64_t pathID = 0;
    uint32_t byteStart = 0;
    uint32_t byteSize = 0;
    int32_t typeID = 0;
    int16_t classID = 0;
    int16_t scriptTypeIndex = -1;
    uint8_t stripped = 0;
};

enum StoredLayoutState : int32_t
{
    kLayoutNotCompared = -1,
    kLayoutEqual = 0,
    kLayoutDiffers = 1,
};

// A stored type of the file. The hashes are kept but not used by the player.
struct StoredType
{
    Hash128 scriptID;
    Hash128 typeHash;
    TypeTree* tree = nullptr; // owned by the ObjectFile
    int32_t layoutState = kLayoutNotCompared;
};

struct ExternalFileRef
{
    LabelledString pathName;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};
