#pragma once
#include <box2d/box2d.h>
#include <unordered_set>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Physics2D/Contacts/ContactMap2D.h"

// Decides which fixtures may touch: one side dynamic (or a sensor), both colliders enabled, their
// layers colliding, the pair not ignored.
class ContactFilter2D final : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// Folds Box2D's contacts between fixtures into one state per collider pair, and sends the pairs'
// messages once per fixed step: OnCollisionEnter2D / Stay2D / Exit2D, or the trigger ones when
// either side is a sensor.
class CollisionListener2D final : public b2ContactListener
{
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Every live pair of the collider takes the state (4 when it is rebuilt while enabled, 0 when
    // it goes); its queued events are delivered no further.
    void MarkColliderContacts(const Collider2D& collider, int state);
    // A collider that goes leaves no pair behind (the map hashes its keys' colliders).
    void ForgetCollider(const Collider2D& collider);
    // Moves the pairs on (enter to stay, exit and ended pairs out) and sends their messages.
    void DispatchMessages();
    // Keeps the contact disabled for every solve until it ends (Box2D 2.4 has no flag for it).
    void DisableUntilEnd(b2Contact* contact) { m_DisabledUntilEnd.insert(contact); }

    ContactMap2D& GetContacts() { return m_Contacts; }

private:
    void Send(CollisionEvent2D& event);

    ContactMap2D m_Contacts;
    dynamic_array<CollisionEvent2D> m_Queued{kMemPhysics2D};
    std::unordered_set<b2Contact*> m_DisabledUntilEnd;
};

// The listener of the 2-D world, or null without one.
CollisionListener2D* GetCollisionListener2D();
