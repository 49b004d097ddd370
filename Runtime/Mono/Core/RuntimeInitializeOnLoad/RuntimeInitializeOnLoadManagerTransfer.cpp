/*
 * Defines how the start-up manager and its two record types are stored. The manager's Transfer
 * walks its eight lists in a fixed order, and the SerializeTraits specialisations supply the
 * layout of a single class or method record. The same code serves the different transfer kinds, so
 * the order of fields and alignment steps is the data format, and a change to it needs matching
 * data.
 */
#include "Runtime/Mono/Core/RuntimeInitializeOnLoad/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectSerialization.h"
#include "Runtime/Core/ObjectModel/Serialization/ObjectTransfers.h"
#include "Runtime/Core/ObjectModel/Tags/TransferStringVector.h"

// Has to be declared before the manager's Transfer uses the class list, because C++ does not allow
// a template to be specialised after it has been implicitly instantiated for that type.
template<>
struct SerializeTraits<RuntimeInitializeClassInfo>
{
    static const char* GetTypeString() { return "ClassInfo"; }
    template<class Kind>
    static void Transfer(RuntimeInitializeClassInfo& data, Kind& transfer)
    {
        transfer.Transfer(data.m_AssemblyNameIndex, "m_AssemblyNameIndex");
        transfer.Transfer(data.m_NamespaceIndex, "m_NamespaceIndex");
        transfer.Transfer(data.m_ClassName, "m_ClassName");
        transfer.Transfer(data.m_NumOfMethods, "m_NumOfMethods");
        transfer.Transfer(data.m_MethodIndex, "m_MethodIndex");
        transfer.Transfer(data.m_IsOrlenClass, "m_IsOrlenClass");
        // The bool leaves the record at an odd length; aligning here makes the next list element
        // start on a boundary.
        transfer.Align();
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr bool kIsRawCopyable = false;
    // The size with an empty class name: four integers take 16 bytes, the string's length 4 and
    // the bool 1, which makes 21 and is padded to 24. Adding or removing a field means recomputing
    // it.
    static constexpr uint32_t kMinimumStoredSize = 24;
};

template<>
struct SerializeTraits<RuntimeInitializeClassMethodInfo>
{
    static const char* GetTypeString() { return "ClassMethodInfo"; }
    template<class Kind>
    static void Transfer(RuntimeInitializeClassMethodInfo& data, Kind& transfer)
    {
        transfer.Transfer(data.m_ClassIndex, "m_ClassIndex");
        transfer.Transfer(data.m_MethodName, "m_MethodName");
        transfer.Transfer(data.m_OrderNumber, "m_OrderNumber");
    }

    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    // The record holds a string, so its memory cannot stand in for its stored form.
    static constexpr bool kIsRawCopyable = false;
    // Two integers and the length of an empty method name, 4 bytes each.
    static constexpr uint32_t kMinimumStoredSize = 12;
};

namespace
{
constexpr int16_t kRuntimeInitializeOnLoadManagerVersion = 1;
}

template<class Kind>
void RuntimeInitializeOnLoadManager::Transfer(Kind& transfer)
{
    // The base's data comes first in the stream, ahead of the lists.
    Super::Transfer(transfer);
    transfer.SetVersion(kRuntimeInitializeOnLoadManagerVersion);
    // Names and indices only: nothing to remap beyond the base.
    if constexpr (Kind::IsRemapping())
        return;
    else
    {
        TransferListField(transfer, m_AssemblyNames, "m_AssemblyNames", 0);
        TransferListField(transfer, m_NamespaceNames, "m_NamespaceNames", 0);
        // Closes the two name lists together; there is no alignment step between them.
        transfer.Align();
        TransferListField(transfer, m_ClassInfos, "m_ClassInfos", 0);
        transfer.Align();
        TransferListField(transfer, m_ClassMethodInfos, "m_ClassMethodInfos", 0);
        transfer.Align();
        // The four index lists follow one another without alignment in between, as their elements
        // are whole 32-bit integers.
        TransferListField(transfer, m_BeforeOrlenMethodExecutionOrders, "m_BeforeOrlenMethodExecutionOrders", 0);
        TransferListField(transfer, m_AfterOrlenMethodExecutionOrders, "m_AfterOrlenMethodExecutionOrders", 0);
        TransferListField(transfer, m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders", 0);
        TransferListField(transfer, m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders", 0);
        transfer.Align();
    }
}

// Stands after the Transfer template and both traits, whose definitions it needs to be visible.
ORLEN_IMPLEMENT_TRANSFER_SLOTS(RuntimeInitializeOnLoadManager)
