#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

// The fixed rule rows. Several IDs have no class in this build; their rows stay so that the table
// is complete when those classes arrive, and they never fire meanwhile.

namespace
{
struct ClassPairRule
{
    int classID;
    int otherClassID;
};

constexpr int kTransformID = 4;

constexpr ClassPairRule kRequirementRules[] = {
    // Everything placed in the scene needs a Transform.
    {25, kTransformID}, {33, kTransformID}, {12, kTransformID}, {15, kTransformID}, {76, kTransformID},
    {198, kTransformID}, {199, kTransformID}, {20, kTransformID}, {108, kTransformID}, {212, kTransformID},
    {54, kTransformID}, {50, kTransformID}, {53, kTransformID}, {230, kTransformID}, {133, kTransformID},
    {82, kTransformID}, {81, kTransformID}, {167, kTransformID}, {102, kTransformID}, {56, kTransformID},
    {122, kTransformID}, {183, kTransformID},
    {230, 50}, {247, 50},
    {169, 180}, {168, 180}, {170, 180}, {164, 180}, {165, 180}, {166, 180},
    {102, 23},
    {57, 54}, {75, 54},
    {124, 20}, {92, 20},
    {223, 224},
    {183, 137},
};

constexpr ClassPairRule kConflictRules[] = {
    {33, 102}, {33, 212},
    {102, 33},
    {23, 212},
    {212, 33}, {212, 23},
    // 3D colliders and 2D colliders never share a game object.
    {54, 50}, {54, 53}, {54, 230},
    {56, 50}, {56, 53}, {56, 230},
    {57, 50}, {57, 53}, {57, 230},
    {75, 50}, {75, 53}, {75, 230},
    {50, 54}, {50, 56}, {50, 57}, {50, 75},
    {53, 54}, {53, 56}, {53, 57}, {53, 75},
    {230, 54}, {230, 56}, {230, 57}, {230, 75},
    {246, 54}, {246, 56}, {246, 57},
    // 248 conflicts with itself: a second one is refused as a conflict.
    {248, 54}, {248, 56}, {248, 248},
};

constexpr int kAllowMultipleClassIDs[] = {45,  58,  59,  60,  61,  64,  65,  68,  82,  114, 135, 136,
                                          138, 144, 145, 148, 153, 191, 231, 232, 233, 234, 235, 247};

struct ComponentRuleTables
{
    ComponentClassSet required[kClassIDCount];
    ComponentClassSet conflicting[kClassIDCount];
    ComponentClassSet allowMultiple;
};

ComponentRuleTables* gRuleTables = nullptr;

void InsertSorted(ComponentClassSet& set, int classID)
{
    auto position = std::lower_bound(set.begin(), set.end(), classID);
    if (position == set.end() || *position != classID)
        set.insert(position, classID);
}

// A rule stated for a class holds for the class and every registered class derived from it.
void ApplyPairRule(ComponentClassSet (&sets)[kClassIDCount], const ClassPairRule& rule)
{
    if (rule.classID < 0 || rule.otherClassID < 0 || !IsValidClassID(rule.classID))
        return;
    dynamic_array<int> targets(kMemTempAlloc);
    targets.push_back(rule.classID);
    CollectDerivedClassIDs(rule.classID, targets, false);
    for (int target : targets)
    {
        if (IsValidClassID(target))
            InsertSorted(sets[target], rule.otherClassID);
    }
}

ComponentRuleTables& GetRuleTables()
{
    if (gRuleTables != nullptr)
        return *gRuleTables;
    gRuleTables = ORLEN_NEW(ComponentRuleTables, kMemResource)();
    for (const ClassPairRule& rule : kRequirementRules)
        ApplyPairRule(gRuleTables->required, rule);
    for (const ClassPairRule& rule : kConflictRules)
        ApplyPairRule(gRuleTables->conflicting, rule);
    for (int classID : kAllowMultipleClassIDs)
        InsertSorted(gRuleTables->allowMultiple, classID);
    return *gRuleTables;
}

const ComponentClassSet& EmptySet()
{
    // An empty vector owns no memory, so its destruction at exit frees nothing.
    static const ComponentClassSet empty;
    return empty;
}

void CleanupRuleTablesAtShutdown(void*)
{
    CleanupComponentRuleTables();
}

InitCleanupRegistration s_ComponentRuleTablesRegistration(nullptr, &CleanupRuleTablesAtShutdown, 0);
} // namespace

const ComponentClassSet& GetRequiredComponentClasses(int classID)
{
    if (!IsValidClassID(classID))
        return EmptySet();
    return GetRuleTables().required[classID];
}

const ComponentClassSet& GetConflictingComponentClasses(int classID)
{
    if (!IsValidClassID(classID))
        return EmptySet();
    return GetRuleTables().conflicting[classID];
}

bool IsMultipleComponentAllowed(int classID)
{
    const ComponentClassSet& set = GetRuleTables().allowMultiple;
    return std::binary_search(set.begin(), set.end(), classID);
}

void CleanupComponentRuleTables()
{
    if (gRuleTables == nullptr)
        return;
    ORLEN_DELETE(gRuleTables, kMemResource);
    gRuleTables = nullptr;
}

Component* FindComponentConflictingWith(const GameObject& gameObject, int classID)
{
    const ComponentClassSet& conflicts = GetConflictingComponentClasses(classID);
    if (conflicts.empty())
        return nullptr;
    for (const ComponentEntry& entry : gameObject.GetComponentEntries())
    {
        for (int conflicting : conflicts)
        {
            if (IsDerivedFromClassID(entry.classID, conflicting))
                return entry.component;
        }
    }
    return nullptr;
}
