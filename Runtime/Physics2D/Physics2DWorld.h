#pragma once

class b2World;
class b2Body;
class IPhysics2D;
class CollisionListener2D;
class ContactFilter2D;

// The 2-D world of the process: the Box2D world with its static ground body, and the 2-D physics
// module that steps it. Made by the 2-D settings' class initialiser, before any scene loads, and
// destroyed at their class clean-up; main thread.
struct Physics2DWorldState
{
    IPhysics2D* physics = nullptr;
    b2World* world = nullptr;
    b2Body* groundBody = nullptr;
    CollisionListener2D* listener = nullptr;
    ContactFilter2D* filter = nullptr;

    // A Box2D world with the gravity, the listener and filter, and a static ground body at the origin.
    void CreateWorld(float gravityX, float gravityY);
    void DestroyWorld();
    // Rebuilt with the settings' gravity when it holds only the ground body (no fixtures, no joints).
    void ResetWorldIfEmpty();
};

// Makes the state and its world (gravity (0, -9.81)) and records the current 2-D physics module.
void CreatePhysics2DWorldState();
void DestroyPhysics2DWorldState();
// The player loop's two 2-D physics steps, run on the state while it exists; the player's
// composition sets and clears them.
void InstallPhysics2DLoopHooks();
void UninstallPhysics2DLoopHooks();
bool ArePhysics2DLoopHooksInstalled();
Physics2DWorldState* GetPhysics2DWorldState();
// Null without a state.
b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
void ResetPhysics2DWorldIfEmpty();
