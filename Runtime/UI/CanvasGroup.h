#pragma once
// Fades and gates a whole subtree of UI: its alpha multiplies into every graphic beneath it, and
// its interactable and blocks-raycasts flags are read by the managed UI library. Natively it keeps
// the alpha in [0, 1], tells the renderers below when anything changed, and computes the combined
// alpha of the groups between a transform and a stop transform.
#include <cstdint>
#include <unordered_map>
#include "Runtime/Core/ObjectModel/GameObjects/Behaviour.h"

class Transform;

namespace UI
{
class Canvas;

class CanvasGroup : public Behaviour
{
    ORLEN_DECLARE_OBJECT_CLASS(CanvasGroup, Behaviour, false)
public:
    CanvasGroup(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasGroup() override = default;

    static void InitializeClass();
    static void CleanupClass() {}

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    float GetAlpha() const { return m_Alpha; }
    bool GetInteractable() const { return m_Interactable; }
    bool GetBlocksRaycasts() const { return m_BlocksRaycasts; }
    bool GetIgnoreParentGroups() const { return m_IgnoreParentGroups; }
    // A different value is stored clamped to [0, 1] and announced.
    void SetAlpha(float alpha);
    // Each announced when it changes.
    void SetInteractable(bool interactable);
    void SetBlocksRaycasts(bool blocksRaycasts);
    void SetIgnoreParentGroups(bool ignoreParentGroups);
    // "OnCanvasGroupChanged" to the game object and every descendant, while active.
    void NotifyChanged();

    // The product of the enabled groups from `from` up to (not including) `stop`, times factor;
    // a group that ignores its parents ends the walk at once (without the factor).
    static float ComputeAlpha(Transform* from, const Transform* stop, float factor);

protected:
    void EnterManagerLists() override { NotifyChanged(); }
    void LeaveManagerLists() override { NotifyChanged(); }

private:
    float m_Alpha = 1.0f;
    bool m_Interactable = true;
    bool m_BlocksRaycasts = true;
    bool m_IgnoreParentGroups = false;
};

// CanvasGroup::ComputeAlpha(from, stop, 1) for many transforms below one stop, while no group
// changes: each walk steps only over the transforms that hold an enabled group changing the product
// (an alpha other than 1, or ignoring its parents: the others multiply it by exactly 1), each
// transform met keeps the nearest such one above it, and each such holder keeps its product for the
// walks after it. A chain of renderers below groups at full alpha takes time linear in it; below
// faded groups, each renderer holding one multiplies over the faded groups above it. The products
// are taken in the same order, so each value is ComputeAlpha's exactly.
class GroupAlphaPass
{
public:
    explicit GroupAlphaPass(const Transform* stop) : m_Stop(stop) {}
    const Transform* GetStop() const { return m_Stop; }
    float ComputeAlpha(Transform* from);

private:
    // The transform when it holds an enabled group changing the product, else the nearest above it
    // that does; null at the stop or above the top.
    Transform* NearestFactorHolder(Transform* from);

    const Transform* m_Stop;
    std::unordered_map<const Transform*, Transform*> m_NearestHolder;
    std::unordered_map<const Transform*, float> m_Products;
};

// The combined alpha of a canvas: the groups from its own game object up to its parent canvas,
// times the parent's inherited alpha.
float GetInheritedAlpha(const Canvas& canvas);
// The same, given the parent canvas's inherited alpha (1 for a root canvas).
float GetAlphaBelowParentCanvas(const Canvas& canvas, float parentAlpha);
} // namespace UI

void RegisterClassCallbacks_CanvasGroup();
