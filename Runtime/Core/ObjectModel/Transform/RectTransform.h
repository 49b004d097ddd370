#pragma once
#include <cstdint>
#include "Runtime/Core/Foundation/Math/Rect.h"
#include "Runtime/Core/Foundation/Math/Vector2.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

// The transform of user-interface objects: besides the pose it holds a layout rectangle placed
// relative to the father's rectangle by anchors, an anchored position, a size delta and a pivot.
//
// The layout owns the local x and y: every recomputation moves them to the pivot position the
// layout implies (announced as an engine change, 0x41), and a caller that moves the transform
// directly changes the anchored position instead. Size changes propagate to child rectangles,
// deepest first, each changed rectangle announcing "OnRectTransformDimensionsChange" to its game
// object. A father that is not a RectTransform counts as a zero rectangle at the origin.
//
// Main thread only, like Transform.
class RectTransform : public Transform
{
    ORLEN_DECLARE_OBJECT_CLASS(RectTransform, Transform, false)
public:
    // Bits of UpdateRect's result.
    enum RectUpdateResult : uint32_t
    {
        kRectLocalPositionMoved = 1,
        kRectChanged = 2,
    };

    RectTransform(MemoryLabel label, ObjectCreationMode mode);
    ~RectTransform() override = default;

    // Registers the stored field's former name ("m_Position") and the class's handler of
    // "OnTransformChanged"; the handler needs the message dispatch table under construction.
    static void InitializeClass();

    // Transform's awake, then a full recomputation with notification (taking in the rect transforms
    // below never computed under their present father, as a load awakes them all) and the managed
    // re-apply.
    void AwakeAfterLoad(int awakeMode) override;
    // Transform's reset, then the default layout, stored without recomputing the rectangle.
    void Reset() override;
    // Added from code: sizes itself after a SpriteRenderer's sprite on the same game object.
    void ResetFromContext() override;
    // Always sends change messages, whatever the mask: the class's own handler must hear them.
    void WantedMessageMaskChanged(uint32_t mask) override;
    void Deactivate(int deactivateMode) override;

    // The stored form: Transform's, then the five layout vectors. The cached rectangle is not
    // stored; AwakeAfterLoad recomputes it.
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    // --- Layout values. A setter that finds the value approximately equal (see
    // CompareApproximatelyVector2f) does nothing; otherwise it stores the value unchanged and runs
    // UpdateRectAndNotify.
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    // The rectangle in the transform's own space, relative to the pivot. One never computed, or
    // computed under another father, is computed first, with the fathers' in that state too, top
    // down; the moves that makes are announced once each, in one walk. A rectangle is kept once
    // computed, also a zero one: the layout setters and the walks recompute it when it changes.
    const Rectf& GetRect();
    // The layout rectangle in the father's space, and the pivot's position there (z is the
    // current local z).
    Rectf GetRectInParentSpace();
    Vector3f GetPivotPositionInParent();

    // Recomputes without messages other than the position announcement; RectUpdateResult bits.
    uint32_t UpdateRect();
    // Recomputes, propagates a changed rectangle to the children and announces it.
    void UpdateRectAndNotify();

    // Transform::SetParent's steps around a re-parenting: the save runs for every re-parenting,
    // the restore only when the world pose is kept (so width, height and world position stay).
    void SaveForReparent(Vector3f& worldPosition, Rectf& rect);
    void RestoreAfterReparent(const Vector3f& worldPosition, const Rectf& rect);

    // Lets managed layout code re-apply the values it drives; nothing without a script manager.
    void SendReapplyDrivenProperties();

    // The canvas records which object drives a rect transform; this system keeps no such record:
    // the setters do nothing and the query answers null.
    RectTransform& SetDrivenByObject(Object* driver);
    RectTransform& SetDrivenProperties(int32_t mask);
    Object* GetDrivenByObject() const { return nullptr; }

    // The class's handler of "OnTransformChanged" (see RectTransform.cpp for the rules).
    void OnTransformChanged(uint32_t mask);

    // Rectangle computations of every rect transform of this process so far: tests hold a load's
    // or a change's to a bound linear in the rect transforms it touches.
    static uint64_t GetRectComputationCount();

private:
    friend class RectTransformLayoutWalk;
    // Sets one layout field through the approximate comparison.
    void SetLayoutValue(Vector2f& field, const Vector2f& value);
    // The recomputation without any announcement, given the father's rectangle (zero for a father
    // that is not a RectTransform), or taking it from the father: a moved position is only marked
    // (m_LayoutMoveUnannounced) for a RectTransformLayoutWalk to announce. RectUpdateResult bits.
    uint32_t ComputeRectWithin(const Rectf& fatherRect);
    uint32_t ComputeRect();
    Rectf RectInFather(const Rectf& fatherRect) const;
    void SendDimensionsChanged();
    // m_CachedRect holds a computed rectangle (a zero one is a real one), computed under the present
    // father: a father linked since, also by the loader's direct links, calls for a new one.
    bool RectIsComputed() const { return m_RectComputed && m_RectFather == GetParent(); }

    Rectf m_CachedRect;
    bool m_RectComputed = false;
    Transform* m_RectFather = nullptr;
    // The layout moved the local position and that move has not been announced yet.
    bool m_LayoutMoveUnannounced = false;
    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
};

// True when both components differ by less than max(1e-6 · max(|a|, |b|), 8e-5): relative for
// large values, absolute near zero.
bool CompareApproximatelyVector2f(const Vector2f& a, const Vector2f& b);

// The object as a RectTransform when its class derives from RectTransform, else null.
RectTransform* AsRectTransform(Object* object);
