/*
 * Starts PhysX for the process, makes and swaps its scenes, and takes it all down again, with the
 * SDK objects kept in file-level globals. BringUpPhysicsKit builds from the foundation up to the
 * main scene, and ShutDownPhysicsKit releases in the opposite direction, scenes first.
 * CreatePhysicsScene builds a scene without making it current; SetPhysicsScene does that and
 * releases the old one. Bring-up overwrites the globals without testing them, so a second one
 * needs a shutdown in between.
 */
#include "Runtime/Physics/PhysicsKitSetup.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Physics/CollisionFiltering.h"
#include "Runtime/Physics/Controllers/ControllerCallbacks.h"
#include "Runtime/Physics/KitCallbacks.h"
#include "Runtime/Physics/Vehicles/VehicleManager.h"

namespace
{
physx::PxFoundation* gFoundation = nullptr;
physx::PxPhysics* gPhysics = nullptr;
physx::PxCooking* gCooking = nullptr;
physx::PxScene* gScene = nullptr;
physx::PxScene* gClothScene = nullptr;
bool gExtensions = false;
bool gVehicles = false;

// Shared by the SDK, the cooking and both scenes, which must agree on it. Limits are multiples of
// it: the bounce threshold is 0.2 * 10 = 2 and the skin width 0.025 * 1 = 0.025.
const physx::PxTolerancesScale kScale{1.0f, 1000.0f, 10.0f};

void LogKitStartError(const char* message) { LogMessageSink(message, 0, __FILE__, __LINE__, kLogModeFatal, 0, 0, 0); }
} // namespace

physx::PxPhysics* GetPhysicsSDK() { return gPhysics; }
physx::PxScene* GetPhysicsScene() { return gScene; }
physx::PxCooking* GetPhysicsCooking() { return gCooking; }

void BringUpPhysicsKit()
{
    gFoundation = physx::PxCreateFoundation(physx::PX_PHYSICS_VERSION, GetPhysicsAllocator(), GetPhysicsErrorStream());
    if (gFoundation == nullptr)
    {
        LogKitStartError("Couldn't load physics");
        return;
    }
    gPhysics = physx::PxCreateBasePhysics(physx::PX_PHYSICS_VERSION, *gFoundation, kScale, false, nullptr);
    if (gPhysics == nullptr)
    {
        LogKitStartError("Couldn't load physics");
        return;
    }
    // The base SDK comes without these optional modules, so they are registered before a scene or
    // object needs them.
    physx::PxRegisterArticulations(*gPhysics);
    physx::PxRegisterHeightFields(*gPhysics);
    physx::PxRegisterCloth(*gPhysics);
    physx::PxRegisterParticles(*gPhysics);
    gExtensions = physx::PxInitExtensions(*gPhysics);
    // Start-up goes on after this failure; the flag keeps shutdown from closing extensions that
    // did not open.
    if (!gExtensions)
        LogKitStartError("PxInitExtensions failed!");
    physx::PxCookingParams params(kScale);
    params.targetPlatform = physx::PxPlatform::eARM;
    params.skinWidth = 0.025f * kScale.length;
    params.areaTestEpsilon = 0.06f * kScale.length * kScale.length;
    // Cooking reorders triangles; the kept remap table leads from a cooked triangle back to its
    // source.
    params.suppressTriangleMeshRemapTable = false;
    params.buildTriangleAdjacencies = false;
    params.meshPreprocessParams = 0;
    params.meshCookingHint = 0;
    params.meshSizePerformanceTradeOff = 0.55f;
    gCooking = physx::PxCreateCooking(physx::PX_PHYSICS_VERSION, *gFoundation, params);
    gVehicles = physx::PxInitVehicleSDK(*gPhysics);
    // Last, because making the scene also makes its vehicle state, after PxInitVehicleSDK has run.
    gScene = CreatePhysicsScene(false);
}

namespace
{
physx::PxSceneDesc MakeSceneDescription(physx::PxSimulationFilterShader filterShader, bool adaptiveForce)
{
    physx::PxSceneDesc desc(kScale);
    desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
    desc.cpuDispatcher = &GetPhysicsJobDispatcher();
    desc.filterShader = filterShader;
    // Assigned, not or-ed in, so flags set by the PxSceneDesc constructor do not survive.
    desc.flags = physx::PxSceneFlag::eENABLE_CCD | (adaptiveForce ? physx::PxSceneFlags(physx::PxSceneFlag::eADAPTIVE_FORCE) : 0u);
    desc.bounceThresholdVelocity = 0.2f * kScale.speed;
    desc.contactCorrelationDistance = 0.025f * kScale.length;
    desc.frictionOffsetThreshold = 0.04f * kScale.length;
    desc.meshContactMargin = 0.01f * kScale.length;
    desc.solverBatchSize = 128;
    desc.nbContactDataBlocks = 0;
    desc.maxNbContactDataBlocks = 65536;
    desc.contactReportStreamBufferSize = 8192;
    desc.ccdMaxPasses = 1;
    desc.wakeCounterResetValue = 0.4f;
    return desc;
}
} // namespace

physx::PxScene* CreatePhysicsScene(bool adaptiveForce)
{
    if (gPhysics == nullptr)
        return nullptr;
    physx::PxScene* scene = gPhysics->createScene(MakeSceneDescription(&PhysicsFilterShader, adaptiveForce));
    // A failed creation leaves before the current controllers and vehicles are touched.
    if (scene == nullptr)
        return nullptr;
    RecreateControllerManager(*scene);
    scene->setGravity(physx::PxVec3(0.0f, -9.81f, 0.0f));
    CreateVehicleState(*scene);
    return scene;
}

void SetPhysicsScene(physx::PxScene* scene)
{
    // Without a scene the controllers and vehicles of the last one go first (a new scene brought
    // its own when it was made).
    if (scene == nullptr)
    {
        ReleaseControllerManager();
        ReleaseVehicleState();
    }
    // Setting the current scene again must not release it.
    if (gScene != nullptr && gScene != scene)
        gScene->release();
    gScene = scene;
}

physx::PxScene* GetOrCreateClothScene(const physx::PxVec3& gravity)
{
    // While the kit is down this returns null, as no cloth scene exists then. Once one exists, the
    // gravity argument has no effect.
    if (gClothScene != nullptr || gPhysics == nullptr)
        return gClothScene;
    physx::PxSceneDesc desc = MakeSceneDescription(&physx::PxDefaultSimulationFilterShader, false);
    desc.gravity = gravity;
    gClothScene = gPhysics->createScene(desc);
    return gClothScene;
}

physx::PxScene* GetClothSceneIfCreated() { return gClothScene; }

void ReleaseClothScene()
{
    if (gClothScene != nullptr)
        gClothScene->release();
    gClothScene = nullptr;
}

void ShutDownPhysicsKit()
{
    // If bring-up stopped at the SDK, the foundation below is all there is to release. Otherwise
    // everything made from the SDK goes before the SDK, and the SDK before the foundation.
    if (gPhysics != nullptr)
    {
        ReleaseClothScene();
        SetPhysicsScene(nullptr);
        if (gCooking != nullptr)
            gCooking->release();
        if (gExtensions)
            physx::PxCloseExtensions();
        if (gVehicles)
            physx::PxCloseVehicleSDK();
        gPhysics->release();
    }
    if (gFoundation != nullptr)
        gFoundation->release();
    gCooking = nullptr;
    gPhysics = nullptr;
    gFoundation = nullptr;
    gExtensions = gVehicles = false;
}
