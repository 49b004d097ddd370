/*
 * Loads lists of managed static methods and calls them before or after the scene load. A stored
 * order holds indices into the method list; each method points to its class, and the class points
 * to its assembly and namespace names. Transfer fills these tables, ExecuteInitializeOnLoad picks
 * the two orders for the phase, and RunMethods follows the indices and hands the names to the
 * scripting runtime. The indices come from stored data, so they are range-checked at the time of
 * use and not on load.
 */
#include "Runtime/Player/Loop/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"

// Describes how one class entry is stored. The order of the Transfer calls is the stored layout,
// so moving, adding or dropping one changes how existing data is read.
template<>
struct SerializeTraits<RuntimeInitializeOnLoadManager::ClassInfo>
{
    static const char* GetTypeString() { return "ClassInfo"; }
    template<class Kind>
    static void Transfer(RuntimeInitializeOnLoadManager::ClassInfo& info, Kind& transfer)
    {
        transfer.Transfer(info.m_AssemblyNameIndex, "m_AssemblyNameIndex");
        transfer.Transfer(info.m_NamespaceIndex, "m_NamespaceIndex");
        transfer.Transfer(info.m_ClassName, "m_ClassName");
        transfer.Transfer(info.m_NumOfMethods, "m_NumOfMethods");
        transfer.Transfer(info.m_MethodIndex, "m_MethodIndex");
        transfer.Transfer(info.m_IsOrlenClass, "m_IsOrlenClass");
        // The bool before this takes one byte; aligning skips the padding so that the next entry
        // starts on a four-byte boundary.
        transfer.Align();
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The entry holds a string, so a list of entries cannot be copied as one block of memory.
    static constexpr bool kIsRawCopyable = false;
    // Five integers (one a string length) and a byte padded to four.
    static constexpr uint32_t kMinimumStoredSize = 24;
};

// Describes how one method entry is stored, again in the order of the calls.
template<>
struct SerializeTraits<RuntimeInitializeOnLoadManager::ClassMethodInfo>
{
    static const char* GetTypeString() { return "ClassMethodInfo"; }
    template<class Kind>
    static void Transfer(RuntimeInitializeOnLoadManager::ClassMethodInfo& info, Kind& transfer)
    {
        transfer.Transfer(info.m_ClassIndex, "m_ClassIndex");
        transfer.Transfer(info.m_MethodName, "m_MethodName");
        transfer.Transfer(info.m_OrderNumber, "m_OrderNumber");
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // Class index, name length and order number at four bytes each: 12 for an entry with an empty
    // name.
    static constexpr uint32_t kMinimumStoredSize = 12;
};

template<class Kind>
void RuntimeInitializeOnLoadManager::Transfer(Kind& transfer)
{
    Super::Transfer(transfer);
    // Names and indices only: a remap pass visits nothing.
    if constexpr (!Kind::IsRemapping())
    {
        TransferListField(transfer, m_AssemblyNames, "m_AssemblyNames", 0);
        TransferListField(transfer, m_NamespaceNames, "m_NamespaceNames", 0);
        TransferListField(transfer, m_ClassInfos, "m_ClassInfos", 0);
        TransferListField(transfer, m_ClassMethodInfos, "m_ClassMethodInfos", 0);
        // The four orders are plain integer arrays and follow the tables they index; their
        // sequence here is part of the stored layout as well.
        transfer.Transfer(m_BeforeOrlenMethodExecutionOrders, "m_BeforeOrlenMethodExecutionOrders");
        transfer.Transfer(m_AfterOrlenMethodExecutionOrders, "m_AfterOrlenMethodExecutionOrders");
        transfer.Transfer(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
        transfer.Transfer(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
    }
}
ORLEN_IMPLEMENT_TRANSFER_SLOTS(RuntimeInitializeOnLoadManager)

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(bool beforeSceneLoad)
{
    if (beforeSceneLoad)
    {
        RunMethods(m_BeforeOrlenMethodExecutionOrders);
        RunMethods(m_BeforeMethodExecutionOrders);
    }
    else
    {
        RunMethods(m_AfterOrlenMethodExecutionOrders);
        RunMethods(m_AfterMethodExecutionOrders);
    }
}

// Resolves each index through the method and class tables and invokes the result. A bad entry is
// passed over and the run goes on: with one stored method, the order {2, 0} skips 2 and calls
// method 0.
void RuntimeInitializeOnLoadManager::RunMethods(const dynamic_array<int32_t>& storedOrder)
{
    // A method may change the lists; the copy keeps this run as stored.
    const dynamic_array<int32_t> order(storedOrder);
    for (int32_t methodIndex : order)
    {
        // Fetched again for each entry, because the method just called may have changed what is
        // available; once it is null the rest of the run is dropped.
        IPlayerScripting* scripting = GetIPlayerScripting();
        if (scripting == nullptr)
            return;
        // Checked against the table's present size, since the copied order may outlive entries
        // that an earlier method removed.
        if (methodIndex < 0 || static_cast<size_t>(methodIndex) >= m_ClassMethodInfos.size())
            continue;
        const ClassMethodInfo& method = m_ClassMethodInfos[static_cast<size_t>(methodIndex)];
        if (method.m_ClassIndex < 0 || static_cast<size_t>(method.m_ClassIndex) >= m_ClassInfos.size())
            continue;
        const ClassInfo& info = m_ClassInfos[static_cast<size_t>(method.m_ClassIndex)];
        const auto nameAt = [](const std::vector<std::string>& names, int32_t index) {
            // An assembly or namespace index out of range gives an empty name and the call is
            // still made; only a bad method or class index skips the entry.
            return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)] : std::string();
        };
        scripting->InvokeStaticMethod(nameAt(m_AssemblyNames, info.m_AssemblyNameIndex),
                                      nameAt(m_NamespaceNames, info.m_NamespaceIndex), info.m_ClassName.c_str(),
                                      method.m_MethodName.c_str());
    }
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManagerPtr()
{
    // The slot holds a general manager pointer, so the cast checks the class before handing it
    // out.
    return ObjectCast<RuntimeInitializeOnLoadManager>(GetManagerFromSlot(kRuntimeInitializeOnLoadManagerSlot));
}

void RegisterClassCallbacks_RuntimeInitializeOnLoadManager()
{
    RegisterClassCallbacks(RuntimeInitializeOnLoadManager::kClassID, &RegisterObjectClass<RuntimeInitializeOnLoadManager>,
                           nullptr, nullptr, nullptr);
}
