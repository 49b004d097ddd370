// Registration, construction, the layout setters, the rectangle computation with its propagation,
// the reaction to transform changes and re-parenting.
#include "Runtime/Core/ObjectModel/Transform/RectTransform.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Transform/RectTransformLayoutWalk.h"
#include "Runtime/Core/ObjectModel/Transform/TransformWalkStack.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

namespace
{
const Vector2f kDefaultAnchor(0.5f, 0.5f);
const Vector2f kDefaultSizeDelta(100.0f, 100.0f);
const Vector2f kDefaultPivot(0.5f, 0.5f);

void HandleTransformChanged(Component* receiver, int /*messageIndex*/, MessageData* data)
{
    if (data != nullptr)
        static_cast<RectTransform*>(receiver)->OnTransformChanged(static_cast<uint32_t>(data->GetInt()));
}

bool CompareApproximatelyFloat(float a, float b)
{
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8e-5f);
    return std::fabs(b - a) < tolerance;
}

// The father's rectangle when the father is a RectTransform (computed on demand), else zero.
Rectf FatherRect(const Transform& transform)
{
    if (RectTransform* father = AsRectTransform(transform.GetParent()))
        return father->GetRect();
    return Rectf();
}

uint64_t s_RectComputations = 0;
} // namespace

bool CompareApproximatelyVector2f(const Vector2f& a, const Vector2f& b)
{
    return CompareApproximatelyFloat(a.x, b.x) && CompareApproximatelyFloat(a.y, b.y);
}

RectTransform* AsRectTransform(Object* object)
{
    return ObjectCast<RectTransform>(object);
}

void RegisterClassCallbacks_RectTransform()
{
    RegisterClassCallbacks(RectTransform::kClassID, &RegisterObjectClass<RectTransform>, &RectTransform::InitializeClass,
                           nullptr, nullptr);
}

void RectTransform::InitializeClass()
{
    // Older data stored the anchored position under the transform's name for it.
    RegisterFieldRename(kClassName, "m_Position", "m_AnchoredPosition");
    RegisterClassMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
}

RectTransform::RectTransform(MemoryLabel label, ObjectCreationMode mode)
    : Transform(label, mode)
    , m_CachedRect()
    , m_AnchorMin(kDefaultAnchor)
    , m_AnchorMax(kDefaultAnchor)
    , m_AnchoredPosition(Vector2f::zero)
    , m_SizeDelta(kDefaultSizeDelta)
    , m_Pivot(kDefaultPivot)
{
    SetSendChangeMessage(true);
}

void RectTransform::WantedMessageMaskChanged(uint32_t /*mask*/)
{
    SetSendChangeMessage(true);
}

void RectTransform::Reset()
{
    Transform::Reset();
    m_AnchorMin = kDefaultAnchor;
    m_AnchorMax = kDefaultAnchor;
    m_AnchoredPosition = Vector2f::zero;
    m_SizeDelta = kDefaultSizeDelta;
    m_Pivot = kDefaultPivot;
}

void RectTransform::AwakeAfterLoad(int awakeMode)
{
    Transform::AwakeAfterLoad(awakeMode);
    // The rect transforms below that are not computed yet are awoken in the same pass: this walk
    // takes them in, father before child, so that each one's own awake finds nothing left to do.
    RectTransformLayoutWalk::Run(*this, RectTransformLayoutWalk::kChangedAndUncomputedRects);
    SendReapplyDrivenProperties();
}

void RectTransform::Deactivate(int deactivateMode)
{
    Transform::Deactivate(deactivateMode);
    if (deactivateMode == kDeactivateDestroyComponent)
    {
        MessageData noArgument;
        DispatchMessageToHierarchy(kOnRectTransformRemoved, noArgument);
    }
    SendReapplyDrivenProperties();
}

void RectTransform::SetLayoutValue(Vector2f& field, const Vector2f& value)
{
    if (CompareApproximatelyVector2f(field, value))
        return;
    field = value;
    UpdateRectAndNotify();
}

void RectTransform::SetAnchorMin(const Vector2f& value) { SetLayoutValue(m_AnchorMin, value); }
void RectTransform::SetAnchorMax(const Vector2f& value) { SetLayoutValue(m_AnchorMax, value); }
void RectTransform::SetAnchoredPosition(const Vector2f& value) { SetLayoutValue(m_AnchoredPosition, value); }
void RectTransform::SetSizeDelta(const Vector2f& value) { SetLayoutValue(m_SizeDelta, value); }
void RectTransform::SetPivot(const Vector2f& value) { SetLayoutValue(m_Pivot, value); }

RectTransform& RectTransform::SetDrivenByObject(Object* /*driver*/)
{
    return *this;
}

RectTransform& RectTransform::SetDrivenProperties(int32_t /*mask*/)
{
    return *this;
}

const Rectf& RectTransform::GetRect()
{
    if (RectIsComputed())
        return m_CachedRect;
    // Each rectangle depends on its father's: the fathers not computed yet are computed first, top
    // down, from a list rather than by recursion, as UI chains can be thousands of levels deep.
    TransformWalkStack<RectTransform*> pending;
    RectTransform* father = this;
    for (; father != nullptr && !father->RectIsComputed(); father = AsRectTransform(father->GetParent()))
    {
        if (!pending.push(father))
        {
            ReportHierarchyWalkLoop(*father, pending.size());
            return m_CachedRect;
        }
    }
    Rectf fatherRect = father != nullptr ? father->m_CachedRect : Rectf();
    RectTransform* topMoved = nullptr;
    while (!pending.empty())
    {
        RectTransform* rect = pending.pop();
        rect->ComputeRectWithin(fatherRect);
        if (topMoved == nullptr && rect->m_LayoutMoveUnannounced)
            topMoved = rect;
        fatherRect = rect->m_CachedRect;
    }
    // The moves below the topmost one are all in its subtree: one walk announces each once.
    if (topMoved != nullptr)
        RectTransformLayoutWalk::Run(*topMoved, RectTransformLayoutWalk::kAnnounceMoves);
    return m_CachedRect;
}

Rectf RectTransform::GetRectInParentSpace()
{
    return RectInFather(FatherRect(*this));
}

Rectf RectTransform::RectInFather(const Rectf& father) const
{
    const Vector2f anchorMin(father.x + father.width * m_AnchorMin.x, father.y + father.height * m_AnchorMin.y);
    const Vector2f anchorMax(father.x + father.width * m_AnchorMax.x, father.y + father.height * m_AnchorMax.y);
    return Rectf(anchorMin.x + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x,
                 anchorMin.y + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y,
                 anchorMax.x - anchorMin.x + m_SizeDelta.x, anchorMax.y - anchorMin.y + m_SizeDelta.y);
}

namespace
{
Vector3f PivotPositionOf(const Rectf& rect, const Vector2f& pivot, float z)
{
    return Vector3f(rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y, z);
}
} // namespace

Vector3f RectTransform::GetPivotPositionInParent()
{
    return PivotPositionOf(GetRectInParentSpace(), m_Pivot, GetLocalPosition().z);
}

uint32_t RectTransform::UpdateRect()
{
    const uint32_t result = ComputeRect();
    if (m_LayoutMoveUnannounced)
        RectTransformLayoutWalk::Run(*this, RectTransformLayoutWalk::kAnnounceMoves);
    return result;
}

uint32_t RectTransform::ComputeRect()
{
    return ComputeRectWithin(FatherRect(*this));
}

uint32_t RectTransform::ComputeRectWithin(const Rectf& fatherRect)
{
    ++s_RectComputations;
    const Rectf inParent = RectInFather(fatherRect);
    const Vector3f pivotPosition = PivotPositionOf(inParent, m_Pivot, GetLocalPosition().z);
    uint32_t result = 0;
    if (GetLocalPosition() != pivotPosition)
    {
        SetLocalValuesInternal(pivotPosition, GetLocalRotation(), GetLocalScale());
        m_LayoutMoveUnannounced = true;
        result |= kRectLocalPositionMoved;
    }
    const Rectf rect(inParent.x - pivotPosition.x, inParent.y - pivotPosition.y, inParent.width, inParent.height);
    m_RectComputed = true;
    m_RectFather = GetParent();
    if (rect != m_CachedRect)
    {
        m_CachedRect = rect;
        result |= kRectChanged;
    }
    return result;
}

void RectTransform::UpdateRectAndNotify()
{
    // A changed rectangle passes on to the children, each announced after its children's; plain
    // transforms take no rectangle from their father, so the recomputation stops at them.
    RectTransformLayoutWalk::Run(*this, RectTransformLayoutWalk::kChangedRects);
}

uint64_t RectTransform::GetRectComputationCount()
{
    return s_RectComputations;
}

void RectTransform::SendDimensionsChanged()
{
    DispatchMessage(kOnRectTransformDimensionsChange, nullptr);
}

void RectTransform::OnTransformChanged(uint32_t mask)
{
    if ((mask & kParentChanged) != 0)
    {
        UpdateRectAndNotify();
        return;
    }
    // Only a position edit by a caller (also one arriving through a parent) moves the layout;
    // derived changes and sibling-order changes do not.
    if ((mask & (kPositionChanged | kDerivedChange | kSiblingOrderChanged)) != kPositionChanged)
        return;
    const Vector3f pivotPosition = GetPivotPositionInParent();
    const Vector3f& local = GetLocalPosition();
    SetAnchoredPosition(Vector2f(local.x + m_AnchoredPosition.x - pivotPosition.x,
                                 local.y + m_AnchoredPosition.y - pivotPosition.y));
}

void RectTransform::SaveForReparent(Vector3f& worldPosition, Rectf& rect)
{
    rect = GetRect();
    worldPosition = GetPosition();
}

void RectTransform::RestoreAfterReparent(const Vector3f& worldPosition, const Rectf& rect)
{
    UpdateRect();
    m_SizeDelta += Vector2f(rect.width - m_CachedRect.width, rect.height - m_CachedRect.height);
    UpdateRect();
    const Vector3f offset = worldPosition - GetPosition();
    const Transform* space = GetParent() != nullptr ? GetParent() : this;
    const Vector3f localOffset = space->GetWorldToLocalMatrix().MultiplyVector3(offset);
    m_AnchoredPosition += Vector2f(localOffset.x, localOffset.y);
    UpdateRectAndNotify();
}
