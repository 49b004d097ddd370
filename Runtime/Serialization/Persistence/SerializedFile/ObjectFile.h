#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Serialization/Persistence/SerializedFile/BlockFileReadService.h"
#include "Runtime/Serialization/Persistence/SerializedFile/SerializedFileFormat.h"

class FileCacherRead;
class MetadataReader;
class Object;
class TypeTree;

// The parsed form of one serialised object file: its stored types, object table, script types and
// external references, and the open file through which object data is read in cache blocks.
//
// Owned by a stream slot of the persistent manager and used only under its main lock, one object
// at a time, on the main or the preload thread. The reference count is the only thing touched
// without that lock. Created with a count of 1; Release deletes the file at 0.
class ObjectFile
{
public:
    enum OpenResult : int32_t
    {
        kOpenLoaded = 0,
        kOpenVersionTooNew = 1,
        kOpenFailed = -1,
    };

    ObjectFile();
    ObjectFile(const ObjectFile&) = delete;
    ObjectFile& operator=(const ObjectFile&) = delete;

    // Opens the file at path (the file starts at startOffset of the stream and length bytes are
    // available, -1 for the rest of the stream) and reads its header and metadata. Options are
    // the load options; 0x100 is always added. Result: 0 loaded, 1 the version is newer than 15,
    // -1 any other failure. A refused file logs one error that names it and the reason. Call once.
    //
    // The object table is kept in ascending path-ID order, which lookups rely on: a table stored
    // out of order is sorted once here. A path ID listed twice, rows whose bytes overlap or leave
    // the data area, a data area that starts inside the header or metadata, and an object whose
    // type the file's list of stored types lacks are refused.
    int32_t Open(const char* path, uint64_t cacheBlockSize, uint32_t options, uint32_t startOffset, int64_t length,
                 IBlockFileReadService& service = GetActiveBlockFileReadService());
    // The one error a refused file logs: "Invalid serialized file '<path>': <reason>."
    static void ReportRefusal(const char* path, const std::string& reason);

    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_acq_rel); }
    // The call that brings the count to 0 deletes the file, its reader and its tables.
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_acquire); }

    bool HasObject(int64_t pathID) const { return FindEntry(pathID) != nullptr; }
    // For a path ID that HasObject accepts; -1 otherwise.
    int32_t GetClassID(int64_t pathID) const;
    // The stored tree of the object's type, or null.
    const TypeTree* FindTypeTreeOfObject(int64_t pathID) const;
    // Appends the path IDs of the objects whose class can be created, in table order.
    void ListObjectIDs(dynamic_array<int64_t>& pathIDs) const;
    int64_t GetHighestPathID() const { return m_Objects.empty() ? 0 : m_Objects.back().pathID; }
    // False when the path ID is not listed. The script entry is (-1, 0) for an object without one.
    bool GetProduceData(int64_t pathID, int32_t& classID, FileLocalID& scriptEntry, MemoryLabel& memoryLabel) const;

    // Reads the object's bytes into object, which the caller created for this entry. Chooses the
    // linear read when the stored layout equals the running one (compared once per type), the
    // swapped linear read for a big-endian file, and the matching read when the layouts differ.
    // storedTree receives the type's stored tree (or null) and layoutDiffered whether the
    // matching read was used; both may be null. mode is 1 in every engine caller.
    void ReadObject(int64_t pathID, int mode, bool makePersistent, const TypeTree** storedTree, bool* layoutDiffered,
                    Object& object);

    void AddExternal(const ExternalFileRef& external) { m_Externals.push_back(external); }
    uint64_t GetExternalCount() const { return m_Externals.size(); }
    // Zero-based; file index n is entry n - 1. Entries never move once added.
    const ExternalFileRef& GetExternal(uint64_t index) const { return m_Externals[index]; }

    bool IsLoadedExplicitly() const { return m_LoadedExplicitly != 0; }
    void SetLoadedExplicitly(bool explicitly) { m_LoadedExplicitly = explicitly ? 1 : 0; }
    bool IsBigEndian() const { return m_BigEndian != 0; }
    bool HasTypeTrees() const { return m_HasTypeTrees != 0; }
    uint32_t GetLoadOptions() const { return m_LoadOptions; }
    uint32_t GetVersion() const { return m_Version; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    const std::string& GetEngineVersion() const { return m_EngineVersion; }
    const char* GetPathName() const;
    const dynamic_array<ObjectEntry>& GetObjects() const { return m_Objects; }
    const dynamic_array<FileLocalID>& GetScriptTypes() const { return m_ScriptTypes; }
    const StoredType* FindStoredType(int32_t typeID) const;

private:
    ~ObjectFile();

    int32_t ReadHeader();
    // Records why the open fails (the first reason counts) and returns false.
    bool Refuse(const std::string& reason);
    // For a failure whose own message has named the file already.
    bool RefuseReported();
    bool CheckObjectTable();
    bool ReadMetadata(MetadataReader& reader);
    bool ReadStoredTypes(MetadataReader& reader);
    bool ReadObjectTable(MetadataReader& reader);
    bool CheckEngineVersion() const;
    bool ReadScriptTypes(MetadataReader& reader);
    bool ReadExternals(MetadataReader& reader);
    bool ExtractScriptTypes();
    void PatchClassIDs();

    const ObjectEntry* FindEntry(int64_t pathID) const;
    // Bytes at a position of the stream straight from the file; false when they cannot be read.
    bool ReadFileBytes(void* destination, uint64_t position, uint64_t size);
    int32_t ReadInt32(const uint8_t* bytes) const;

    std::map<int32_t, StoredType> m_Types;
    uint32_t m_StartOffset = 0;
    uint32_t m_Length = 0;
    dynamic_array<ObjectEntry> m_Objects;
    // Where FindEntry last found an entry: a hint, checked before use, shared by the threads that
    // read the file.
    mutable std::atomic<uint64_t> m_LastFoundEntry{0};
    uint8_t m_BigEndian = 0;
    uint8_t m_LoadedExplicitly = 0;
    uint32_t m_LoadOptions = 0;
    uint8_t m_HasTypeTrees = 0;
    int32_t m_TargetPlatform = -2;
    MemoryLabel m_ObjectMemoryLabel;
    dynamic_array<FileLocalID> m_ScriptTypes;
    std::deque<ExternalFileRef> m_Externals;
    FileCacherRead* m_Reader = nullptr;
    IBlockFileReadService* m_Service = nullptr;
    std::atomic<int32_t> m_ReferenceCount{1};

    // Parse state of the open.
    uint32_t m_Version = 0;
    uint32_t m_DataOffset = 0;
    // The bytes objects may occupy: [m_DataStart, m_DataLimit) from the file's start.
    uint64_t m_DataStart = 0;
    uint64_t m_DataLimit = 0;
    bool m_Refused = false;
    std::string m_RefusalReason;
    std::string m_EngineVersion;
};

// Logs the layout-mismatch error of an object whose read consumed another number of bytes than
// its file lists.
void ReportLayoutMismatch(int32_t classID, uint32_t bytesExpected, uint64_t bytesRead, Object& object);
