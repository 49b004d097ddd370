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
#include "Tools/ContentBuilder/SerializedFileWriter.h"

// Which transfer kind last read a StoredSample.
enum class SampleReadKind
{
    kNone,
    kLinear,
    kLinearSwapped,
    kMatching,
};

// A registered class with one field of each kind the file format has to carry.
class StoredSample : public Object
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(StoredSample, Object, 290, false)
public:
    StoredSample(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    int32_t m_Number = 0;
    float m_Ratio = 0;
    int64_t m_Wide = 0;
    LabelledString m_Label;
    dynamic_array<int32_t> m_Values{kMemDefault};
    uint8_t m_Flag = 0;
    PPtr<Object> m_Target;

    SampleReadKind lastReadKind = SampleReadKind::kNone;
    // Called in the middle of every linear read (tests of loads started from inside a read).
    static void (*s_DuringLinearRead)(StoredSample& object);
    int awakeCount = 0;

    template<class Kind>
    void Transfer(Kind& transfer)
    {
        TRANSFER(m_Number);
        TRANSFER(m_Ratio);
        TRANSFER(m_Wide);
        TRANSFER(m_Label);
        TRANSFER(m_Values);
        TRANSFER(m_Flag);
        transfer.Align();
        TRANSFER(m_Target);
    }

    void Reset() override { m_Number = -1; }
    void AwakeAfterLoad(int) override { ++awakeCount; }
    void FillWithSampleValues(int32_t seed);

    void RedirectTransferLinearWrite(LinearWrite& transfer) override { Transfer(transfer); }
    void RedirectTransferLinearRead(LinearRead& transfer) override;
    void RedirectTransferIdRemap(IdRemap& transfer) override { Transfer(transfer); }
    void RedirectTransferTreeBuild(TreeBuild& transfer) override;
    void RedirectTransferLinearReadSwapped(LinearReadSwapped& transfer) override;
    void RedirectTransferMatchingRead(MatchingRead& transfer) override;
};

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

// Registers the test classes once (and rebuilds the derived-from matrix).
void RegisterStoredSampleClasses();

// A fresh folder under /tmp, removed with its contents afterwards.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    std::string Join(const std::string& name) const { return m_Path + "/" + name; }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
};

// Two sample objects (path IDs 1 and 5) written with the given settings.
SerializedFileWriter MakeSampleWriter(const SerializedFileWriterSettings& settings);
std::vector<uint8_t> ReadWholeFile(const std::string& path);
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
