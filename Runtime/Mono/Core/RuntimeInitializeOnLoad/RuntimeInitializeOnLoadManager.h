#pragma once
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"

// A class that has start-up methods ("ClassInfo"). The method count, first method and engine-class
// flag are carried but not used at run time.
struct RuntimeInitializeClassInfo
{
    int32_t m_AssemblyNameIndex = 0;
    int32_t m_NamespaceIndex = 0;
    LabelledString m_ClassName;
    int32_t m_NumOfMethods = 0;
    int32_t m_MethodIndex = 0;
    bool m_IsOrlenClass = false;
};

// One start-up method ("ClassMethodInfo"); the order number is carried but not used at run time.
struct RuntimeInitializeClassMethodInfo
{
    int32_t m_ClassIndex = 0;
    LabelledString m_MethodName;
    int32_t m_OrderNumber = 0;
};

// The global manager (slot 18) that runs the static script methods marked for start-up, one group
// before the first scene loads and one after it. Which methods and in which order comes from the
// build; at run time each is only looked up by name and called. Main thread, during start-up.
class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager, false)
public:
    template<class T>
    using List = std::vector<T, StlAllocator<T, kMemManager>>;
    using IndexList = List<int32_t>;

    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // Version 1: the eight lists in field order, aligned after the namespaces, the classes, the
    // methods and at the end.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // Phase 1 (before the first scene): the engine's list, then the others'; phase 0 (after it):
    // the same of the after-lists. Each list is copied first, so that what the methods change in
    // the manager does not change the run. A method that cannot be found, or whose indices lead
    // nowhere, is skipped without a message; a thrown exception is logged and the next one runs.
    void ExecuteInitializeOnLoad(int phase);

    List<LabelledString> m_AssemblyNames;
    List<LabelledString> m_NamespaceNames;
    List<RuntimeInitializeClassInfo> m_ClassInfos;
    List<RuntimeInitializeClassMethodInfo> m_ClassMethodInfos;
    IndexList m_BeforeOrlenMethodExecutionOrders;
    IndexList m_AfterOrlenMethodExecutionOrders;
    IndexList m_BeforeMethodExecutionOrders;
    IndexList m_AfterMethodExecutionOrders;

private:
    void ExecuteMethods(const IndexList& methodIndices);
};

// The manager of slot 18, or null before the global managers are loaded.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager();

// The class's entry in the class list; runs before the class list where this library is linked.
void RegisterClassCallbacks_RuntimeInitializeOnLoadManager();
