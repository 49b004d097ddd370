/*
 * Opening a file and looking up its objects both work on one object table kept in path-ID order.
 * Open creates the cached reader, then ReadHeader checks the header's sizes and offsets, loads the
 * whole metadata block into memory and has ReadMetadata parse it. CheckObjectTable then sorts and
 * checks the rows, and the script and class fix-ups run last. A failure on the way leaves its
 * reason through Refuse, which Open logs at the end, or through RefuseReported when a message is
 * already out. FindEntry serves the lookups and relies on that finished, sorted table.
 */
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Serialization/Persistence/SerializedFile/FileCacherRead.h"
#include "Runtime/Serialization/Persistence/SerializedFile/MetadataReader.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/Transfer/TypeTree.h"

// Byte-order byte 0 means no swapping in MetadataReader and ReadInt32, which is right only on a
// little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "byte order 0 is the order of this machine");

namespace
{
// The header words are big-endian whatever the byte-order byte says; that byte governs only what
// follows. Bytes 00 00 00 0F give 15.
uint32_t ReadBigEndianWord(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}
} // namespace

ObjectFile::ObjectFile()
    : m_Objects(kMemSerialization), m_ObjectMemoryLabel(kMemBaseObject), m_ScriptTypes(kMemSerialization)
{
}

ObjectFile::~ObjectFile()
{
    // The map holds its trees by plain pointer, so destroying it would not free them.
    for (auto& [typeID, type] : m_Types)
        ORLEN_DELETE(type.tree, kMemTypeTree);
    if (m_Reader != nullptr)
        ORLEN_DELETE(m_Reader, kMemFile);
}

void ObjectFile::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this call dropped the last
    // reference.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        // Destruction and freeing are separate steps, so the storage must have come from
        // kMemSerialization. Nothing may touch a member after this.
        this->~ObjectFile();
        FreeForDelete(this, kMemSerialization);
    }
}

const char* ObjectFile::GetPathName() const
{
    return m_Reader != nullptr ? m_Reader->GetPathName() : "";
}

int32_t ObjectFile::Open(const char* path, uint64_t cacheBlockSize, uint32_t options, uint32_t startOffset, int64_t length,
                         IBlockFileReadService& service)
{
    // ReadFileBytes uses the service during ReadHeader, so it is set first. Only its address is
    // kept: it must outlive this file.
    m_Service = &service;
    m_Reader = ORLEN_NEW(FileCacherRead, kMemFile)(path, cacheBlockSize, service);
    m_StartOffset = startOffset;
    const uint64_t fileLength = m_Reader->GetFileLength();
    const uint64_t available = length < 0 ? fileLength : static_cast<uint64_t>(length);
    // The stored word is 32 bits; a longer stream can still only hold a 32-bit file.
    m_Length = static_cast<uint32_t>(std::min<uint64_t>(available, 0xFFFFFFFFu));
    m_LoadOptions = options | kTransferFromSerializedFile;
    const int32_t result = ReadHeader();
    // An empty reason on failure means RefuseReported ran first and the error is already in the
    // log.
    if (result != kOpenLoaded && !m_RefusalReason.empty())
        ReportRefusal(GetPathName(), m_RefusalReason);
    return result;
}

void ObjectFile::ReportRefusal(const char* path, const std::string& reason)
{
    ErrorString(Format("Invalid serialized file '%s': %s.", path, reason.c_str()));
}

// The first reason is the most specific. When ReadStoredTypes refuses a malformed tree,
// ReadMetadata refuses again with a general text, and that second text is dropped. The false
// result lets callers refuse and return in one statement.
bool ObjectFile::Refuse(const std::string& reason)
{
    if (!m_Refused)
        m_RefusalReason = reason;
    m_Refused = true;
    return false;
}

// Setting the flag without a reason also blocks later Refuse calls from adding one, so Open stays
// silent.
bool ObjectFile::RefuseReported()
{
    m_Refused = true;
    return false;
}

bool ObjectFile::ReadFileBytes(void* destination, uint64_t position, uint64_t size)
{
    const uint64_t fileLength = m_Reader->GetFileLength();
    // Subtracting after the first test cannot wrap, while position + size could.
    if (position > fileLength || size > fileLength - position)
        return false;
    // An empty metadata block is possible, for example an old file whose metadata size of 1 covers
    // just the byte-order byte.
    if (size == 0)
        return true;
    AsyncReadCommand command;
    command.path = m_Reader->GetPathName();
    command.buffer = destination;
    command.size = size;
    command.offset = position;
    m_Service->Request(command);
    // The command is on this stack frame and the service fills the caller's buffer, so neither may
    // go away before the read has completed.
    m_Service->WaitForCompletion(command);
    if (command.status.load(std::memory_order_acquire) == AsyncReadCommand::kStatusDone)
        return true;
    // A file that exists but cannot be read must not pass for an empty or a loaded one.
    ErrorString(Format("Could not read the serialized file '%s'.", m_Reader->GetPathName()));
    return RefuseReported();
}

int32_t ObjectFile::ReadHeader()
{
    using namespace SerializedFileFormat;
    uint8_t header[kHeaderSize];
    const uint64_t fileLength = m_Reader->GetFileLength();
    // The first test keeps the subtraction in the second from wrapping on a very short file.
    if (fileLength < kHeaderSize || m_StartOffset > fileLength - kHeaderSize)
    {
        Refuse(Format("it is shorter than the %u-byte header", kHeaderSize));
        return kOpenFailed;
    }
    if (!ReadFileBytes(header, m_StartOffset, kHeaderSize))
        return kOpenFailed;

    const uint32_t metadataSize = ReadBigEndianWord(header + 0);
    const uint32_t fileSize = ReadBigEndianWord(header + 4);
    const uint32_t version = ReadBigEndianWord(header + 8);
    const uint32_t dataOffset = ReadBigEndianWord(header + 12);
    if (metadataSize == kInvalidMetadataSize)
    {
        Refuse("its metadata size is 0xFFFFFFFF");
        return kOpenFailed;
    }
    if (version == kRefusedVersion)
    {
        Refuse(Format("its version %u is not readable", version));
        return kOpenFailed;
    }
    if (version > kNewestReadableVersion)
    {
        Refuse(Format("its version %u is newer than %u", version, kNewestReadableVersion));
        return kOpenVersionTooNew;
    }
    m_Version = version;

    // Everything the header points at must lie inside the stream and inside the file.
    const uint64_t fileEnd = uint64_t(m_StartOffset) + fileSize;
    if (fileEnd > m_Length || fileEnd > fileLength)
    {
        Refuse(Format("its size of %u bytes passes the end of the %llu bytes available", fileSize,
                      static_cast<unsigned long long>(std::min<uint64_t>(m_Length, fileLength) - m_StartOffset)));
        return kOpenFailed;
    }

    // The older layout subtracts kHeaderSize from fileSize below, which would wrap without this
    // test.
    if (fileSize < kHeaderSize)
    {
        Refuse(Format("its size of %u bytes is smaller than its header", fileSize));
        return kOpenFailed;
    }

    uint64_t metadataStart = 0;
    uint64_t metadataLength = 0;
    uint8_t byteOrder = 0;
    // Newer files are laid out as header, metadata, data. Older ones are header, data, metadata,
    // with the byte-order byte as the first byte of the metadata. Both branches leave the same
    // facts behind: where the metadata lies and which range objects may occupy.
    if (version >= kVersionHeaderAtFront)
    {
        const uint64_t metadataEnd = uint64_t(kHeaderSize) + metadataSize;
        if (metadataEnd > fileSize)
        {
            Refuse(Format("its metadata of %u bytes passes its size of %u bytes", metadataSize, fileSize));
            return kOpenFailed;
        }
        // Data that began inside the header or the metadata would read them as an object.
        if (dataOffset < metadataEnd || dataOffset > fileSize)
        {
            Refuse(Format("its data offset %u lies outside bytes %llu to %u", dataOffset,
                          static_cast<unsigned long long>(metadataEnd), fileSize));
            return kOpenFailed;
        }
        byteOrder = header[16];
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
        // ReadObjectTable adds this offset to each row's start, since rows here count from the
        // start of the data.
        m_DataOffset = dataOffset;
        m_DataStart = dataOffset;
        m_DataLimit = fileSize;
    }
    else
    {
        if (metadataSize == 0 || metadataSize > fileSize - kHeaderSize)
        {
            Refuse(Format("its metadata size %u does not fit in its size of %u bytes", metadataSize, fileSize));
            return kOpenFailed;
        }
        // With a file size of 1000 and a metadata size of 200, the byte-order byte is at 800, the
        // metadata is the 199 bytes from 801, and objects must end by 800.
        const uint64_t byteOrderPosition = fileSize - metadataSize;
        if (!ReadFileBytes(&byteOrder, m_StartOffset + byteOrderPosition, 1))
            return kOpenFailed;
        metadataStart = byteOrderPosition + 1;
        metadataLength = metadataSize - 1;
        // Rows of the older layout already count from the file's start, so nothing is added to
        // them.
        m_DataOffset = 0;
        m_DataStart = kHeaderSize;
        m_DataLimit = byteOrderPosition;
    }
    if (byteOrder > 1)
    {
        Refuse(Format("its byte-order byte is %u", byteOrder));
        return kOpenFailed;
    }
    m_BigEndian = byteOrder;

    // MetadataReader only points into this buffer, which is freed on return, so nothing parsed
    // from it may keep an address inside it.
    dynamic_array<uint8_t> metadata(metadataLength, kMemSerialization);
    if (!ReadFileBytes(metadata.data(), m_StartOffset + metadataStart, metadataLength))
        return kOpenFailed;
    MetadataReader reader(metadata.data(), metadataLength, m_BigEndian != 0);
    if (!ReadMetadata(reader) || !CheckObjectTable())
        return kOpenFailed;
    if (version <= 10 && !ExtractScriptTypes())
        return kOpenFailed;
    // This follows ExtractScriptTypes because it finds a script through the row's index; a row
    // still at -1 would be passed over.
    PatchClassIDs();
    return kOpenLoaded;
}

bool ObjectFile::CheckObjectTable()
{
    // Lookups are binary searches: a table stored out of order is sorted once, here.
    const auto byPathID = [](const ObjectEntry& a, const ObjectEntry& b) { return a.pathID < b.pathID; };
    if (!std::is_sorted(m_Objects.begin(), m_Objects.end(), byPathID))
        std::stable_sort(m_Objects.begin(), m_Objects.end(), byPathID);
    // Sorting has put equal path IDs next to each other, so comparing neighbours finds every
    // duplicate.
    for (uint64_t i = 1; i < m_Objects.size(); ++i)
    {
        if (m_Objects[i].pathID == m_Objects[i - 1].pathID)
            return Refuse(Format("object %lld is listed twice", static_cast<long long>(m_Objects[i].pathID)));
    }

    // Every object has bytes of its own. Written files list them in data order, so the sort of
    // the extents is skipped for them.
    struct Extent
    {
        // The range is half-open, and 64 bits wide so that start plus size cannot wrap.
        uint64_t start;
        uint64_t end;
        int64_t pathID;
    };
    dynamic_array<Extent> extents(kMemTempAlloc);
    extents.reserve(m_Objects.size());
    bool inDataOrder = true;
    for (const ObjectEntry& entry : m_Objects)
    {
        // An empty object occupies no bytes and may share its start with another, so it takes no
        // part in the overlap test.
        if (entry.byteSize == 0)
            continue;
        const Extent extent{entry.byteStart, uint64_t(entry.byteStart) + entry.byteSize, entry.pathID};
        if (!extents.empty() && extent.start < extents.back().start)
            inDataOrder = false;
        extents.push_back(extent);
    }
    if (!inDataOrder)
        std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.start < b.start; });
    // With starts in order, disjoint neighbours mean that no two extents overlap. [100, 150) and
    // [150, 180) pass; [100, 150) and [140, 180) are refused.
    for (uint64_t i = 1; i < extents.size(); ++i)
    {
        if (extents[i].start < extents[i - 1].end)
            return Refuse(Format("the bytes of objects %lld and %lld overlap", static_cast<long long>(extents[i - 1].pathID),
                                 static_cast<long long>(extents[i].pathID)));
    }
    return true;
}

const ObjectEntry* ObjectFile::FindEntry(int64_t pathID) const
{
    // A load asks for one entry several times in a row and then, mostly, for the next one.
    const uint64_t hint = m_LastFoundEntry.load(std::memory_order_relaxed);
    // With a hint of 4 this tries rows 4 and 5 before the binary search. The hint is only an
    // index, tested against the table size and the path ID, so a stale value from another thread
    // costs a search and never gives a wrong row.
    for (uint64_t index = hint; index < m_Objects.size() && index <= hint + 1; ++index)
    {
        if (m_Objects[index].pathID == pathID)
        {
            m_LastFoundEntry.store(index, std::memory_order_relaxed);
            return &m_Objects[index];
        }
    }
    const ObjectEntry* found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                                [](const ObjectEntry& entry, int64_t id) { return entry.pathID < id; });
    // lower_bound gives the first row not below pathID, which for an unlisted ID is the end or
    // some other object.
    if (found == m_Objects.end() || found->pathID != pathID)
        return nullptr;
    m_LastFoundEntry.store(static_cast<uint64_t>(found - m_Objects.begin()), std::memory_order_relaxed);
    return found;
}

// The answer is the class ID after PatchClassIDs: a row stored with 1012 reports 1011.
int32_t ObjectFile::GetClassID(int64_t pathID) const
{
    const ObjectEntry* entry = FindEntry(pathID);
    return entry != nullptr ? entry->classID : -1;
}

const StoredType* ObjectFile::FindStoredType(int32_t typeID) const
{
    auto found = m_Types.find(typeID);
    return found != m_Types.end() ? &found->second : nullptr;
}

const TypeTree* ObjectFile::FindTypeTreeOfObject(int64_t pathID) const
{
    const ObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr)
        return nullptr;
    // The lookup goes by type ID, because PatchClassIDs may have changed the class ID while the
    // stored type stays the same.
    const StoredType* type = FindStoredType(entry->typeID);
    return type != nullptr ? type->tree : nullptr;
}

void ObjectFile::ListObjectIDs(dynamic_array<int64_t>& pathIDs) const
{
    for (const ObjectEntry& entry : m_Objects)
    {
        const ClassRecord* record = FindClassRecord(entry.classID);
        // Rows of unknown, factory-less or abstract classes are left out here, though HasObject
        // still accepts them.
        if (record != nullptr && record->factory != nullptr && !record->isAbstract)
            pathIDs.push_back(entry.pathID);
    }
}

// The outputs are left untouched when the result is false.
bool ObjectFile::GetProduceData(int64_t pathID, int32_t& classID, FileLocalID& scriptEntry, MemoryLabel& memoryLabel) const
{
    const ObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr)
        return false;
    classID = entry->classID;
    // An index the list does not hold (a corrupted table) counts as no script.
    if (entry->scriptTypeIndex >= 0 && static_cast<uint64_t>(entry->scriptTypeIndex) < m_ScriptTypes.size())
        scriptEntry = m_ScriptTypes[entry->scriptTypeIndex];
    else
        scriptEntry = FileLocalID{-1, 0};
    memoryLabel = m_ObjectMemoryLabel;
    return true;
}

int32_t ObjectFile::ReadInt32(const uint8_t* bytes) const
{
    int32_t value;
    // Copying avoids an unaligned load, as bytes may point anywhere in a buffer.
    std::memcpy(&value, bytes, 4);
    return m_BigEndian ? SwapBytes(value) : value;
}
