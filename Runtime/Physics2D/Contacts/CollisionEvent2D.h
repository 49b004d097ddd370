#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;

// The two colliders of a pair, the one with the smaller instance ID first.
struct ColliderPair2D
{
    Collider2D* first = nullptr;
    Collider2D* second = nullptr;
    bool operator==(const ColliderPair2D& other) const { return first == other.first && second == other.second; }
};

enum CollisionState2D : int32_t
{
    kCollision2DNone = 0,
    kCollision2DEnter = 1,
    kCollision2DExit = 2,
    kCollision2DStay = 3,
    kCollision2DChanged = 4, // a collider of the pair was rebuilt: the pair goes on as a stay
};

// One pair's state: its colliders and bodies, the last solve's manifold, and what was sent.
struct CollisionEvent2D
{
    Rigidbody2D* bodyA = nullptr;
    Rigidbody2D* bodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int32_t contactCount = 0; // manifold points of the last solve
    int32_t touchCount = 0;   // Box2D contacts touching between the two colliders
    Vector2f normal;          // from A to B
    Vector2f points[2];
    float separations[2] = {0.0f, 0.0f};
    Vector2f relativeVelocity; // B's minus A's at the first point
    int32_t state = kCollision2DNone;
    uint8_t flipped = 0; // set while A's receivers get the message: they see B as the other side
    uint8_t trigger = 0;
    uint8_t dispatched = 0;
    uint8_t enabled = 0;
};
static_assert(sizeof(CollisionEvent2D) == 88, "a 2-D collision event is 88 bytes");
