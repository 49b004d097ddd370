/*
 * Gives managed layout tests a native function per math type that changes the value in place
 * through a reference. Each field moves by a different amount, so a swapped or shifted field shows
 * up as a wrong number, not just as a changed one. Most types use steps of 100, 200, 300 and so on
 * in native field order; the integer types use smaller ones. The functions become callable once
 * RegisterValueLayoutTestCalls has bound them to their managed names.
 */
#include "Runtime/Mono/Core/Tests/ValueLayoutTestNatives.h"

#include "Runtime/Core/Foundation/Color/ColorRGBA.h"
#include "Runtime/Core/Foundation/Math/AABB.h"
#include "Runtime/Core/Foundation/Math/Matrix4x4.h"
#include "Runtime/Core/Foundation/Math/Plane.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Ray.h"
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/Foundation/Math/Vector4.h"
#include "Runtime/Mono/Core/Backend/ScriptingBackendApi.h"
#include "Runtime/Serialization/Transfer/Transfers/BitField.h"

namespace
{
// Field n (counting from 1 in native order) moves by 100 n.
void StepVector3Fields(Vector3f& v, float first)
{
    // With first = 400 the fields move by 400, 500 and 600, which lets a second vector in a record
    // carry on where the first one stopped at 300.
    v.x += first;
    v.y += first + 100.0f;
    v.z += first + 200.0f;
}

void LayoutStepVector2(Vector2f& v)
{
    v.x += 100.0f;
    v.y += 200.0f;
}

void LayoutStepVector3(Vector3f& v)
{
    StepVector3Fields(v, 100.0f);
}

void LayoutStepVector4(Vector4f& v)
{
    v.x += 100.0f;
    v.y += 200.0f;
    v.z += 300.0f;
    v.w += 400.0f;
}

void LayoutStepQuaternion(Quaternionf& q)
{
    q.x += 100.0f;
    q.y += 200.0f;
    q.z += 300.0f;
    q.w += 400.0f;
}

// Element (row r, column c) moves by 100 (1 + r + 4c).
void LayoutStepMatrix(Matrix4x4f& m)
{
    // Row 2, column 3 moves by 100 * (1 + 2 + 12) = 1500. The sixteen steps run from 100 to 1600
    // without a repeat, so a transposed matrix is noticed as well.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            m.Get(row, column) += 100.0f * float(1 + row + 4 * column);
}

void LayoutStepBounds(AABB& box)
{
    // Center takes steps 100 to 300 and extent 400 to 600, so exchanging the two vectors changes
    // the result.
    StepVector3Fields(box.m_Center, 100.0f);
    StepVector3Fields(box.m_Extent, 400.0f);
}

void LayoutStepRay(Ray& ray)
{
    StepVector3Fields(ray.m_Origin, 100.0f);
    StepVector3Fields(ray.m_Direction, 400.0f);
}

void LayoutStepPlane(Plane& plane)
{
    StepVector3Fields(plane.m_Normal, 100.0f);
    // The distance counts as the fourth field, after the three of the normal.
    plane.m_Distance += 400.0f;
}

void LayoutStepRect(Rectf& rect)
{
    rect.x += 100.0f;
    rect.y += 200.0f;
    rect.width += 300.0f;
    rect.height += 400.0f;
}

void LayoutStepColor(ColorRGBAf& color)
{
    color.r += 100.0f;
    color.g += 200.0f;
    color.b += 300.0f;
    color.a += 400.0f;
}

void LayoutStepColor32(ColorRGBA32& color)
{
    // Steps of 1 to 4 instead of hundreds keep the change small for the narrow channels while
    // still telling them apart.
    color.r += 1;
    color.g += 2;
    color.b += 3;
    color.a += 4;
}

void LayoutStepLayerMask(BitField& mask)
{
    // Adds rather than sets a bit: a mask of 0x1 becomes 0x101, while 0x100 carries over into
    // 0x200.
    mask.m_Bits += 0x100;
}

} // namespace

void RegisterValueLayoutTestCalls()
{
    // The cast to const void* drops the signature, so the compiler cannot check a function against
    // its managed declaration. Name, parameter and record type have to be kept in step by hand.
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepVector2", reinterpret_cast<const void*>(&LayoutStepVector2));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepVector3", reinterpret_cast<const void*>(&LayoutStepVector3));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepVector4", reinterpret_cast<const void*>(&LayoutStepVector4));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepQuaternion", reinterpret_cast<const void*>(&LayoutStepQuaternion));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepMatrix", reinterpret_cast<const void*>(&LayoutStepMatrix));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepBounds", reinterpret_cast<const void*>(&LayoutStepBounds));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepRay", reinterpret_cast<const void*>(&LayoutStepRay));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepPlane", reinterpret_cast<const void*>(&LayoutStepPlane));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepRect", reinterpret_cast<const void*>(&LayoutStepRect));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepColor", reinterpret_cast<const void*>(&LayoutStepColor));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepColor32", reinterpret_cast<const void*>(&LayoutStepColor32));
    RegisterScriptingInternalCall("OrlenTests.MathTypes.Layouts::StepLayerMask", reinterpret_cast<const void*>(&LayoutStepLayerMask));
}
