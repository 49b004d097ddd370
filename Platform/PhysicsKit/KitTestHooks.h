#pragma once

// Test hook: makes the kit's start-up calls fail, so tests can see how the engine copes.
namespace physicskit
{
struct KitFaults
{
    bool failFoundation = false;
    bool failPhysics = false;
    bool failExtensions = false;
    bool failCooking = false;
};

void SetKitFaultsForTesting(const KitFaults& faults);
} // namespace physicskit
