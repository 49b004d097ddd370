#include "Runtime/Physics/NonFinitePoseReport.h"
#include <cmath>
#include <string>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/ObjectModel/GameObjects/HierarchyQueries.h"

bool NonFinitePoseReport::IsFinite(bool finite, Object& owner, const char* kind)
{
    if (!finite && !m_Reported)
        ErrorStringObject(std::string("Infinity or NaN floating point numbers appear when calculating the transform matrix for a ") + kind + ". " +
                              GetHierarchyPathMessage(&owner),
                          owner.GetInstanceID());
    m_Reported = !finite;
    return finite;
}

bool NonFinitePoseReport::IsFinite(const Matrix4x4f& pose, Object& owner, const char* kind)
{
    bool finite = true;
    for (int i = 0; i < 16; ++i)
        finite = finite && std::isfinite(pose[i]);
    return IsFinite(finite, owner, kind);
}
