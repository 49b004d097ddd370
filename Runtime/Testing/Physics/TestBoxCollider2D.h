#pragma once
#include "Runtime/Physics2D/Collider2D.h"

// A box shape for tests (the system has no concrete 2-D collider): polygon fixtures of `size`,
// placed and scaled by the pose it is given. It counts its builds.
class TestBoxCollider2D : public Collider2D
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(TestBoxCollider2D, Collider2D, 61, false)
public:
    TestBoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    Vector2f size = Vector2f(1.0f, 1.0f);
    // Further boxes, each `spacing` farther along x: one collider of several fixtures.
    int copies = 1;
    float spacing = 2.0f;
    bool sensor = false;
    int builds = 0;

protected:
    void CreateFixtures(b2Body& body, const Matrix4x4f& pose) override;
};

void RegisterTestBoxCollider2DClass();
