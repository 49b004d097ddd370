/*
 * Checks a clip description and turns it into the constant data that playback reads, together with
 * the matching bindings and time-sorted events. Create and Build copy the description in first,
 * while a loaded clip already holds it; both paths meet in BuildConstant, which discards the
 * earlier result before checking. A refused description leaves the clip without constant, bindings
 * or events. A flag records that a build was tried, so a loaded clip is not built twice from the
 * same data.
 */
#include "Runtime/Animation/Animator/AnimationClip.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Kinetra/ClipBuilder.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Memory/MemoryManager.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectMessageName.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectDestruction.h"

using namespace kinetra;

namespace
{
// Past a day, a frame's time step is lost in a float time normalised by the length: the clip
// would never move on.
constexpr float kMaxClipLength = 86400.0f;

// Compares exactly with the first key; an empty list counts as constant, since front() is then
// never reached.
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
    // Keys (0 s, 1) and (2 s, 5) give a line from 1 to 5 and then a constant 5 from 2 s on; a
    // single key gives only the constant.
    const ClipKey last = keys.empty() ? ClipKey() : keys.back();
    segments.push_back(ClipCurveSegment::Constant(last.time, last.value));
    return segments;
}

// What the clip builder takes on trust: curves shaped as their bindings say, keys at finite,
// increasing times with finite values, a positive length of at most a day. Null when the description is
// sound.
const char* DescriptionFault(const GenericClipDescription& description)
{
    // NaN has to be caught by isfinite, as it would pass both comparisons with the limits.
    if (!std::isfinite(description.length) || description.length <= 0.0f)
        return "a length that is not a positive number";
    if (description.length > kMaxClipLength)
        return "a length longer than a day";
    for (const GenericClipCurve& curve : description.curves)
    {
        const GenericBinding& binding = curve.binding;
        if (binding.classID == kTransformBindingClassID && (binding.attribute < kBindPosition || binding.attribute > kBindScale))
            return "a transform curve of no transform property";
        // BuildConstant lays the components out one after another without storing their number, so
        // a wrong count would shift later values against their bindings.
        if (curve.components.size() != BindingCurveCount(binding))
            return "a curve whose component count does not match its property";
        for (const std::vector<ClipKey>& keys : curve.components)
        {
            if (keys.empty())
                return "a curve without keys";
            for (size_t i = 0; i < keys.size(); ++i)
            {
                if (!std::isfinite(keys[i].time) || !std::isfinite(keys[i].value))
                    return "a key that is not a finite number";
                // The negated greater-than refuses equal times too, which keeps a segment from
                // having zero duration.
                if (i > 0 && !(keys[i].time > keys[i - 1].time))
                    return "keys out of time order";
            }
        }
    }
    for (const AnimationEvent& event : description.events)
        if (!std::isfinite(event.time))
            return "an event at a time that is not a finite number";
    return nullptr;
}
} // namespace

void RegisterClassCallbacks_AnimationClip()
{
    RegisterClassCallbacks(AnimationClip::kClassID, &RegisterObjectClass<AnimationClip>, nullptr, nullptr, nullptr);
}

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
        // The object is already registered at this point, so a failed build goes through
        // DestroyObject rather than a plain delete.
        DestroyObject(clip);
        return nullptr;
    }
    return clip;
}

bool AnimationClip::Build(const GenericClipDescription& description, const char** fault)
{
    m_Description = description;
    return BuildConstant(fault);
}

void AnimationClip::BuildFromStoredDescription()
{
    if (m_BuildTried)
        return;
    const char* fault = nullptr;
    if (!BuildConstant(&fault))
        ErrorStringObject(Format("AnimationClip %s has corrupt stored data (%s); it is left empty.", ObjectNameForMessage(*this).c_str(),
                                 fault != nullptr ? fault : "no sound clip"),
                          GetInstanceID());
}

void AnimationClip::AwakeAfterLoad(int awakeMode)
{
    Super::AwakeAfterLoad(awakeMode);
    BuildFromStoredDescription();
}

bool AnimationClip::BuildConstant(const char** fault)
{
    Free();
    // Set before the checks, so that a refused description is not tried and reported again by a
    // later BuildFromStoredDescription.
    m_BuildTried = true;
    const GenericClipDescription& description = m_Description;
    if (const char* problem = DescriptionFault(description))
    {
        if (fault != nullptr)
            *fault = problem;
        return false;
    }
    ClipDescription clip;
    clip.stopTime = description.length;
    clip.loopTime = description.loop;
    // The varying values first, then the constant ones: a value's curves stay together.
    for (bool constantPass : {false, true})
        for (const GenericClipCurve& curve : description.curves)
        {
            // A curve is constant only when all its components are: a position that moves only in
            // x keeps all three as stream curves, so its binding matches one consecutive group.
            const bool constant = std::all_of(curve.components.begin(), curve.components.end(), IsConstant);
            if (constant != constantPass)
                continue;
            // Bindings are added in the same order as the values: with a varying rotation and a
            // constant position, the rotation comes first with 4 stream curves, then the position
            // with 3 constants.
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
    // Sorted because event collection walks the array in index order; stable, so events at the
    // same time keep the description's order.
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
