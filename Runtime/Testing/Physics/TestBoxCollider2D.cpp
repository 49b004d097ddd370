/*
 * Turns a pose and the collider's settings into box2d polygon fixtures on a body, one per copy.
 */
#include "Runtime/Testing/Physics/TestBoxCollider2D.h"
#include <box2d/box2d.h>
#include <cmath>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"

void TestBoxCollider2D::CreateFixtures(b2Body& body, const Matrix4x4f& pose)
{
    ++builds;
    const Vector3f x = pose.GetAxisX(), y = pose.GetAxisY();
    for (int copy = 0; copy < copies; ++copy)
    {
        const Vector3f centre = pose.MultiplyPoint3(Vector3f(float(copy) * spacing, 0.0f, 0.0f));
        b2PolygonShape box;
        // SetAsBox takes half extents: a size of 1 under an x axis of (2, 0) gives 0.5 * 1 * 2 =
        // 1. The angle comes from the x axis alone.
        box.SetAsBox(0.5f * size.x * std::sqrt(x.x * x.x + x.y * x.y), 0.5f * size.y * std::sqrt(y.x * y.x + y.y * y.y), b2Vec2(centre.x, centre.y),
                     std::atan2(x.y, x.x));
        b2FixtureDef definition;
        // CreateFixture clones the shape, so a local one will do.
        definition.shape = &box;
        definition.density = 1.0f;
        definition.isSensor = sensor;
        if (b2Fixture* fixture = body.CreateFixture(&definition))
            AddFixture(*fixture);
    }
}

void RegisterTestBoxCollider2DClass()
{
    RegisterClassCallbacks(TestBoxCollider2D::kClassID, &RegisterObjectClass<TestBoxCollider2D>, nullptr, nullptr, nullptr);
}
