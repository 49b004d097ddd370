/*
 * Builds a basic shape from a constant table: the type value picks a row, and the row gives the
 * object's name, its collider class, its mesh and what the collider still needs. CreatePrimitive
 * makes the object with its components first, then fills in the mesh, adjusts the collider and
 * sets the material. Each of those later steps is skipped when its component is not found, so the
 * object is still returned without it.
 */
#include "Runtime/Player/Loop/Primitives/Primitives.h"
#include <iterator>
#include "Runtime/Core/Foundation/Registration/IPhysics.h"
#include "Runtime/Core/Foundation/Registration/ModuleInterfaces.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/GameObjects/ObjectCreation.h"
#include "Runtime/Files/Resources/BuiltinResourceManager.h"
#include "Runtime/Player/Loop/PlayerSubsystems.h"
#include "Runtime/Player/Loop/Primitives/PrimitiveComponents.h"

namespace
{
enum PrimitiveColliderStep
{
    kPrimitiveColliderNone,
    kPrimitiveColliderCapsuleHeight,
    kPrimitiveColliderReset,
};

// One shape. The type value is used directly as the row index, so the rows must stay in the order
// of the PrimitiveType values.
struct PrimitiveRow
{
    const char* name;
    const char* collider;
    const char* mesh;
    PrimitiveColliderStep colliderStep;
};

// The cylinder has a capsule collider: there is no collider of its own shape.
constexpr PrimitiveRow kPrimitiveRows[] = {
    {"Sphere", "SphereCollider", "New-Sphere.fbx", kPrimitiveColliderNone},
    {"Capsule", "CapsuleCollider", "New-Capsule.fbx", kPrimitiveColliderCapsuleHeight},
    {"Cylinder", "CapsuleCollider", "New-Cylinder.fbx", kPrimitiveColliderCapsuleHeight},
    {"Cube", "BoxCollider", "Cube.fbx", kPrimitiveColliderReset},
    {"Plane", "MeshCollider", "New-Plane.fbx", kPrimitiveColliderReset},
    {"Quad", "MeshCollider", "Quad.fbx", kPrimitiveColliderReset},
};

constexpr int kCapsuleColliderClassID = 136;
constexpr float kPrimitiveCapsuleHeight = 2.0f;
} // namespace

GameObject* CreatePrimitive(int32_t type)
{
    // The cast lets one comparison reject negatives too: -1 becomes 4294967295, which is not below
    // the 6 rows.
    if (static_cast<uint32_t>(type) >= std::size(kPrimitiveRows))
        return nullptr;
    const PrimitiveRow& row = kPrimitiveRows[type];
    GameObject* gameObject = CreateGameObject(row.name, "MeshFilter", row.collider, "MeshRenderer", nullptr);
    if (gameObject == nullptr)
        return nullptr;

    // Before the collider step: a reset collider measures the mesh already there.
    if (MeshFilter* filter = ObjectCast<MeshFilter>(gameObject->FindComponentDerivedFrom(MeshFilter::kClassID)))
    {
        Object* mesh = GetBuiltinResourceManager().GetResource(kClassMesh, row.mesh);
        // When the mesh is not found the filter gets instance ID 0 and creation carries on.
        filter->SetSharedMesh(PPtr<Mesh>(mesh != nullptr ? mesh->GetInstanceID() : 0));
    }

    if (row.colliderStep == kPrimitiveColliderCapsuleHeight)
    {
        // Looked up by class number and resized through the physics interface, so no capsule
        // collider type is needed here; with either missing, the height stays as created.
        Component* capsule = gameObject->FindComponentByExactClass(kCapsuleColliderClassID);
        IPhysics* physics = GetIPhysics();
        if (capsule != nullptr && physics != nullptr)
            physics->SetCapsuleColliderHeight(*capsule, kPrimitiveCapsuleHeight);
    }
    else if (row.colliderStep == kPrimitiveColliderReset)
    {
        if (Component* collider = gameObject->FindComponentDerivedFrom(kClassCollider))
            ResetAndAwake(*collider);
    }

    if (MeshRenderer* renderer = ObjectCast<MeshRenderer>(gameObject->FindComponentDerivedFrom(kClassRenderer)))
    {
        IPlayerShaders* shaders = GetIPlayerShaders();
        // The count comes first so that slot 0 exists when the material is set.
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(PPtr<Orlen::Material>(shaders != nullptr ? shaders->GetDefaultMaterial() : 0), 0);
    }
    return gameObject;
}
