/*
 * Gives the loading tests a sample object that counts what loading does to it, and writes small
 * files of such objects. Rows pass through one scratch object into a writer; when a file is read
 * back, the linear and matching reads end in AfterRead, where the reference is resolved or a
 * test's hook runs. The hooks and the awake order are static, so the fixture clears the order
 * before each test and the hooks after it.
 */
#include "Runtime/Serialization/Persistence/Tests/ObjectLoadingTestSupport.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Serialization/Persistence/SerializedFile/SerializedFileFormat.h"
#include "Runtime/Serialization/Persistence/Tests/ObjectFileTestSupport.h"

bool LinkedSample::s_ResolveTargetWhileReading = false;
std::function<void(LinkedSample&)> LinkedSample::s_DuringRead;
std::function<void(LinkedSample&)> LinkedSample::s_DuringThreadedAwake;

std::vector<int>& LinkedSampleAwakeOrder()
{
    // Allocated once and not deleted, so the list stays usable while other statics are destroyed.
    static std::vector<int>* order = new std::vector<int>();
    return *order;
}

void LinkedSample::AfterRead(uint32_t options)
{
    if (s_ResolveTargetWhileReading && (options & kTransferReadOnLoadingThread) != 0)
        resolvedTarget = ResolveInstanceID(m_Target.GetInstanceID(), true);
    if (s_DuringRead)
        s_DuringRead(*this);
}

void LinkedSample::AwakeAfterLoadThreaded()
{
    threadedAwakeCount.fetch_add(1, std::memory_order_relaxed);
    if (s_DuringThreadedAwake)
        s_DuringThreadedAwake(*this);
}

void LinkedSample::AwakeAfterLoad(int awakeMode)
{
    ++awakeCount;
    lastAwakeMode = awakeMode;
    // Only the first awake sets this, so a later reload leaves the answer from the first load in
    // place.
    if (awakeCount == 1)
        checkedBeforeAwake = checkCount > 0;
    LinkedSampleAwakeOrder().push_back(GetInstanceID());
}

void LinkedSample::CheckConsistency()
{
    ++checkCount;
}

void LinkedSample::RedirectTransferLinearWrite(LinearWrite& transfer)
{
    TRANSFER(m_Number);
    // File ID, then path ID, take the place that Transfer gives to m_Target, so a read finds the
    // reference right after the number.
    transfer.WriteValue(storedTarget.fileID);
    transfer.WriteValue(storedTarget.pathID);
}

void LinkedSample::RedirectTransferLinearRead(LinearRead& transfer)
{
    Transfer(transfer);
    AfterRead(transfer.GetOptions());
}

void LinkedSample::RedirectTransferLinearReadSwapped(LinearReadSwapped& transfer)
{
    Transfer(transfer);
    AfterRead(transfer.GetOptions());
}

void LinkedSample::RedirectTransferTreeBuild(TreeBuild& transfer)
{
    transfer.BeginField("Base", kClassName, this, 0);
    Transfer(transfer);
    transfer.EndField();
}

void LinkedSample::RedirectTransferMatchingRead(MatchingRead& transfer)
{
    if (transfer.BeginField("Base", kClassName, nullptr, kMatchingIgnoreTypeName) == 0)
        return;
    Transfer(transfer);
    transfer.EndField();
    AfterRead(transfer.GetOptions());
}

void RegisterLinkedSampleClass()
{
    if (IsClassRegistered(LinkedSample::kClassID))
        return;
    RegisterObjectClass<LinkedSample>();
    InitializeAllClasses();
}

bool WriteLinkedFile(const std::string& path, const std::vector<LinkedRow>& rows, const SerializedFileWriterSettings& settings,
                     const std::vector<std::string>& externals)
{
    RegisterLinkedSampleClass();
    SerializedFileWriter writer(settings);
    // One object serves all rows and is deleted before WriteToFile, so AddObject has to store its
    // data during the call.
    LinkedSample* sample = ORLEN_NEW(LinkedSample, kMemDefault)(kMemDefault, kCreateObjectFromNonMainThread);
    for (const LinkedRow& row : rows)
    {
        sample->m_Number = row.number;
        sample->storedTarget.fileID = row.targetFileID;
        sample->storedTarget.pathID = row.targetPathID;
        writer.AddObject(row.localID, *sample);
    }
    ORLEN_DELETE(sample, kMemDefault);
    for (const std::string& external : externals)
        writer.AddExternal(external);
    return writer.WriteToFile(path);
}

std::vector<LinkedRow> LinkedChain(int count)
{
    std::vector<LinkedRow> rows;
    // A count of 3 gives numbers 101, 102, 103 and targets 2, 3, 0.
    for (int i = 1; i <= count; ++i)
        rows.push_back(LinkedRow{i, 100 + i, 0, i < count ? i + 1 : 0});
    return rows;
}
