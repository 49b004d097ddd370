#pragma once
#include <cstdint>

class GameObject;

enum PrimitiveType : int32_t
{
    kPrimitiveSphere = 0,
    kPrimitiveCapsule = 1,
    kPrimitiveCylinder = 2,
    kPrimitiveCube = 3,
    kPrimitivePlane = 4,
    kPrimitiveQuad = 5,
};

// A new active game object of one of the six basic shapes, named after it, with a mesh filter
// holding the shape's built-in mesh, the shape's collider and a mesh renderer with the default
// material. Null, creating nothing, for any other type. A collider class this build does not
// register (the sphere and capsule colliders) is logged by the add-component path and left out.
// Main thread only.
GameObject* CreatePrimitive(int32_t type);
