#include "Runtime/Animation/Animator/AnimationClip.h"
#include <algorithm>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

using namespace kinetra;

namespace
{
bool IsConstant(const std::vector<ClipKey>& keys)
{
    return std::all_of(keys.begin(), keys.end(), [&](const ClipKey& key) { return key.value == keys.front().value; });
}

// Linear segments through the keys, holding the last value.
std::vector<ClipCurveSegment> SegmentsOf(const std::vector<ClipKey>& keys)
{
    std::vector<ClipCurveSegment> segments;
    for (size_t i = 0; i + 1 < keys.size(); ++i)
        segments.push_back(ClipCurveSegment::Linear(keys[i].time, keys[i].value, keys[i + 1].time, keys[i + 1].value));
    const ClipKey last = keys.empty() ? ClipKey() : keys.back();
    segments.push_back(ClipCurveSegment::Constant(last.time, last.value));
    return segments;
}
} // namespace

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_UserList(this) {}

AnimationClip::~AnimationClip() { Free(); }

void AnimationClip::Free()
{
    DestroyClipConstant(m_Constant, m_Allocator);
    m_Constant = nullptr;
    m_Bindings.clear();
    m_Events.clear();
}

AnimationClip* AnimationClip::Create(const GenericClipDescription& description, const char** fault)
{
    auto* clip = ORLEN_NEW(AnimationClip, kMemBaseObject)(kMemBaseObject, kCreateObjectDefault);
    Object::AllocateInstanceIDAndRegister(clip);
    if (!clip->Build(description, fault))
    {
        DestroyObject(clip);
        return nullptr;
    }
    return clip;
}

bool AnimationClip::Build(const GenericClipDescription& description, const char** fault)
{
    Free();
    ClipDescription clip;
    clip.stopTime = description.length;
    clip.loopTime = description.loop;
    // The varying values first, then the constant ones: a value's curves stay together.
    for (bool constantPass : {false, true})
        for (const GenericClipCurve& curve : description.curves)
        {
            const bool constant = std::all_of(curve.components.begin(), curve.components.end(), IsConstant);
            if (constant != constantPass)
                continue;
            m_Bindings.push_back(curve.binding);
            for (const std::vector<ClipKey>& keys : curve.components)
            {
                if (constant)
                    clip.constants.push_back(keys.empty() ? 0.0f : keys.front().value);
                else
                    clip.streamCurves.push_back(SegmentsOf(keys));
            }
        }
    m_Constant = BuildClipConstant(clip, m_Allocator, fault);
    if (m_Constant == nullptr)
    {
        m_Bindings.clear();
        return false;
    }
    m_Length = description.length;
    m_Events = description.events;
    std::stable_sort(m_Events.begin(), m_Events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
}

const GenericBinding* AnimationClip::GetGenericBindings(uint32_t& count) const
{
    count = uint32_t(m_Bindings.size());
    return m_Bindings.data();
}

const AnimationEvent* AnimationClip::GetEvents(uint32_t& count) const
{
    count = uint32_t(m_Events.size());
    return m_Events.data();
}
