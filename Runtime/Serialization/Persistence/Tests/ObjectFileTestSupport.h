#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDefinition.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Persistence/SerializedFile/BlockFileReadService.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Serialization/Persistence/SerializedFile/ObjectFile.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Testing/Persistence/StoredSample.h"
#include "Runtime/Testing/Platform/TemporaryFolder.h"
#include "Tools/ContentBuilder/SerializedFileWriter.h"

// The layout StoredSample had before m_Wide was added and m_Number became a short: stored under
// StoredSample's class ID, it differs from the running layout.
class StoredSampleOld : public Object
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(StoredSampleOld, Object, 291, false)
public:
    StoredSampleOld(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    int16_t m_Number = 0;
    float m_Ratio = 0;
    LabelledString m_Label;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Number);
        transfer.Align();
        TRANSFER(m_Ratio);
        TRANSFER(m_Label);
    }
    ORLEN_DECLARE_TRANSFER_SLOTS;
};

// Registers StoredSampleOld once (and rebuilds the derived-from matrix).
void RegisterStoredSampleOldClass();

// Two sample objects (path IDs 1 and 5) written with the given settings.
SerializedFileWriter MakeSampleWriter(const SerializedFileWriterSettings& settings);
void WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Overwrites a 32-bit value in a file image in the file's byte order.
void PatchWord(std::vector<uint8_t>& bytes, uint64_t at, uint32_t value, bool bigEndian);

// Opens the file; the caller releases it.
ObjectFile* OpenObjectFile(const std::string& path, int32_t& result, uint32_t options = 0,
                           IBlockFileReadService& service = GetActiveBlockFileReadService());

// A read service whose reads all fail, for files that exist but cannot be read.
class FailingReadService : public AsyncReadManagerService
{
public:
    void Request(AsyncReadCommand& command) override { command.status = AsyncReadCommand::kStatusFailed; }
};

// Every version the writer produces, with both byte orders.
struct VersionAndOrder
{
    uint32_t version;
    bool bigEndian;
};
std::vector<VersionAndOrder> AllVersionsAndOrders();
std::string VersionAndOrderName(const VersionAndOrder& row);
