// The cloth scene's frame step: the cloth-linked skinned renderers are skinned (which gives every
// cloth its targets), the cloth scene steps with the frame's delta time, the particles go back into
// the skinned outputs and the renderers upload them.
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Graphics/Renderers/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Physics/Cloth/Cloth.h"
#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace
{
// Up to this many actor pointers fit the stack array in SimulateClothScene; a larger count takes
// temporary heap memory.
constexpr uint32_t kClothActorsOnStack = 248;
}

physx::PxScene* PhysicsManager::GetClothScene() { return GetOrCreateClothScene(ToKit(m_Gravity)); }

// Works only on a scene that already exists, and reads the particles back even in a frame that
// takes no step, so the skinned outputs still show the cloth while paused.
void PhysicsManager::SimulateClothScene()
{
    physx::PxScene* scene = GetClothSceneIfCreated();
    if (scene == nullptr)
        return;
    const float dt = GetTimeManager().GetDeltaTime();
    if (IsPlaying() && dt > 0.0f)
    {
        CompletionTask& completion = GetClothCompletionTask();
        completion.Prepare(*scene);
        scene->simulate(dt, &completion, nullptr, 0, true);
        // The task runs only once its reference count reaches zero, so this reference has to go
        // before the wait below.
        completion.removeReference();
        completion.WaitUntilDone();
    }
    scene->fetchResults(true);

    const uint32_t count = scene->getNbActors(physx::PxActorTypeSelectionFlag::eCLOTH);
    physx::PxActor* onStack[kClothActorsOnStack];
    dynamic_array<physx::PxActor*> onHeap(kMemTempAlloc);
    physx::PxActor** actors = onStack;
    if (count > kClothActorsOnStack)
    {
        onHeap.resize_uninitialized(count);
        actors = onHeap.data();
    }
    const uint32_t listed = scene->getActors(physx::PxActorTypeSelectionFlag::eCLOTH, actors, count);
    for (uint32_t i = 0; i < listed; ++i)
        if (Cloth* cloth = static_cast<Cloth*>(actors[i]->userData))
            cloth->ReadBackParticles();
}

void PhysicsManager::FinishClothFrame()
{
    if (physx::PxScene* scene = GetClothSceneIfCreated())
    {
        // Skinning comes first because it hands every cloth its targets; a step before it would
        // pull the particles towards the last frame's pose.
        UpdateSkinnedMeshes(0, &m_ClothRenderers);
        if (scene->getNbActors(physx::PxActorTypeSelectionFlag::eCLOTH) != 0)
            SimulateClothScene();
        else
            ReleaseClothScene();
    }
    // Runs without a cloth scene too, so queued renderers are finished in any case; clearing the
    // list then keeps their pointers out of the next frame.
    FinishClothSkinning(m_ClothRenderers);
    m_ClothRenderers.clear();
}
