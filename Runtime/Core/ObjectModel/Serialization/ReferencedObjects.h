#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include "Runtime/Core/Foundation/Memory/StlAllocator.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"

class Object;

using InstanceIDSet = std::set<int32_t, std::less<int32_t>, StlAllocator<int32_t, kMemSTL>>;

// Collects into a caller's set every object reached through references flagged
// kMetaFollowReference, depth first: each newly inserted object's own references are visited in
// turn, so the set decides that every object is walked once (cycles end there). References are
// never changed; one that resolves to no object (none live, none loadable) is not collected.
class IDCollectorFunctor : public GenerateIDFunctor
{
public:
    explicit IDCollectorFunctor(InstanceIDSet& ids) : m_IDs(&ids) {}

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

private:
    InstanceIDSet* m_IDs;
};

// Adds the object and everything reachable from it through followed references to ids (which is
// not cleared). Resolving may load objects from their files.
void CollectReferencedObjects(Object& object, InstanceIDSet& ids);
