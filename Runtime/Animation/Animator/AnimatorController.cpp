#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/AnimationClip.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

AnimatorController::~AnimatorController() { Free(); }

void AnimatorController::Free()
{
    DestroyAnimationSetBindings(m_Bindings, m_Allocator);
    kinetra::DestroyBuiltConstant(m_Constant, m_Allocator);
    m_Bindings = nullptr;
    m_Constant = nullptr;
    m_ClipIDs.clear();
}

AnimatorController* AnimatorController::Create(const kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips,
                                               const char** fault)
{
    auto* controller = ORLEN_NEW(AnimatorController, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(controller);
    if (!controller->Build(description, clips, fault))
    {
        DestroyObject(controller);
        return nullptr;
    }
    return controller;
}

AnimatorController* AnimatorController::CreateForClip(AnimationClip& clip, bool loop)
{
    kinetra::ControllerDescription description;
    description.layers.emplace_back();
    kinetra::StateDescription& state = description.stateMachines.emplace_back().states.emplace_back();
    state.nameID = AnimatorStringToHash("Play");
    state.pathID = state.fullPathID = AnimatorStringToHash("Base Layer.Play");
    state.loop = loop;
    state.blendTreeIndices = {0};
    state.blendTrees.emplace_back().Leaf(0);
    return Create(description, {&clip});
}

bool AnimatorController::Build(const kinetra::ControllerDescription& description, const std::vector<AnimationClip*>& clips,
                               const char** fault)
{
    Free();
    m_Constant = kinetra::BuildControllerConstant(description, uint32_t(clips.size()), m_Allocator, fault);
    if (m_Constant == nullptr)
        return false;
    std::vector<const IAnimationClip*> interfaces;
    for (AnimationClip* clip : clips)
    {
        interfaces.push_back(clip);
        m_ClipIDs.push_back(clip != nullptr ? clip->GetInstanceID() : 0);
    }
    m_Bindings = CreateAnimationSetBindings(interfaces.data(), uint32_t(interfaces.size()), m_Constant->m_LayerCount,
                                            m_Constant->m_Values.Get(), m_Allocator);
    return m_Bindings != nullptr;
}

void AnimatorController::GetAnimationClipIDs(dynamic_array<int32_t>& clipIDs) const
{
    clipIDs.clear();
    for (int32_t id : m_ClipIDs)
        clipIDs.push_back(id);
}
