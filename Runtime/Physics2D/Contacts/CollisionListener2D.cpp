/*
 * Turns Box2D's contact callbacks into enter, stay and exit messages for pairs of colliders.
 * During a step, ContactFilter2D decides which fixtures may touch, and BeginContact, PreSolve and
 * EndContact keep one event per pair in the contact map, however many fixtures touch.
 * DispatchMessages then moves each event's state on, copies what must be reported into a queue,
 * and sends it. Sending starts after the walk over the map has ended, since receivers may disable
 * or rebuild colliders and so change event states through MarkColliderContacts.
 */
#include "Runtime/Physics2D/Contacts/CollisionListener2D.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
Collider2D* ColliderOf(b2Fixture* fixture) { return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer); }

bool IsUsable(const Collider2D& collider) { return collider.GetEnabled() && collider.IsActiveInHierarchy(); }

// A collider's contact handler takes part (none is built: the colliders never use one).
bool UsesHandler(const Collider2D& collider) { return collider.UsesContactHandler() && collider.GetContactHandler() != nullptr; }

// The velocity of the body a collider moves with, at a world point.
b2Vec2 VelocityAt(const Collider2D& collider, const b2Vec2& point)
{
    // A collider without a rigid body counts as part of the ground body, which is static and so
    // has no velocity.
    Rigidbody2D* rigidbody = collider.GetAttachedRigidbody();
    const b2Body* body = rigidbody != nullptr && rigidbody->GetBody() != nullptr ? rigidbody->GetBody() : GetPhysics2DGroundBody();
    if (body == nullptr)
        return b2Vec2(0.0f, 0.0f);
    // Linear velocity plus the part from spin: at 2 radians per second, a point 3 units to the
    // right of the centre of mass gains (0, 6).
    return body->GetLinearVelocity() + b2Cross(body->GetAngularVelocity(), point - body->GetWorldCenter());
}
} // namespace

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    // Two bodies that are not dynamic cannot push each other, so such a pair passes only when a
    // sensor is involved.
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody && !fixtureA->IsSensor() &&
        !fixtureB->IsSensor())
        return false;
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    if (a == nullptr || b == nullptr || !a->GetEnabled() || !b->GetEnabled())
        return false;
    // The layer matrix is skipped when either collider uses a handler; the ignored pairs are
    // checked in both cases.
    if (!UsesHandler(*a) && !UsesHandler(*b))
    {
        const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        if (settings != nullptr && settings->GetIgnoreLayerCollision(int(a->GetGameObject().GetLayer()), int(b->GetGameObject().GetLayer())))
            return false;
    }
    // No contact handler exists to refuse a pair; an ignored pair never touches.
    const Physics2DManager* manager = GetPhysics2DManager();
    return manager == nullptr || !manager->IsIgnoredPair(ContactMap2D::MakePair(*a, *b));
}

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    bool inserted = false;
    CollisionEvent2D& event = m_Contacts.FindOrInsert(ContactMap2D::MakePair(*a, *b), &inserted);
    if (!inserted)
    {
        event.enabled = contact->IsEnabled() ? 1 : 0;
        // Another fixture pair of the same two colliders began to touch. If two fixtures of one
        // collider rest on a floor, the count goes 1, 2, and EndContact must bring it back to 0
        // before the pair ends.
        if (event.state == kCollision2DEnter || event.state == kCollision2DStay)
        {
            ++event.touchCount;
            return;
        }
    }
    // A Changed pair was rebuilt, and its old contacts have ended. It starts again at one touch as
    // a Stay and keeps its dispatched flag, so a pair already announced gets no second Enter and
    // can still get its Exit.
    const bool changed = event.state == kCollision2DChanged;
    if (!changed)
        event.dispatched = 0;
    event.enabled = contact->IsEnabled() ? 1 : 0;
    event.touchCount = 1;
    event.colliderA = a;
    event.colliderB = b;
    event.bodyA = a->GetAttachedRigidbody();
    event.bodyB = b->GetAttachedRigidbody();
    event.flipped = 0;
    event.state = changed ? kCollision2DStay : kCollision2DEnter;
    event.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor() ? 1 : 0;
    event.contactCount = 0;
    event.relativeVelocity = Vector2f(0.0f, 0.0f);
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    // Box2D enables a contact again whenever it updates it, so the disabling has to be repeated
    // before each solve.
    if (m_DisabledUntilEnd.count(contact) != 0)
        contact->SetEnabled(false);
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    CollisionEvent2D* event = m_Contacts.Find(ContactMap2D::MakePair(*a, *b));
    if (event == nullptr)
        return;
    event->enabled = contact->IsEnabled() ? 1 : 0;
    if (event->state != kCollision2DEnter && event->state != kCollision2DStay && event->state != kCollision2DChanged)
        return;
    const b2Manifold* manifold = contact->GetManifold();
    event->contactCount = manifold->pointCount;
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    // The manifold's A is Box2D's fixture A; the event's A is the one it was filled with.
    const bool same = event->colliderA == a;
    // If Box2D's fixture A belongs to the event's collider B, a normal of (0, 1) is stored as (0,
    // -1) and still points from the event's A to its B.
    const float sign = same ? 1.0f : -1.0f;
    event->normal = Vector2f(world.normal.x * sign, world.normal.y * sign);
    // Both slots are copied, but only the first contactCount of them hold points of this manifold.
    for (int i = 0; i < 2; ++i)
    {
        event->points[i] = Vector2f(world.points[i].x, world.points[i].y);
        event->separations[i] = world.separations[i];
    }
    if (manifold->pointCount > 0)
    {
        // This uses the event's own colliders, so unlike the normal it needs no sign change.
        const b2Vec2 relative = VelocityAt(*event->colliderB, world.points[0]) - VelocityAt(*event->colliderA, world.points[0]);
        event->relativeVelocity = Vector2f(relative.x, relative.y);
    }
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    // Box2D can reuse a contact's memory, so an entry left here could disable an unrelated later
    // contact.
    m_DisabledUntilEnd.erase(contact);
    contact->SetEnabled(true);
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    const ColliderPair2D pair = ContactMap2D::MakePair(*a, *b);
    CollisionEvent2D* event = m_Contacts.Find(pair);
    // Other fixtures of the pair still touch until the count reaches 0.
    if (event == nullptr || --event->touchCount > 0)
        return;
    if (!IsUsable(*a) || !IsUsable(*b))
    {
        // A pair with a disabled or inactive collider ends silently: the next dispatch drops a
        // None event without a message.
        event->state = kCollision2DNone;
        return;
    }
    // Changed is left alone here, so that a rebuild's new contact can find it in BeginContact.
    if (event->state == kCollision2DEnter || event->state == kCollision2DExit || event->state == kCollision2DStay)
    {
        if (event->dispatched)
            event->state = kCollision2DExit;
        else
            m_Contacts.Erase(pair); // no Exit without an Enter
    }
}

void CollisionListener2D::MarkColliderContacts(const Collider2D& collider, int state)
{
    m_Contacts.Walk([&](const ColliderPair2D& pair, CollisionEvent2D& event) {
        if (event.state != kCollision2DNone && (pair.first == &collider || pair.second == &collider))
            event.state = state;
        return true;
    });
    // Queued events are copies, so marking the map does not reach them. They become None whatever
    // the state asked for, and Send skips those whose turn has not come.
    for (CollisionEvent2D& queued : m_Queued)
    {
        if (queued.colliderA == &collider || queued.colliderB == &collider)
            queued.state = kCollision2DNone;
    }
}

void CollisionListener2D::ForgetCollider(const Collider2D& collider)
{
    // Done before the removal because it also silences queued events that still point to the
    // collider.
    MarkColliderContacts(collider, kCollision2DNone);
    m_Contacts.Walk([&](const ColliderPair2D& pair, CollisionEvent2D&) { return pair.first != &collider && pair.second != &collider; });
}

void CollisionListener2D::DispatchMessages()
{
    m_Contacts.Walk([this](const ColliderPair2D&, CollisionEvent2D& event) {
        switch (event.state)
        {
        case kCollision2DEnter:
        case kCollision2DStay:
        {
            event.dispatched = 1;
            // Only a Stay is held back, and only when both sides have a sleeping body. An Enter is
            // sent even if both fell asleep in the same step.
            const bool bothAsleep = event.state == kCollision2DStay && event.bodyA != nullptr && event.bodyB != nullptr &&
                                    event.bodyA->GetBody() != nullptr && event.bodyB->GetBody() != nullptr && !event.bodyA->GetBody()->IsAwake() &&
                                    !event.bodyB->GetBody()->IsAwake();
            if (!bothAsleep)
                m_Queued.push_back(event);
            // Set after the copy was queued, so the receivers see Enter once and the map goes on
            // with Stay.
            event.state = kCollision2DStay;
            return true;
        }
        case kCollision2DChanged:
            // Nothing touched again after the rebuild, as BeginContact would have made this a
            // Stay; the pair is therefore over.
            event.state = kCollision2DExit;
            m_Queued.push_back(event);
            return false;
        case kCollision2DExit:
            m_Queued.push_back(event);
            return false;
        default:
            return false;
        }
    });
    for (size_t i = 0; i < m_Queued.size(); ++i)
        Send(m_Queued[i]);
    m_Queued.clear();
}

void CollisionListener2D::Send(CollisionEvent2D& event)
{
    if (event.state == kCollision2DNone)
        return; // a collider of the pair went before its turn
    const MessageDefinition* messages[2][3] = {{&kOnCollisionEnter2D, &kOnCollisionExit2D, &kOnCollisionStay2D},
                                               {&kOnTriggerEnter2D, &kOnTriggerExit2D, &kOnTriggerStay2D}};
    // The index follows the table's column order: Enter 0, Exit 1, Stay 2.
    const int kind = event.state == kCollision2DEnter ? 0 : event.state == kCollision2DExit ? 1 : 2;
    const MessageDefinition& message = *messages[event.trigger ? 1 : 0][kind];
    const Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    const bool changeStops = settings != nullptr && settings->GetChangeStopsCallbacks();
    // The receivers: A's body and collider (unless on the body's object), then B's.
    struct Receiver
    {
        Component* component;
        bool sideA;
    };
    // Four is the limit: a body and a collider for each side. A collider on a child of its body's
    // object adds two receivers, while one on the body's own object adds one.
    Receiver receivers[4];
    int count = 0;
    const auto add = [&](Rigidbody2D* body, Collider2D* collider, bool sideA) {
        if (body != nullptr)
            receivers[count++] = {body, sideA};
        if (collider != nullptr && (body == nullptr || body->GetGameObjectPtr() != collider->GetGameObjectPtr()))
            receivers[count++] = {collider, sideA};
    };
    add(event.bodyA, event.colliderA, true);
    add(event.bodyB, event.colliderB, false);
    for (int i = 0; i < count; ++i)
    {
        // A script that disabled, destroyed or rebuilt a collider of the pair ends the message here.
        if (changeStops && (event.state == kCollision2DNone || event.state == kCollision2DChanged))
            break;
        MessageData data;
        // A trigger message carries just the other side's collider; a collision message carries
        // the whole event.
        if (event.trigger)
            data = MessageData::FromObject(receivers[i].sideA ? event.colliderB : event.colliderA, kClassCollider2D);
        else
        {
            // The receivers share one event, so the flag has to be set again before each message.
            event.flipped = receivers[i].sideA ? 1 : 0;
            data.type = kMessageParameterCollision2D;
            // Points into the queue, which is cleared after the last send, so the payload is valid
            // only while the message is being handled.
            data.payload = reinterpret_cast<intptr_t>(&event);
        }
        receivers[i].component->DispatchMessage(message, &data);
    }
}

CollisionListener2D* GetCollisionListener2D()
{
    // Null while there is no 2-D world state; callers such as the collider's destructor test for
    // it.
    Physics2DWorldState* state = GetPhysics2DWorldState();
    return state != nullptr ? state->listener : nullptr;
}
