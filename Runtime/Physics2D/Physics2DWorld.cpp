/*
 * Owns the process's single Box2D world, reached through one state pointer that the accessors and
 * loop hooks test before use. Creation makes the listener and filter before the world that refers
 * to them, and destruction takes the world down first. The loop hooks forward the fixed and the
 * variable update to the physics module, looking it up again for as long as none is known. Box2D's
 * own allocations are routed to the 2-D physics memory label here as well.
 */
#include "Runtime/Physics2D/Physics2DWorld.h"
#include <box2d/box2d.h>
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Registration/IPhysics2D.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/Foundation/Registration/PlayerLoopHooks.h"
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
Physics2DWorldState* gState = nullptr;

// The module recorded with the world, or the one installed since (the module may start after
// the settings' class).
IPhysics2D* WorldPhysics()
{
    if (gState == nullptr)
        return nullptr;
    if (gState->physics == nullptr)
        gState->physics = GetIPhysics2D();
    return gState->physics;
}

void Physics2DFixedUpdateHook()
{
    if (IPhysics2D* physics = WorldPhysics())
        physics->FixedUpdate();
}

void Physics2DUpdateHook()
{
    if (IPhysics2D* physics = WorldPhysics())
        physics->Update();
}
} // namespace

void Physics2DWorldState::CreateWorld(float gravityX, float gravityY)
{
    world = ORLEN_NEW(b2World, kMemPhysics2D)(b2Vec2(gravityX, gravityY));
    // Box2D keeps only these two pointers and does not own the objects. They belong to the state,
    // so they outlive the world and serve again after a rebuild.
    world->SetContactFilter(filter);
    world->SetContactListener(listener);
    b2BodyDef ground;
    ground.type = b2_staticBody;
    ground.position.Set(0.0f, 0.0f);
    ground.angle = 0.0f;
    ground.allowSleep = true;
    ground.awake = true;
    ground.fixedRotation = false;
    ground.bullet = false;
    ground.enabled = true;
    ground.gravityScale = 1.0f;
    groundBody = world->CreateBody(&ground);
}

void Physics2DWorldState::DestroyWorld()
{
    if (world == nullptr)
        return;
    world->DestroyBody(groundBody);
    groundBody = nullptr;
    ORLEN_DELETE(world, kMemPhysics2D);
    world = nullptr;
}

void Physics2DWorldState::ResetWorldIfEmpty()
{
    // A rebuild frees every body, so it must not happen while anything else holds one. The count
    // includes the ground body, hence a limit of 1 and not 0. World and ground pointers fetched
    // earlier are stale afterwards and must be asked for again.
    if (world == nullptr || world->GetBodyCount() > 1 || world->GetJointCount() != 0 || groundBody->GetFixtureList() != nullptr ||
        groundBody->GetJointList() != nullptr)
        return;
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const Vector2f gravity = settings != nullptr ? settings->GetGravity() : Vector2f(0.0f, -9.81f);
    DestroyWorld();
    CreateWorld(gravity.x, gravity.y);
}

void CreatePhysics2DWorldState()
{
    if (gState != nullptr)
        return;
    gState = ORLEN_NEW(Physics2DWorldState, kMemPhysics2D)();
    gState->physics = GetIPhysics2D();
    gState->listener = ORLEN_NEW(CollisionListener2D, kMemPhysics2D)();
    gState->filter = ORLEN_NEW(ContactFilter2D, kMemPhysics2D)();
    // Comes last because CreateWorld hands the listener and filter to Box2D. The gravity is a
    // starting value that the settings replace when they load.
    gState->CreateWorld(0.0f, -9.81f);
}

namespace
{
constexpr PlayerLoopHookEntry kPhysics2DLoopHooks[] = {
    {kPhysics2DFixedUpdateHook, &Physics2DFixedUpdateHook},
    {kPhysics2DUpdateHook, &Physics2DUpdateHook},
};
} // namespace

// One table serves setting, clearing and testing, so the three always speak of the same hooks.
void InstallPhysics2DLoopHooks() { SetPlayerLoopHooks(kPhysics2DLoopHooks); }
void UninstallPhysics2DLoopHooks() { ClearPlayerLoopHooks(kPhysics2DLoopHooks); }
bool ArePhysics2DLoopHooksInstalled() { return ArePlayerLoopHooksSet(kPhysics2DLoopHooks); }

void DestroyPhysics2DWorldState()
{
    if (gState == nullptr)
        return;
    // The world goes first: it still points to the listener and filter and may call the listener
    // while a body's contacts are destroyed.
    gState->DestroyWorld();
    gState->physics = nullptr;
    ORLEN_DELETE(gState->listener, kMemPhysics2D);
    ORLEN_DELETE(gState->filter, kMemPhysics2D);
    ORLEN_DELETE(gState, kMemPhysics2D);
    gState = nullptr;
}

Physics2DWorldState* GetPhysics2DWorldState() { return gState; }
b2World* GetPhysics2DWorld() { return gState != nullptr ? gState->world : nullptr; }
b2Body* GetPhysics2DGroundBody() { return gState != nullptr ? gState->groundBody : nullptr; }
void ResetPhysics2DWorldIfEmpty()
{
    if (gState != nullptr)
        gState->ResetWorldIfEmpty();
}

// Every allocation Box2D makes: its inline b2Alloc / b2Free call these two, which the shared library
// exports, so a definition in the program replaces its own. They sit beside the world's creation so
// that every program that makes the 2-D world links them.
void* b2Alloc_Default(int32 size)
{
    return MallocWithLabel(uint64_t(size), 16, kMemPhysics2D, kAllocateOptionNone, __FILE__, __LINE__);
}

void b2Free_Default(void* memory)
{
    // The label has to be the one b2Alloc_Default allocates with, since Box2D returns those blocks
    // here.
    FreeWithLabel(memory, kMemPhysics2D);
}
