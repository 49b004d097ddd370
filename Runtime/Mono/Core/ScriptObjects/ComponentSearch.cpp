#include "Runtime/Mono/Core/ScriptObjects/ComponentSearch.h"
#include <algorithm>
#include <vector>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Mono/Core/Bindings/ScriptingWrapper.h"
#include "Runtime/Mono/Core/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/Core/ScriptingExceptions.h"
#include "Runtime/Mono/Core/ScriptingManager/CommonScriptingClasses.h"
#include "Runtime/Mono/Core/ScriptingManager/ScriptingManager.h"

namespace
{
constexpr size_t kFirstMatchReservation = 10;

// What one component has to be to match: a native class (and its derived ones) or, without a
// native class ID, a script class the behaviour's script is, derives from or implements.
struct ComponentSearchKind
{
    int classID = -1;
    ScriptingClassPtr scriptClass = nullptr;

    bool Matches(int componentClassID, Component& component) const
    {
        if (classID != -1)
            return IsDerivedFromClassID(componentClassID, classID);
        if (componentClassID != kClassMonoBehaviour)
            return false;
        ScriptingClassPtr bound = static_cast<MonoBehaviour&>(component).GetClass();
        return bound != nullptr && IsScriptingClassSubclassOf(bound, scriptClass);
    }
};

ComponentSearchKind ResolveComponentSearchType(ScriptingClassPtr klass)
{
    ComponentSearchKind kind;
    kind.classID = GetClassIDForManagedClass(klass);
    kind.scriptClass = klass;
    return kind;
}

// The matches of one search. Searches run for every UI event, so the thread keeps one buffer for
// them; a search started while another fills it (a wrapper's creation calling back into scripts)
// takes a buffer of its own.
class ComponentMatchBuffer
{
public:
    ComponentMatchBuffer() : m_Borrowed(!t_InUse), m_Matches(m_Borrowed ? t_Buffer : m_Own)
    {
        t_InUse = true;
        m_Matches.clear();
        m_Matches.reserve(kFirstMatchReservation);
    }
    ~ComponentMatchBuffer()
    {
        if (m_Borrowed)
        {
            m_Matches.clear();
            t_InUse = false;
        }
    }
    ComponentMatchBuffer(const ComponentMatchBuffer&) = delete;
    ComponentMatchBuffer& operator=(const ComponentMatchBuffer&) = delete;

    std::vector<Component*>& Get() { return m_Matches; }

private:
    static thread_local std::vector<Component*> t_Buffer;
    static thread_local bool t_InUse;
    bool m_Borrowed;
    std::vector<Component*> m_Own;
    std::vector<Component*>& m_Matches;
};
thread_local std::vector<Component*> ComponentMatchBuffer::t_Buffer;
thread_local bool ComponentMatchBuffer::t_InUse = false;

uint64_t s_ParentSearchVisits = 0;
uint64_t s_ObjectsSearched = 0;
uint64_t s_ResultSlotsWritten = 0;

class ComponentCollector
{
public:
    ComponentCollector(const ComponentSearchKind& kind, bool includeInactive, bool single, std::vector<Component*>& matches)
        : m_Kind(kind), m_IncludeInactive(includeInactive), m_Single(single), m_Matches(matches)
    {
    }

    // True once a single search has its match.
    bool Visit(GameObject& gameObject)
    {
        ++s_ObjectsSearched;
        if (!m_IncludeInactive && !gameObject.IsActive())
            return false;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentAt(i);
            if (component == nullptr || !m_Kind.Matches(gameObject.GetComponentClassIDAt(i), *component))
                continue;
            m_Matches.push_back(component);
            if (m_Single)
                return true;
        }
        return false;
    }

    bool VisitParents(GameObject& gameObject, bool recursive)
    {
        for (GameObject* current = &gameObject; current != nullptr;)
        {
            ++s_ParentSearchVisits;
            if (Visit(*current) || !recursive)
                return m_Single && !m_Matches.empty();
            Transform* transform = current->GetTransformComponent();
            Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
            current = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
        }
        return false;
    }

    // Depth first: a child's children before the next child. A walk, not recursion, as
    // hierarchies can be thousands of levels deep.
    bool VisitChildren(GameObject& gameObject, bool recursive)
    {
        if (Visit(gameObject))
            return true;
        Transform* transform = gameObject.GetTransformComponent();
        if (!recursive || transform == nullptr)
            return false;
        bool found = false;
        WalkHierarchyDepthFirst(*transform, [&](Transform& node) {
            if (&node == transform)
                return true;
            GameObject* child = node.GetGameObjectPtr();
            found = found || (child != nullptr && Visit(*child));
            return !found && child != nullptr;
        });
        return found;
    }

    const std::vector<Component*>& GetMatches() const { return m_Matches; }

private:
    const ComponentSearchKind& m_Kind;
    bool m_IncludeInactive;
    bool m_Single;
    std::vector<Component*>& m_Matches;
};

// Where a list class keeps its backing array, its Int32 count (the field after the array) and its
// version counter (the field after the count), and the array's element type; worked out once per
// class and kept by the thread, since searches fill the same few list classes over and over.
struct ComponentListLayout
{
    ScriptingClassPtr listClass = nullptr;
    ScriptingClassPtr elementClass = nullptr;
    size_t itemsOffset = 0;
    size_t countOffset = 0;
    size_t versionOffset = 0;
    bool valid = false;
};

const ComponentListLayout& FindComponentListLayout(ScriptingClassPtr listClass)
{
    constexpr size_t kCachedLayouts = 8;
    static thread_local ComponentListLayout t_Layouts[kCachedLayouts];
    static thread_local size_t t_NextSlot = 0;
    for (const ComponentListLayout& layout : t_Layouts)
    {
        if (layout.listClass == listClass)
            return layout;
    }
    ComponentListLayout& layout = t_Layouts[t_NextSlot];
    t_NextSlot = (t_NextSlot + 1) % kCachedLayouts;
    layout = ComponentListLayout();
    layout.listClass = listClass;
    std::vector<ScriptingFieldPtr> fields;
    CollectScriptingClassFields(listClass, fields);
    ScriptingFieldPtr itemsField = GetScriptingListItemsField(listClass);
    size_t itemsIndex = fields.size();
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (fields[i] == itemsField)
            itemsIndex = i;
    }
    if (itemsIndex + 2 >= fields.size())
        return layout;
    layout.itemsOffset = GetScriptingFieldOffset(itemsField);
    layout.countOffset = GetScriptingFieldOffset(fields[itemsIndex + 1]);
    layout.versionOffset = GetScriptingFieldOffset(fields[itemsIndex + 2]);
    layout.elementClass = GetScriptingTypeClassOrElementClass(GetScriptingFieldType(itemsField));
    layout.valid = true;
    return layout;
}

// A longer array is one of the list's own element type, so that a list of an interface keeps an
// array of that interface. Only the slots the list held before and those of the matches are
// written: a pooled list keeps the capacity of the largest search it served, and a small search
// with it must cost what it finds, not that capacity.
void FillComponentResultList(ScriptingObjectPtr list, const std::vector<Component*>& matches)
{
    const ComponentListLayout& layout = FindComponentListLayout(GetScriptingObjectClass(list));
    if (!layout.valid)
        return;
    char* base = reinterpret_cast<char*>(list);
    auto** items = reinterpret_cast<ScriptingArrayPtr*>(base + layout.itemsOffset);
    auto* count = reinterpret_cast<int32_t*>(base + layout.countOffset);
    auto* version = reinterpret_cast<int32_t*>(base + layout.versionOffset);
    const int matchCount = static_cast<int>(matches.size());
    int held = *count;
    if (GetScriptingArrayLength(*items) < matchCount)
    {
        *items = NewScriptingArray(layout.elementClass, matchCount);
        held = 0;
    }
    held = std::min(std::max(held, 0), GetScriptingArrayLength(*items));
    for (int i = 0; i < matchCount; ++i)
        SetScriptingArrayObjectElement(*items, i, GetOrCreateScriptingWrapper(matches[static_cast<size_t>(i)]));
    for (int i = matchCount; i < held; ++i)
        SetScriptingArrayObjectElement(*items, i, nullptr);
    s_ResultSlotsWritten += static_cast<uint64_t>(std::max(matchCount, held));
    *count = matchCount;
    ++*version;
}
} // namespace

uint64_t GetParentSearchVisitCount()
{
    return s_ParentSearchVisits;
}

uint64_t GetComponentSearchVisitCount()
{
    return s_ObjectsSearched;
}

uint64_t GetResultListSlotWriteCount()
{
    return s_ResultSlotsWritten;
}

ScriptingObjectPtr FindComponentsOfType(const ComponentQuery& query)
{
    ScriptingClassPtr klass = GetScriptingClassFromSystemType(query.type);
    if (klass == nullptr)
        RaiseArgumentException("Type cannot be null.");
    if (query.gameObject == nullptr)
        return nullptr;
    const ComponentSearchKind kind = ResolveComponentSearchType(klass);
    ComponentMatchBuffer buffer;
    ComponentCollector collector(kind, query.includeInactive, query.singleResult, buffer.Get());
    if (query.searchParents == 1)
        collector.VisitParents(*query.gameObject, query.recursive);
    else
        collector.VisitChildren(*query.gameObject, query.recursive);
    const std::vector<Component*>& matches = collector.GetMatches();
    if (query.singleResult)
        return matches.empty() ? nullptr : GetOrCreateScriptingWrapper(matches.front());

    if (query.resultList != nullptr)
    {
        FillComponentResultList(query.resultList, matches);
        return nullptr;
    }
    ScriptingClassPtr elementClass = query.typedResult ? klass : GetCommonScriptingClasses().component;
    const int matchCount = static_cast<int>(matches.size());
    ScriptingArrayPtr array = NewScriptingArray(elementClass, matchCount);
    for (int i = 0; i < matchCount; ++i)
        SetScriptingArrayObjectElement(array, i, GetOrCreateScriptingWrapper(matches[static_cast<size_t>(i)]));
    return reinterpret_cast<ScriptingObjectPtr>(array);
}

ScriptingObjectPtr FindComponentOfType(GameObject& gameObject, ScriptingObjectPtr type)
{
    const int classID = GetClassIDForSystemType(type);
    if (classID != -1)
    {
        Component* component = gameObject.FindComponentDerivedFrom(classID);
        return component != nullptr ? GetOrCreateScriptingWrapper(component) : nullptr;
    }
    ComponentQuery query;
    query.gameObject = &gameObject;
    query.type = type;
    query.singleResult = true;
    query.includeInactive = true;
    query.typedResult = true;
    return FindComponentsOfType(query);
}
