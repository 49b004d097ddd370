#pragma once
#include <unordered_set>
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Registration/IPhysics2D.h"
#include "Runtime/Physics2D/Contacts/CollisionEvent2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

inline constexpr int kPhysics2DBodyListCount = 64;

class Collider2D;
class Physics2DStepCallback;

struct Physics2DStepNode : IntrusiveListNode<Physics2DStepNode, Physics2DStepCallback>
{
    using IntrusiveListNode::IntrusiveListNode;
};

// Something that takes the fixed time step each 2-D step while it has a Box2D object.
class Physics2DStepCallback
{
public:
    virtual ~Physics2DStepCallback() { stepNode.Unlink(); }
    virtual bool HasBox2DObject() const = 0;
    virtual void OnFixedStep(float dt) = 0;
    Physics2DStepNode stepNode{this};
};

// The 2-D physics module: the fixed step of the world with the write-back of simulated bodies to
// their Transforms, and their interpolation between steps.
class Physics2DManager final : public IPhysics2D
{
public:
    Physics2DManager();
    ~Physics2DManager() override;

    void FixedUpdate() override;
    void Update() override;
    // The managed Collision2D of a contact event (CollisionEvent2D) as its flipped flag's side sees it.
    void* CreateScriptCollision2D(const void* contactRecord) override;
    // The nearest 2-D collider a camera's ray meets (Physics2DQueries::RaycastFrom3DRay).
    bool Raycast(const Ray& ray, uint32_t layerMask, RaycastHit& hit, float distance) override;
    Object* GetHitGameObject(const RaycastHit& hit) override;

    // Pairs that never touch, whatever their layers (nothing in this system adds one; the contact
    // filter asks).
    void IgnorePair(const ColliderPair2D& pair) { m_IgnoredPairs.insert(pair); }
    bool IsIgnoredPair(const ColliderPair2D& pair) const { return m_IgnoredPairs.count(pair) != 0; }
    // A collider that goes takes its ignored pairs with it.
    void ForgetIgnoredPairsOf(const Collider2D& collider);

    // The write-back list of a hierarchy depth (parents first), 0-63.
    Rigidbody2DListNode& GetBodyList(int index) { return m_BodyLists[index]; }
    void AddStepCallback(Physics2DStepCallback& callback);
    // The interpolation list is rebuilt from the body lists at the next step.
    void SetInterpolationListDirty() { m_InterpolationDirty = true; }
    const Interpolation2DRecord& GetInterpolationList() const { return m_InterpolationList; }
    // The 2-D collider classes' (and with bodies, class 50's) OnTransformChanged handling.
    void SetTransformMessagesEnabled(bool enabled, bool includeBodies);
    bool GetTransformMessagesEnabled() const { return m_TransformMessagesEnabled; }

private:
    void WriteBackBodies();

    struct PairHash
    {
        size_t operator()(const ColliderPair2D& pair) const;
    };
    std::unordered_set<ColliderPair2D, PairHash> m_IgnoredPairs;
    Rigidbody2DListNode m_BodyLists[kPhysics2DBodyListCount];
    Interpolation2DRecord m_InterpolationList;
    Physics2DStepNode m_StepCallbacks;
    dynamic_array<int> m_ColliderClassIDs{kMemPhysics2D};
    bool m_TransformMessagesEnabled = true;
    bool m_InterpolationDirty = true;
};

// The module in the engine's 2-D physics slot, or null.
Physics2DManager* GetPhysics2DManager();

// The module's entries in the static-module callbacks: its initialiser installs IPhysics2D.
void RegisterPhysics2DModule();
void InitializePhysics2DModule();
void CleanupPhysics2DModule();
