#pragma once
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "common/runtime/ClassIDs.gen.h"

// The particle systems a system's renderer draws with its own: those below its game object without
// a renderer of their own, reached through such systems only. visit(system) runs for each, depth
// first, before those below it, and returns whether to go on below it. A walk, not recursion, as
// a stored hierarchy can be thousands of levels deep.
template<class Visit>
void ForEachRendererlessDescendant(const ParticleSystem& root, Visit&& visit)
{
    if (!root.IsAttached())
        return;
    Transform* rootTransform = root.GetGameObject().GetTransformComponent();
    if (rootTransform == nullptr)
        return;
    WalkHierarchyDepthFirst(*rootTransform, [&](Transform& transform) {
        if (&transform == rootTransform)
            return true;
        GameObject* gameObject = transform.GetGameObjectPtr();
        if (gameObject == nullptr || gameObject->FindComponentDerivedFrom(kClassParticleSystemRenderer) != nullptr)
            return false;
        auto* system = static_cast<ParticleSystem*>(gameObject->FindComponentDerivedFrom(kClassParticleSystem));
        return system != nullptr && visit(*system);
    });
}
