#pragma once
#include <cstdint>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"

// A clip of one second with one curve: a ramp from `from` to `to` (then holding `to`), looping with
// loop blend when asked, events when a test says so.
class TestAnimationClip final : public IAnimationClip
{
public:
    TestAnimationClip(float from, float to, bool loop = false, int32_t instanceID = 42) : m_InstanceID(instanceID)
    {
        kinetra::ClipDescription d;
        d.streamCurves = {{kinetra::ClipCurveSegment::Linear(0, from, 1, to), kinetra::ClipCurveSegment::Constant(1, to)}};
        d.loopTime = loop;
        d.loopBlend = loop;
        m_Constant = kinetra::BuildClipConstant(d, m_Allocator);
    }
    ~TestAnimationClip() override { kinetra::DestroyClipConstant(m_Constant, m_Allocator); }
    TestAnimationClip(const TestAnimationClip&) = delete;
    TestAnimationClip& operator=(const TestAnimationClip&) = delete;

    const kinetra::ClipConstant* GetClipConstant() const override { return m_Constant; }
    float GetLength() const override { return 1.0f; }
    bool HasEvents() const override { return hasEvents; }
    float GetAverageGravityWeight() const override { return 1.0f; }
    int32_t GetClipInstanceID() const override { return m_InstanceID; }

    bool hasEvents = false;

private:
    int32_t m_InstanceID;
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    kinetra::ClipConstant* m_Constant = nullptr;
};
