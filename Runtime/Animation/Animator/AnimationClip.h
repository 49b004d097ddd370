#pragma once
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Kinetra/KinetraMemory.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"
#include "Runtime/Core/ObjectModel/BaseClasses/NamedObject.h"
#include "Runtime/Core/ObjectModel/Serialization/TransferSlots.h"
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

// A generic clip as the Animator plays it (class 74), made from a description in memory or loaded
// from its stored form, which is that description; either way the clip's constant is built from it
// by the runtime's clip builder. Values whose keys all hold one value become the clip's constants
// (after the varying curves), so the Animator can leave out those its scene already has. A stored
// clip whose description does not make a sound clip is reported and left empty (no constant).
class AnimationClip final : public NamedObject, public IAnimationClip
{
    ORLEN_DECLARE_OBJECT_CLASS(AnimationClip, NamedObject, false)
public:
    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    // A registered clip object made from the description; null (with the reason) when it does not
    // make a sound clip.
    static AnimationClip* Create(const GenericClipDescription& description, const char** fault = nullptr);
    bool Build(const GenericClipDescription& description, const char** fault = nullptr);
    // Builds the constant from the stored description unless it is built (or was refused) already:
    // a controller loaded beside its clips may need them before their own awakening.
    void BuildFromStoredDescription();

    void AwakeAfterLoad(int awakeMode) override;
    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

    const kinetra::ClipConstant* GetClipConstant() const override { return m_Constant; }
    float GetLength() const override { return m_Length; }
    bool HasEvents() const override { return !m_Events.empty(); }
    float GetAverageGravityWeight() const override { return 1.0f; }
    int32_t GetClipInstanceID() const override { return GetInstanceID(); }
    const GenericBinding* GetGenericBindings(uint32_t& count) const override;
    const AnimationEvent* GetEvents(uint32_t& count) const override;
    Object* GetClipObject() const override { return const_cast<AnimationClip*>(this); }
    UserList& GetUserList() { return m_UserList; }
    const GenericClipDescription& GetDescription() const { return m_Description; }

private:
    void Free();
    bool BuildConstant(const char** fault);

    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
    GenericClipDescription m_Description;
    kinetra::ClipConstant* m_Constant = nullptr;
    bool m_BuildTried = false;
    std::vector<GenericBinding> m_Bindings;
    std::vector<AnimationEvent> m_Events;
    float m_Length = 1.0f;
    UserList m_UserList;
};

void RegisterClassCallbacks_AnimationClip();
