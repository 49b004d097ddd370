#pragma once
#include <cstdint>
#include "Platform/PhysicsKit/Vehicles.h"

class Collider;

// The wheel vehicles of the current scene: the kit vehicles with their wheel results, the vehicles
// whose filter words must be refreshed, the suspension rays' buffer and batch query, and the tire
// friction table (one tire type, one surface type: the default material's). The physics fixed
// step updates them before the simulation. Main thread.

// With the scene: the ray buffer for 128 wheels and its batch query, the friction table, the lists
// reserved for 256 vehicles, the dirty set for 256; the wheel count at 0.
void CreateVehicleState(physx::PxScene& scene);
// Buffer, batch query, friction table and every vehicle still listed are released; lists emptied.
void ReleaseVehicleState();

// A vehicle joins the list with its wheel results; its index (marked dirty) is its owner's to
// keep. The owner takes it out again (RemoveVehicle) before releasing it.
int32_t AddVehicle(physx::PxVehicleWheels& vehicle, physx::PxWheelQueryResult* results, uint32_t wheelCount);
void RemoveVehicle(int32_t index);

// Listed once until the next update refreshes its words.
void MarkVehicleDirty(int32_t index);
// Results standing on the collider's shape lose the contact and are in the air.
void ClearWheelContactsWithCollider(const Collider& collider);
// The dirty vehicles' words, the buffer regrown for the wheels (32 to spare), then the suspension
// rays and the kit's vehicle update for dt.
void UpdateVehicles(float dt);

// The suspension rays' pre-filter: nothing of the vehicle itself, nothing for a ray without a
// wheel collider, no triggers, and nothing the layers, the ignore sets or a collisions-off side
// separate; otherwise a blocking hit.
physx::PxQueryHitType::Enum VehicleRaycastPreFilter(physx::PxFilterData queryFilterData, physx::PxFilterData objectFilterData,
                                                    const void* constantBlock, uint32_t constantBlockSize, physx::PxHitFlags& hitFlags);

// For tests and the step: how many suspension rays the buffer holds and how many wheels there are.
uint32_t GetVehicleRaycastCapacity();
uint32_t GetTotalWheelCount();
uint32_t GetDirtyVehicleCount();
