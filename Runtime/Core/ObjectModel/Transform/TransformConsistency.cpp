// Repair of hierarchies loaded from files: loading fills father links and child lists as stored,
// and a damaged or hand-edited file can break every invariant of the hierarchy.
#include <cstring>
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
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

// Whether the father chain starting at transform's father comes back to transform. Floyd's
// tortoise and hare first, since the chain may hold a loop that does not pass through transform
// and a plain walk would then never end.
bool FatherChainLoopsBackTo(const Transform& transform)
{
    const Transform* slow = transform.GetParent();
    const Transform* fast = slow;
    while (fast != nullptr && fast->GetParent() != nullptr)
    {
        slow = slow->GetParent();
        fast = fast->GetParent()->GetParent();
        if (slow == fast)
        {
            // On the loop: go round it once looking for the transform.
            const Transform* walk = slow;
            do
            {
                if (walk == &transform)
                    return true;
                walk = walk->GetParent();
            } while (walk != slow);
            return false;
        }
    }
    return false;
}

// The transform whose father link to cut in a loop through start: the first one (from start up)
// that its father does not list, as that link is the one a single damaged record made; start
// itself when every link of the loop is listed both ways.
Transform& FatherLinkToCut(Transform& start)
{
    Transform* walk = &start;
    do
    {
        Transform* father = walk->GetParent();
        if (father->FindChild(walk) == father->GetChildrenInternal().end())
            return *walk;
        walk = father;
    } while (walk != &start);
    return start;
}

// The loop's repair error, logged with the transform whose link was cut: as the loop may run
// through many records, the one a person has to mend is named in the text too (its name, or its
// file and path ID). The child-list repairs keep their long-standing texts, which the entry's
// object names.
void LogLoopCut(const Transform& cut)
{
    ErrorStringObject(Format("CheckConsistency: Transform parent chain loops back to this transform; detached from its parent (%s %s)",
                             cut.GetClassName(), ObjectNameForMessage(cut).c_str()),
                      cut.GetInstanceID());
}
} // namespace

void Transform::CheckConsistency()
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
    RepairHierarchyLinks();
}

void Transform::RepairHierarchyLinks()
{
    // A father loop would make every walk up the hierarchy (world pose, activity, re-parenting
    // checks) run forever. Break it when the first transform of the loop is checked, at the link
    // its father's child list does not confirm (see FatherLinkToCut).
    if (m_Father != nullptr && FatherChainLoopsBackTo(*this))
    {
        Transform& cut = FatherLinkToCut(*this);
        LogLoopCut(cut);
        cut.m_Father->RemoveChildFirstOccurrence(&cut);
        cut.m_Father = nullptr;
    }

    if (m_Father != nullptr && m_Father->FindChild(this) == m_Father->m_Children.end())
        m_Father->m_Children.push_back(this);

    size_t index = 0;
    while (index < m_Children.size())
    {
        Transform* child = m_Children[index];
        if (child == nullptr)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", GetInstanceID());
            m_Children.erase(m_Children.begin() + index);
            continue;
        }
        if (child->m_Father != this)
        {
            m_Children.erase(m_Children.begin() + index);
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        bool removedDuplicates = false;
        for (size_t later = m_Children.size(); later-- > index + 1;)
        {
            if (m_Children[later] == child)
            {
                m_Children.erase(m_Children.begin() + later);
                removedDuplicates = true;
            }
        }
        if (removedDuplicates)
            ErrorStringObject("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                              child->GetInstanceID());
        ++index;
    }
}
