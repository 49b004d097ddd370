/*
 * Supplies the shared steps of the object file tests: building a two-object sample, writing and
 * patching file images, and opening them. A test usually builds bytes with MakeSampleWriter,
 * alters them with PatchWord, saves them with WriteWholeFile and passes the path to
 * OpenObjectFile.
 */
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

ORLEN_IMPLEMENT_TRANSFER_SLOTS(StoredSampleOld)

void RegisterStoredSampleOldClass()
{
    if (IsClassRegistered(StoredSampleOld::kClassID))
        return;
    RegisterObjectClass<StoredSampleOld>();
    InitializeAllClasses();
}

SerializedFileWriter MakeSampleWriter(const SerializedFileWriterSettings& settings)
{
    SerializedFileWriter writer(settings);
    for (int32_t seed : {0, 1})
    {
        StoredSample* sample = ORLEN_NEW(StoredSample, kMemDefault)(kMemDefault, kCreateObjectFromNonMainThread);
        sample->FillWithSampleValues(seed);
        // Seed 0 goes under path ID 1 and seed 1 under 5; tests rely on this pairing and on the
        // gap between the IDs.
        writer.AddObject(seed == 0 ? 1 : 5, *sample);
        ORLEN_DELETE(sample, kMemDefault);
    }
    return writer;
}

void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // Binary mode keeps newline bytes unchanged, and the stream closes on return, so the file can
    // be opened straight away.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void PatchWord(std::vector<uint8_t>& bytes, uint64_t at, uint32_t value, bool bigEndian)
{
    if (bigEndian)
        value = SwapBytes(value);
    // No bounds check: the caller must leave 4 bytes from this offset.
    std::memcpy(bytes.data() + at, &value, 4);
}

ObjectFile* OpenObjectFile(const std::string& path, int32_t& result, uint32_t options, IBlockFileReadService& service)
{
    ObjectFile* file = ORLEN_NEW(ObjectFile, kMemSerialization)();
    result = file->Open(path.c_str(), 7168, options, 0, -1, service);
    return file;
}

std::vector<VersionAndOrder> AllVersionsAndOrders()
{
    std::vector<VersionAndOrder> rows;
    // Versions 2 to 15 in two byte orders give 28 rows.
    for (uint32_t version = 2; version <= 15; ++version)
    {
        rows.push_back({version, false});
        rows.push_back({version, true});
    }
    return rows;
}

std::string VersionAndOrderName(const VersionAndOrder& row)
{
    return "Version" + std::to_string(row.version) + (row.bigEndian ? "BigEndian" : "LittleEndian");
}
