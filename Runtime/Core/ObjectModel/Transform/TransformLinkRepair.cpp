#include "Runtime/Core/ObjectModel/Transform/TransformLinkRepair.h"
#include <algorithm>
#include "Runtime/Core/Foundation/Hashes/IntegerHash.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

namespace
{
uint64_t s_StepCount = 0;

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

size_t TransformLinkRepair::AddressHash::operator()(const Transform* transform) const
{
    const uint64_t address = reinterpret_cast<uintptr_t>(transform);
    // Objects are 16-byte aligned: the low bits say nothing.
    return JenkinsIntegerHash(static_cast<uint32_t>(address >> 4) ^ static_cast<uint32_t>(address >> 36));
}

TransformLinkRepair::TransformLinkRepair(size_t expectedTransforms) : m_Marks(expectedTransforms), m_Path(kMemTempAlloc)
{
    m_Marks.set_empty_key(nullptr);
}

uint64_t TransformLinkRepair::GetStepCount()
{
    return s_StepCount;
}

void TransformLinkRepair::Repair(Transform& transform)
{
    // A father loop would make every walk up the hierarchy (world pose, activity, re-parenting
    // checks) run forever. It is cut when the first transform on it is repaired.
    if (transform.GetParent() != nullptr && ChainColour(transform) == kOnLoop)
        CutLoopThrough(transform);

    if (Transform* father = transform.GetParent(); father != nullptr && ListedByFather(transform) == 0)
    {
        father->GetChildrenInternal().push_back(&transform);
        m_Marks[&transform].listedByFather = 1;
    }
    FilterChildren(transform);
}

TransformLinkRepair::Colour TransformLinkRepair::ChainColour(Transform& transform)
{
    // Up from the transform while the chain is new to this repair, then colour the path by where
    // it ended: at a root or a transform seen before (the path is off any loop, or joins a loop it
    // is not on), or back on its own path (a new loop, from there to the path's end).
    m_Path.clear();
    Transform* walk = &transform;
    for (; walk != nullptr; walk = walk->GetParent())
    {
        Mark& mark = m_Marks[walk];
        if (mark.colour != kUnvisited)
            break;
        mark.colour = kOnPath;
        m_Path.push_back(walk);
        ++s_StepCount;
    }
    size_t loopStart = m_Path.size();
    if (walk != nullptr && m_Marks[walk].colour == kOnPath)
    {
        while (m_Path[loopStart - 1] != walk)
            --loopStart;
        --loopStart;
    }
    for (size_t i = 0; i < m_Path.size(); ++i)
        m_Marks[m_Path[i]].colour = i < loopStart ? kOffLoop : kOnLoop;
    return m_Marks[&transform].colour;
}

uint32_t TransformLinkRepair::ListedByFather(const Transform& transform)
{
    const Transform* father = transform.GetParent();
    if (!m_Marks[father].listCounted)
        CountList(*father);
    return m_Marks[&transform].listedByFather;
}

void TransformLinkRepair::CountList(const Transform& father)
{
    m_Marks[&father].listCounted = true;
    for (Transform* child : father.GetChildrenInternal())
    {
        ++s_StepCount;
        if (child != nullptr && child->GetParent() == &father)
            ++m_Marks[child].listedByFather;
    }
}

// The transform whose father link to cut in a loop through start: the first one (from start up)
// that its father does not list, as that link is the one a single damaged record made; start
// itself when every link of the loop is listed both ways.
Transform& TransformLinkRepair::FatherLinkToCut(Transform& start)
{
    Transform* walk = &start;
    do
    {
        ++s_StepCount;
        if (ListedByFather(*walk) == 0)
            return *walk;
        walk = walk->GetParent();
    } while (walk != &start);
    return start;
}

void TransformLinkRepair::CutLoopThrough(Transform& transform)
{
    Transform& cut = FatherLinkToCut(transform);
    LogLoopCut(cut);
    Transform* father = cut.GetParent();
    Transform::TransformList& siblings = father->GetChildrenInternal();
    const auto found = std::find(siblings.begin(), siblings.end(), &cut);
    s_StepCount += static_cast<uint64_t>(found - siblings.begin());
    if (found != siblings.end())
        siblings.erase(found);
    cut.SetFatherInternal(nullptr);
    m_Marks[&cut].listedByFather = 0;
    // The loop's transforms now lead to the cut one, a root.
    for (Transform* walk = father; walk != nullptr; walk = walk->GetParent())
    {
        m_Marks[walk].colour = kOffLoop;
        ++s_StepCount;
    }
}

void TransformLinkRepair::FilterChildren(Transform& transform)
{
    // In one pass, keeping the order: a null entry (a child that failed to load) and one whose
    // father is another transform are dropped with their errors; a child's first entry is kept and
    // its later ones dropped, with one error when there were any.
    Transform::TransformList& children = transform.GetChildrenInternal();
    if (children.empty())
        return;
    if (!m_Marks[&transform].listCounted)
        CountList(transform);
    size_t kept = 0;
    for (size_t index = 0; index < children.size(); ++index)
    {
        ++s_StepCount;
        Transform* child = children[index];
        if (child == nullptr)
        {
            ErrorStringObject("CheckConsistency: Transform child can't be loaded", transform.GetInstanceID());
            continue;
        }
        if (child->GetParent() != &transform)
        {
            ErrorStringObject("CheckConsistency: Transform child has another parent", child->GetInstanceID());
            continue;
        }
        // 0 marks a child whose first entry is already kept.
        Mark& mark = m_Marks[child];
        if (mark.listedByFather == 0)
            continue;
        if (mark.listedByFather > 1)
            ErrorStringObject("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                              child->GetInstanceID());
        mark.listedByFather = 0;
        children[kept++] = child;
    }
    children.resize_uninitialized(kept);
    for (size_t i = 0; i < kept; ++i)
        m_Marks[children[i]].listedByFather = 1;
}
