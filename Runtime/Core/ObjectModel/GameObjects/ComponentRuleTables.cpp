/*
 * Answers which classes a component class needs, which ones it excludes and which may occur
 * repeatedly on one game object. The first query expands the constant rows into a single table of
 * sorted sets, which later queries share through gRuleTables. The expansion walks the registered
 * classes once, so class registration has to be finished before that query. References handed out
 * for valid class IDs point into the table and end with CleanupComponentRuleTables; a query after
 * that builds it anew.
 */
#include <algorithm>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/ComponentRules.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Utilities/InitCleanup.h"

// The fixed rule rows. Reserved names and bare numbers are IDs that have no class in this build
// (the reserved ones are those other parts of the engine already refer to by name); their rows
// stay so that the table is complete when those classes arrive, and they never fire meanwhile.

namespace
{
// For a requirement, classID needs otherClassID; for a conflict, classID cannot be added beside
// otherClassID.
struct ClassPairRule
{
    int classID;
    int otherClassID;
};

constexpr ClassPairRule kRequirementRules[] = {
    // Everything placed in the scene needs a Transform.
    {kClassRenderer, kClassTransform}, {kClassMeshFilter, kClassTransform}, {12, kClassTransform},
    {15, kClassTransform}, {76, kClassTransform}, {kClassParticleSystem, kClassTransform},
    {kClassParticleSystemRenderer, kClassTransform}, {kClassCamera, kClassTransform}, {kClassLight, kClassTransform},
    {kClassSpriteRenderer, kClassTransform}, {kClassRigidbody, kClassTransform}, {kClassRigidbody2D, kClassTransform},
    {kClassCollider2D, kClassTransform}, {230, kClassTransform}, {133, kClassTransform},
    {kClassAudioSource, kClassTransform}, {kClassAudioListener, kClassTransform}, {167, kClassTransform},
    {102, kClassTransform}, {kClassCollider, kClassTransform}, {122, kClassTransform}, {183, kClassTransform},
    {230, kClassRigidbody2D}, {247, kClassRigidbody2D},
    {169, kClassAudioBehaviour}, {168, kClassAudioBehaviour}, {170, kClassAudioBehaviour},
    {164, kClassAudioBehaviour}, {165, kClassAudioBehaviour}, {166, kClassAudioBehaviour},
    {102, kClassMeshRenderer},
    {57, kClassRigidbody}, {75, kClassRigidbody},
    {kClassFlareLayer, kClassCamera}, {kClassGUILayer, kClassCamera},
    {kClassCanvas, kClassRectTransform},
    {183, kClassSkinnedMeshRenderer},
};

// A row acts when its left class is the one being added, so a mutual exclusion needs two rows,
// such as {kClassMeshFilter, 102} and {102, kClassMeshFilter}.
constexpr ClassPairRule kConflictRules[] = {
    {kClassMeshFilter, 102}, {kClassMeshFilter, kClassSpriteRenderer},
    {102, kClassMeshFilter},
    {kClassMeshRenderer, kClassSpriteRenderer},
    {kClassSpriteRenderer, kClassMeshFilter}, {kClassSpriteRenderer, kClassMeshRenderer},
    // 3D colliders and 2D colliders never share a game object.
    {kClassRigidbody, kClassRigidbody2D}, {kClassRigidbody, kClassCollider2D}, {kClassRigidbody, 230},
    {kClassCollider, kClassRigidbody2D}, {kClassCollider, kClassCollider2D}, {kClassCollider, 230},
    {57, kClassRigidbody2D}, {57, kClassCollider2D}, {57, 230},
    {75, kClassRigidbody2D}, {75, kClassCollider2D}, {75, 230},
    {kClassRigidbody2D, kClassRigidbody}, {kClassRigidbody2D, kClassCollider}, {kClassRigidbody2D, 57}, {kClassRigidbody2D, 75},
    {kClassCollider2D, kClassRigidbody}, {kClassCollider2D, kClassCollider}, {kClassCollider2D, 57}, {kClassCollider2D, 75},
    {230, kClassRigidbody}, {230, kClassCollider}, {230, 57}, {230, 75},
    {246, kClassRigidbody}, {246, kClassCollider}, {246, 57},
    // The contact handler conflicts with itself: a second one is refused as a conflict.
    {kClassContactHandler2D, kClassRigidbody}, {kClassContactHandler2D, kClassCollider},
    {kClassContactHandler2D, kClassContactHandler2D},
};

// These IDs are taken exactly: unlike the pair rules they are not spread to derived classes, so a
// derived class needs its own entry.
constexpr int kAllowMultipleClassIDs[] = {kClassSkybox, 58, 59, 60, 61, kClassMeshCollider, kClassBoxCollider, 68,
                                          kClassAudioSource, kClassMonoBehaviour, 135, 136, 138, 144, 145, kClassNetworkView,
                                          153, 191, 231, 232, 233, 234, 235, 247};

// The two arrays are indexed by class ID, and each set is kept ascending without duplicates, which
// the binary searches rely on.
struct ComponentRuleTables
{
    ComponentClassSet required[kClassIDCount];
    ComponentClassSet conflicting[kClassIDCount];
    ComponentClassSet allowMultiple;
};

ComponentRuleTables* gRuleTables = nullptr;

void InsertSorted(ComponentClassSet& set, int classID)
{
    // lower_bound gives the first element not below classID. Inserting 57 into {54, 60} lands
    // before 60; inserting 54 again changes nothing.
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
    // Only the left side is expanded here. The right side stays as written, because the lookups
    // test it with IsDerivedFromClassID or an equivalent search for derived components.
    CollectDerivedClassIDs(rule.classID, targets, false);
    for (int target : targets)
    {
        // The ID becomes an array index, so one outside the valid range must be skipped.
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

// An invalid ID yields the shared empty set, so callers can loop over the result without a check
// of their own.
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
    // Back to null, so that a second cleanup does nothing and a later query does not use the freed
    // table.
    gRuleTables = nullptr;
}

// Returns the first listed component that classID excludes, or null. With a MeshRenderer on the
// object, asking for kClassSpriteRenderer returns that MeshRenderer.
Component* FindComponentConflictingWith(const GameObject& gameObject, int classID)
{
    const ComponentClassSet& conflicts = GetConflictingComponentClasses(classID);
    if (conflicts.empty())
        return nullptr;
    for (const ComponentEntry& entry : gameObject.GetComponentEntries())
    {
        for (int conflicting : conflicts)
        {
            // A component derived from an excluded class conflicts as well.
            if (IsDerivedFromClassID(entry.classID, conflicting))
                return entry.component;
        }
    }
    return nullptr;
}
