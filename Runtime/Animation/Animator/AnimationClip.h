#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Player/Services/UserList.h"

namespace kinetra
{
struct ClipConstant;
}

// A key of a clip curve; the curve is linear between keys and holds its ends.
struct ClipKey
{
    float time = 0.0f;
    float value = 0.0f;
};

// One animated value of a generic clip: what it animates and one key list per curve (3 for a
// position or scale, 4 for a rotation, else 1).
struct GenericClipCurve
{
    GenericBinding binding;
    std::vector<std::vector<ClipKey>> components;
};

// What a generic clip is made of: its curves, its length, looping and events (any order).
struct GenericClipDescription
{
    std::vector<GenericClipCurve> curves;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;
};

// A generic clip as the Animator plays it. Clips have no stored class in this engine: they are
// made in memory from a description. Values whose keys all hold one value become the clip's
// constants (after the varying curves), so the Animator can leave out those its scene already has.
class AnimationClip final : public NamedObject, public IAnimationClip
{
public:
    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    // A registered clip object made from the description; null (with the reason) when it does not
    // make a sound clip.
    static AnimationClip* Create(const GenericClipDescription& description, const char** fault = nullptr);
    bool Build(const GenericClipDescription& description, const char** fault = nullptr);

    const kinetra::ClipConstant* GetClipConstant() const override { return m_Constant; }
    float GetLength() const override { return m_Length; }
    bool HasEvents() const override { return !m_Events.empty(); }
    float GetAverageGravityWeight() const override { return 1.0f; }
    int32_t GetClipInstanceID() const override { return GetInstanceID(); }
    const GenericBinding* GetGenericBindings(uint32_t& count) const override;
    const AnimationEvent* GetEvents(uint32_t& count) const override;
    Object* GetClipObject() const override { return const_cast<AnimationClip*>(this); }
    UserList& GetUserList() { return m_UserList; }

private:
    void Free();

    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    kinetra::ClipConstant* m_Constant = nullptr;
    std::vector<GenericBinding> m_Bindings;
    std::vector<AnimationEvent> m_Events;
    float m_Length = 1.0f;
    UserList m_UserList;
};
