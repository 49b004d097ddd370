/*
 * Makes cloning visible to tests: a component and an asset log their awakes, and the component
 * also keeps its creation mode and the settings of its transfers. A transfer leaves its settings
 * in the object it runs on, so after a clone the write settings sit in the source and the read and
 * remap settings in the copy. Both classes append to one process-wide log, which a test clears
 * before it relies on the contents.
 */
#include "Runtime/Core/ObjectModel/Cloning/Tests/CloneTestClasses.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"

namespace
{
template<class Kind>
void RecordTransfer(CloneTransferRecord& record, Kind& transfer)
{
    if constexpr (Kind::IsWriting())
    {
        record.writeOptions = transfer.GetOptions();
        record.writeSecondSetting = transfer.GetSecondSetting();
    }
    else if constexpr (Kind::IsRemapping())
    {
        record.remapOptions = transfer.GetOptions();
        record.remapWriteBack = transfer.GetWriteBack();
        ++record.remapCount;
    }
    else if constexpr (Kind::IsReading() && !Kind::IsTreeBuild())
    {
        // Only a reading kind that exposes a memory label is recorded; any other one still
        // compiles and leaves the record as it was.
        if constexpr (requires { transfer.GetMemoryLabel(); })
        {
            record.readOptions = transfer.GetOptions();
            record.readLabel = transfer.GetMemoryLabel();
        }
    }
}

// The referenced ID, marked when it names no live object.
std::string DescribeReference(const PPtr<Object>& reference)
{
    if (reference.IsNull())
        return "none";
    return Format("%d%s", reference.GetInstanceID(), reference.Resolve() != nullptr ? "" : "(missing)");
}
} // namespace

CloneProbe::CloneProbe(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_References(label), creationMode(mode)
{
    // This runs inside the constructor, so during cloning the instance ID map is still locked and
    // the new probe has not been linked to its game object.
    if (OnConstructed())
        OnConstructed()(*this);
}

std::function<void(CloneProbe&)>& CloneProbe::OnConstructed()
{
    static std::function<void(CloneProbe&)> hook;
    return hook;
}

template<class Kind>
void CloneProbe::Transfer(Kind& transfer)
{
    RecordTransfer(transfers, transfer);
    Super::Transfer(transfer);
    TRANSFER(m_Value);
    TRANSFER(m_Note);
    TRANSFER(m_Reference);
    TRANSFER(m_References);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(CloneProbe)

void CloneProbe::AwakeAfterLoad(int awakeMode)
{
    CloneAwakeLog().push_back(Format("%s.Awake(%d) ref=%s", GetName(), awakeMode, DescribeReference(m_Reference).c_str()));
}

template<class Kind>
void CloneAsset::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Payload);
    TRANSFER(m_Reference);
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(CloneAsset)

void CloneAsset::AwakeAfterLoad(int awakeMode)
{
    CloneAwakeLog().push_back(Format("%s.Awake(%d) ref=%s", GetName(), awakeMode, DescribeReference(m_Reference).c_str()));
}

std::vector<std::string>& CloneAwakeLog()
{
    // Allocated once and not deleted, so the log stays valid during static destruction, whatever
    // the order in which other statics go.
    static std::vector<std::string>* log = new std::vector<std::string>();
    return *log;
}

void RegisterCloneTestClasses()
{
    RegisterObjectClass<CloneProbe>();
    RegisterObjectClass<CloneAsset>();
    // Rebuilds the derived-from matrix with the two classes; the engine's registrations are
    // already present and change nothing.
    InitializeAllClasses();
}

void RestoreRegistryWithoutCloneTestClasses()
{
    CleanupClassRegistry();
    InitializeAllClasses();
}
