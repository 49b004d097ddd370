#pragma once
#include <cstdint>
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Player/Services/UserList.h"

struct AnimationSetBindings;
struct StateMachineBehaviourMap;
namespace kinetra
{
struct ControllerConstant;
}

// The abstract asset base of animation controllers (class 93): what the Animator and the controller
// playable ask of one. It has no stored fields of its own.
class RuntimeAnimatorController : public NamedObject
{
    ORLEN_DECLARE_OBJECT_CLASS(RuntimeAnimatorController, NamedObject, true)
public:
    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_UserList(this) {}

    // Linked both ways with the lists of the Animators that play it.
    UserList& GetUserList() { return m_UserList; }

    // Null until the controller has one; a new one means its players rebuild.
    virtual const kinetra::ControllerConstant* GetControllerConstant() const = 0;
    virtual const ::AnimationSetBindings* GetAnimationSetBindings() const = 0;
    virtual void GetAnimationClipIDs(dynamic_array<int32_t>& clipIDs) const = 0;
    // The controller's state-machine behaviours (instance IDs) and which states they belong to.
    virtual const dynamic_array<int32_t>& GetBehaviours() const = 0;
    virtual const StateMachineBehaviourMap* GetBehaviourMap() const = 0;
    // Clips an override asset plays in place of the controller's own.
    virtual void GetAnimationClipOverrides(dynamic_array<AnimationClipOverride>& overrides) const { overrides.clear(); }

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

private:
    UserList m_UserList;
};

void RegisterClassCallbacks_RuntimeAnimatorController();
