#pragma once
#include "Runtime/Physics2D/Collider2D.h"

// A box shape for tests (the system has no concrete 2-D collider): one polygon fixture of
// `size`, placed and scaled by the pose it is given. It counts its builds.
class TestBoxCollider2D : public Collider2D
{
    ORLEN_DECLARE_OBJECT_CLASS_WITH_ID(TestBoxCollider2D, Collider2D, 61, false)
public:
    TestBoxCollider2D(MemoryLabel label, ObjectCreationMode mode) : Collider2D(label, mode) {}

    Vector2f size = Vector2f(1.0f, 1.0f);
    int builds = 0;

protected:
    void CreateFixtures(b2Body& body, const Matrix4x4f& pose) override;
};

void RegisterTestBoxCollider2DClass();
