#pragma once
#include "Platform/PhysicsKit/PhysicsKit.h"

// The process's physics kit: foundation, SDK, extensions, cooking, vehicle SDK and the main
// scene, brought up by the physics manager's class initialiser. Each accessor is null while the
// kit is down (every physics operation then does nothing).
physx::PxPhysics* GetPhysicsSDK();
physx::PxScene* GetPhysicsScene();
physx::PxCooking* GetPhysicsCooking();

// Foundation, SDK (tolerances 1, 1000, 10) with its modules, extensions, cooking and the vehicle
// SDK, in that order. Logs "Couldn't load physics" when the foundation or the SDK fails (the SDK
// stays null) and "PxInitExtensions failed!" when the extensions do.
void BringUpPhysicsKit();
// The scene with gravity (0, -9.81, 0), the engine's dispatcher and the filter shader, continuous
// collision on (and adaptive force when asked), the kit's defaults scaled from the tolerances; its
// controller manager and vehicle state are made with it.
physx::PxScene* CreatePhysicsScene(bool adaptiveForce);
// Replaces the main scene (the old one released).
void SetPhysicsScene(physx::PxScene* scene);
// The cloth scene: made on first use like the main scene but with the kit's default filter shader
// and the given gravity; null while the kit is down.
physx::PxScene* GetOrCreateClothScene(const physx::PxVec3& gravity);
physx::PxScene* GetClothSceneIfCreated();
void ReleaseClothScene();
// Releases cooking, extensions, the vehicle SDK, the SDK and the foundation (the scene first).
void ShutDownPhysicsKit();
