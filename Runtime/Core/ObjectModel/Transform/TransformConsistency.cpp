// Repair of hierarchies loaded from files: loading fills father links and child lists as stored,
// and a damaged or hand-edited file can break every invariant of the hierarchy.
#include <cstring>
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformLinkRepair.h"
#include "Runtime/Core/ObjectModel/Transform/TransformMath.h"

namespace
{
// Infinity and NaN (all exponent bits set) become 0.
void ZeroNonFinite(float& value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    if ((bits & 0x7F800000u) == 0x7F800000u)
        value = 0.0f;
}
} // namespace

void Transform::CheckConsistency()
{
    CheckConsistencyExceptLinks();
    RepairHierarchyLinks();
}

void Transform::CheckConsistencyExceptLinks()
{
    Component::CheckConsistency();

    for (int i = 0; i < 4; ++i)
        ZeroNonFinite(m_LocalRotation[i]);
    for (int i = 0; i < 3; ++i)
    {
        ZeroNonFinite(m_LocalPosition[i]);
        ZeroNonFinite(m_LocalScale[i]);
    }
    m_LocalRotation = NormalizeRotationSafe(m_LocalRotation);
    UpdateScaleKind();
    WorldPosesChanged();
}

void Transform::RepairHierarchyLinks()
{
    TransformLinkRepair repair;
    repair.Repair(*this);
}
