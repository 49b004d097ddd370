#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Core/Foundation/Containers/LabelledString.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/GameManager.h"

// The managed methods to call around the first scene load (manager slot 18): classes by assembly,
// namespace and name, their methods, and four lists of indices into the methods, run in their
// stored order before and after the scene loads (the engine's own first). Main thread only.
class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    ORLEN_DECLARE_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager, false)
public:
    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    struct ClassInfo
    {
        int32_t m_AssemblyNameIndex = 0;
        int32_t m_NamespaceIndex = 0;
        LabelledString m_ClassName;
        int32_t m_NumOfMethods = 0;
        int32_t m_MethodIndex = 0;
        bool m_IsOrlenClass = false;
    };
    struct ClassMethodInfo
    {
        int32_t m_ClassIndex = 0;
        LabelledString m_MethodName;
        int32_t m_OrderNumber = 0;
    };

    // Stored in the field order above, then the four lists.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // With beforeSceneLoad the engine's and then the others' before-lists, else the after-lists;
    // each list copied first and run in order. An index, class or method that does not resolve is
    // skipped without a message; nothing runs without a scripting runtime.
    void ExecuteInitializeOnLoad(bool beforeSceneLoad);

    std::vector<std::string> m_AssemblyNames;
    std::vector<std::string> m_NamespaceNames;
    std::vector<ClassInfo> m_ClassInfos;
    std::vector<ClassMethodInfo> m_ClassMethodInfos;
    dynamic_array<int32_t> m_BeforeOrlenMethodExecutionOrders{kMemManager};
    dynamic_array<int32_t> m_AfterOrlenMethodExecutionOrders{kMemManager};
    dynamic_array<int32_t> m_BeforeMethodExecutionOrders{kMemManager};
    dynamic_array<int32_t> m_AfterMethodExecutionOrders{kMemManager};

private:
    void RunMethods(const dynamic_array<int32_t>& storedOrder);
};

// The manager of slot 18, null before the global managers are preloaded.
RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManagerPtr();

void RegisterClassCallbacks_RuntimeInitializeOnLoadManager();
