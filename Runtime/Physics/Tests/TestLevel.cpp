#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Graphics/Meshes/MeshesClasses.h"
#include "Runtime/Graphics/Renderers/RenderersClasses.h"
#include "Runtime/Particles/ParticlesClasses.h"
#include "Runtime/Physics/Bodies/Rigidbody.h"
#include "Runtime/Physics/Cloth/Cloth.h"
#include "Runtime/Physics/Colliders/CapsuleCollider.h"
#include "Runtime/Physics/Colliders/SphereCollider.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Queries/PhysXRaycast.h"
#include "Runtime/Physics/Tests/TestController.h"
#include "Runtime/Physics/Tests/TestJoint.h"
#include "Runtime/Testing/Foundation/TestEnvironment.h"
#include "Runtime/Testing/Foundation/TestLevel.h"
#include "Runtime/Testing/Persistence/PersistenceTestEnvironment.h"

namespace
{
// The physics manager's class initialiser brings the kit up; cooking reads real meshes. The
// library's classes replace their stand-ins before the class list runs; the rigid body, the joint,
// the sphere and capsule colliders, the cloth and the character controller are test classes here,
// as nothing else registers them. Cloth simulates real skinned renderers.
void EnsurePhysicsTestEnvironment()
{
    RegisterMeshesClasses();
    RegisterRenderersClasses();
    RegisterParticlesClasses(); // particles colliding with the world's colliders
    RegisterPhysicsClasses();
    RegisterRigidbodyClassCallbacks();
    RegisterSphereColliderClass();
    RegisterCapsuleColliderClass();
    RegisterTestJointClass();
    RegisterTestControllerClass();
    RegisterClothClass();
    EnsurePersistenceTestEnvironment();
    PhysicsManager::InitializeClass();
    InitializePhysicsModule();
    // What the player's composition sets: the ray queries and the loop's physics steps.
    SetIRaycast(GetPhysXRaycast());
    InstallPhysicsLoopHooks();
    AddTestEnvironmentTeardown(&UninstallPhysicsLoopHooks);
    AddTestEnvironmentTeardown(&PhysicsManager::CleanupClass);
    AddTestEnvironmentTeardown(&CleanupPhysicsModule);
}
} // namespace

ORLEN_TEST_LEVEL(EnsurePhysicsTestEnvironment);
