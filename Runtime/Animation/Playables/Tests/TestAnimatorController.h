/*
 * Gives animation tests a controller whose constant and bindings are built in memory from a
 * description. A test makes one with MakeTestAnimatorController, fills it with Build, and passes
 * it on as a RuntimeAnimatorController; the getters then hand out what Build last stored. Build
 * may be called again, and each call replaces both the constant and the bindings core.
 */
#pragma once
#include <gtest/gtest.h>
#include "Runtime/Animation/Kinetra/ControllerBuilder.h"
#include "Runtime/Animation/Kinetra/ControllerRecords.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Animation/Playables/StateMachineBehaviourMessages.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"

// A controller asset made from a description: its constant, animation-set bindings over the clips
// it is given (bound to no value), its clips' instance IDs, behaviours and behaviour map.
class TestAnimatorController final : public RuntimeAnimatorController
{
public:
    TestAnimatorController(MemoryLabel label, ObjectCreationMode mode) : RuntimeAnimatorController(label, mode) {}
    ~TestAnimatorController() override
    {
        kinetra::DestroyAnimationSetBindingsCore(m_Bindings.core, m_Allocator);
        kinetra::DestroyBuiltConstant(m_Constant, m_Allocator);
    }

    // Builds the constant (again: the players rebuild) for the clips; parameterIndices are the
    // bindings' map from parameters to animated values (-1 none), one per parameter.
    void Build(const kinetra::ControllerDescription& description, std::vector<const IAnimationClip*> clips = {},
               std::vector<int32_t> parameterIndices = {})
    {
        // A rebuild frees the old data first, so a constant pointer or bindings core fetched
        // before this call must be fetched again. The address of m_Bindings itself stays the same.
        kinetra::DestroyAnimationSetBindingsCore(m_Bindings.core, m_Allocator);
        kinetra::DestroyBuiltConstant(m_Constant, m_Allocator);
        const char* fault = nullptr;
        m_Constant = kinetra::BuildControllerConstant(description, uint32_t(clips.size()), m_Allocator, &fault);
        // EXPECT records the failure with the builder's reason but does not stop Build.
        EXPECT_NE(m_Constant, nullptr) << (fault != nullptr ? fault : "");
        m_Bindings.core = kinetra::CreateAnimationSetBindingsCore(uint32_t(clips.size()), 1, uint32_t(parameterIndices.size()), m_Allocator);
        // The bindings borrow the clips and their constants, so the clips must outlive this
        // controller or its next Build.
        for (size_t i = 0; i < clips.size(); ++i)
            m_Bindings.core->m_Clips[i] = {clips[i], clips[i]->GetClipConstant(), 0, {}};
        for (size_t i = 0; i < parameterIndices.size(); ++i)
            m_Bindings.core->m_Indices[i] = parameterIndices[i];
    }

    const kinetra::ControllerConstant* GetControllerConstant() const override { return m_Constant; }
    const ::AnimationSetBindings* GetAnimationSetBindings() const override { return &m_Bindings; }
    // Reports no IDs, whatever clips Build received.
    void GetAnimationClipIDs(dynamic_array<int32_t>& clipIDs) const override { clipIDs.clear(); }
    const dynamic_array<int32_t>& GetBehaviours() const override { return behaviours; }
    const StateMachineBehaviourMap* GetBehaviourMap() const override { return &behaviourMap; }

    dynamic_array<int32_t> behaviours{kMemDynamicArray};
    StateMachineBehaviourMap behaviourMap;

private:
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    kinetra::ControllerConstant* m_Constant = nullptr;
    ::AnimationSetBindings m_Bindings;
};

// The controller has a null constant until the test calls Build.
inline TestAnimatorController* MakeTestAnimatorController()
{
    TestAnimatorController* controller = ORLEN_NEW(TestAnimatorController, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(controller);
    return controller;
}
