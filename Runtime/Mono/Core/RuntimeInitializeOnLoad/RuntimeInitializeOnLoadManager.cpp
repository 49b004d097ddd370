/*
 * Runs the start-up methods listed in the manager's data for one phase at a time.
 * ExecuteInitializeOnLoad picks the two index lists of the phase, and ExecuteMethods follows each
 * index through the method, class and name tables to a script method and invokes it. The tables
 * refer to one another by position only, so reordering one of them means renumbering the indices
 * that point into it.
 */
#include "Runtime/Mono/Core/RuntimeInitializeOnLoad/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Invocation/ScriptingInvocation.h"
#include "Runtime/Mono/Core/ScriptingManager/MonoManager.h"

namespace
{
// Indices come from data: an entry they do not reach is null.
template<class List>
const typename List::value_type* StartupEntryAt(const List& list, int32_t index)
{
    // The result points into the list itself and is valid only until that list changes.
    return index >= 0 && static_cast<size_t>(index) < list.size() ? &list[static_cast<size_t>(index)] : nullptr;
}
} // namespace

void RegisterClassCallbacks_RuntimeInitializeOnLoadManager()
{
    RegisterClassCallbacks(RuntimeInitializeOnLoadManager::kClassID, &RegisterObjectClass<RuntimeInitializeOnLoadManager>,
                           nullptr, nullptr, nullptr);
}

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(int phase)
{
    // Any value other than 1 selects the after-scene lists.
    const bool beforeScene = phase == 1;
    // Copies: the called methods may change the manager.
    const IndexList engineMethods = beforeScene ? m_BeforeOrlenMethodExecutionOrders : m_AfterOrlenMethodExecutionOrders;
    const IndexList otherMethods = beforeScene ? m_BeforeMethodExecutionOrders : m_AfterMethodExecutionOrders;
    ExecuteMethods(engineMethods);
    ExecuteMethods(otherMethods);
}

void RuntimeInitializeOnLoadManager::ExecuteMethods(const IndexList& methodIndices)
{
    for (int32_t methodIndex : methodIndices)
    {
        // Looked up afresh for each index, since a method invoked earlier in the loop may have
        // changed the tables. Index 2, for example, leads to m_ClassMethodInfos[2], whose
        // m_ClassIndex selects the class entry, which in turn holds the assembly and namespace
        // indices.
        const RuntimeInitializeClassMethodInfo* methodInfo = StartupEntryAt(m_ClassMethodInfos, methodIndex);
        const RuntimeInitializeClassInfo* classInfo =
            methodInfo != nullptr ? StartupEntryAt(m_ClassInfos, methodInfo->m_ClassIndex) : nullptr;
        if (classInfo == nullptr)
            continue;
        const LabelledString* assemblyName = StartupEntryAt(m_AssemblyNames, classInfo->m_AssemblyNameIndex);
        const LabelledString* nameSpace = StartupEntryAt(m_NamespaceNames, classInfo->m_NamespaceIndex);
        if (assemblyName == nullptr || nameSpace == nullptr)
            continue;
        ScriptingClassPtr klass = FindScriptingClass(assemblyName->c_str(), nameSpace->c_str(), classInfo->m_ClassName.c_str());
        if (klass == nullptr)
            continue;
        // Found by name with -1 as the parameter count, and then invoked without adding arguments.
        ScriptingMethod method = FindScriptingMethod(klass, methodInfo->m_MethodName.c_str(), -1);
        if (method.IsNull())
            continue;
        ScriptingInvocation invocation(method);
        invocation.Invoke();
    }
}

RuntimeInitializeOnLoadManager* GetRuntimeInitializeOnLoadManager()
{
    return ObjectCast<RuntimeInitializeOnLoadManager>(GetManagerFromSlot(kRuntimeInitializeOnLoadManagerSlot));
}
