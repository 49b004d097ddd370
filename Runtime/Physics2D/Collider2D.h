#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"

class b2Body;
class b2Fixture;
class Rigidbody2D;

// The base of the 2-D colliders: the Box2D fixtures of one shape, on the 2-D rigid body the
// collider belongs to or on the world's ground body, rebuilt when its Transform, hierarchy or
// activation changes. The concrete shapes make the fixtures; no class of this system is one.
class Collider2D : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(Collider2D, Behaviour, true)
public:
    Collider2D(MemoryLabel label, ObjectCreationMode mode);
    ~Collider2D() override;

    static void InitializeClass();

    void AwakeAfterLoad(int awakeMode) override;

    // The fixtures replaced: made again when the collider is enabled (and create is asked).
    void Recreate(bool create = true);
    // Marks the collider's contacts (kept as touching when recreating), then destroys the fixtures.
    void DestroyFixtures(bool recreating);
    // Whether any fixture contains the point (false while the game object is inactive).
    bool OverlapPoint(const Vector2f& point) const;
    // The 2-D rigid body of the fixtures' body; null without fixtures or on the ground body.
    Rigidbody2D* GetAttachedRigidbody() const;
    b2Body* GetBody() const;
    // The body the fixtures belong on and the collider's pose relative to it: the 2-D frame of the
    // nearest simulated 2-D rigid body on the game object or above it (not excluded), else the
    // world's ground body with the world matrix.
    void ComputeBodyPose(b2Body*& body, Matrix4x4f& pose, const Rigidbody2D* excluded) const;
    // mask: the TransformChangeMask of "OnTransformChanged".
    void TransformChanged(int mask);
    // Every fixture filtered again (its contacts pass the contact filter anew).
    void RefilterFixtures();

    const dynamic_array<b2Fixture*>& GetFixtures() const { return m_Fixtures; }
    bool UsesContactHandler() const { return m_UsesContactHandler != 0; }
    Component* GetContactHandler() const { return m_ContactHandler; }
    void SetContactHandler(Component* handler) { m_ContactHandler = handler; }

protected:
    void EnterManagerLists() override;
    void LeaveManagerLists() override;

    // The shape's fixtures on the body, from the pose; each fixture's user data is the collider.
    // Record each with AddFixture.
    virtual void CreateFixtures(b2Body& body, const Matrix4x4f& pose) = 0;
    void AddFixture(b2Fixture& fixture);

private:
    uint8_t m_UsesContactHandler = 0;
    dynamic_array<b2Fixture*> m_Fixtures{kMemPhysics2D};
    Matrix4x4f m_CachedPose;
    Vector3f m_CachedBodyPosition;
    Component* m_ContactHandler = nullptr;
};

void RegisterClassCallbacks_Collider2D();
