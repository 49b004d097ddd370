#pragma once
#include <cstdint>
#include "Runtime/Animation/Animator/AnimatorBindings.h"
#include "Runtime/Animation/Animator/AvatarPlayback.h"
#include "Runtime/Animation/Director/DirectorPlayer.h"
#include "Runtime/Animation/Kinetra/KinetraMath.h"
#include "Runtime/Animation/Playables/AnimationEvaluation.h"
#include "Runtime/Core/Foundation/Containers/dynamic_array.h"
#include "Runtime/Core/Foundation/Jobs/JobQueue.h"
#include "Runtime/Core/Foundation/Math/Quaternion.h"
#include "Runtime/Core/Foundation/Math/Vector3.h"
#include "Runtime/Core/ObjectModel/BaseClasses/PPtr.h"
#include "Runtime/Player/Services/UserList.h"

class AnimationPlayable;
class AnimatorControllerPlayable;
class Renderer;
class RuntimeAnimatorController;
class Transform;
struct AnimationSetBindings;
struct MessageData;

// The avatar asset m_Avatar names (Avatar.h); any object that implements IAvatarAsset serves.
class Avatar;

// What the Animator asks of its avatar: the runtime constant, a name for messages, and the list
// its users link into so that the avatar's changes reach them.
class IAvatarAsset
{
public:
    virtual ~IAvatarAsset() = default;
    virtual const kinetra::AvatarConstant* GetAvatarConstant() const = 0;
    virtual const char* GetAvatarName() const = 0;
    virtual int32_t GetAvatarInstanceID() const = 0;
    virtual UserList* GetAvatarUserList() { return nullptr; }
};

// The per-Animator avatar records: the constant in use (an empty one owned here when the Animator
// has no avatar), its input, memory, workspace and output, and the transforms it drives.
struct AnimatorAvatarState
{
    const kinetra::AvatarConstant* constant = nullptr;
    kinetra::AvatarConstant* ownedConstant = nullptr;
    kinetra::AvatarInput* input = nullptr;
    kinetra::AvatarMemory* memory = nullptr;
    size_t memoryBlobSize = 0; // nonzero: the memory is one block of that size (the recorder's form)
    kinetra::AvatarWorkspace* workspace = nullptr;
    kinetra::AvatarOutput* output = nullptr;
    Transform* root = nullptr; // the transform the avatar's skeleton fits best
    AvatarTransformRecord transforms;
};

// The controller side: generic and animation-set bindings and the evaluation output.
struct AnimatorControllerState
{
    AnimatorGenericBindings* genericBindings = nullptr;
    ::AnimationSetBindings* ownedSetBindings = nullptr; // built from a clip list; else the controller's
    const ::AnimationSetBindings* setBindings = nullptr;
    kinetra::AnimationNodeState* evaluationState = nullptr; // what the graph evaluates into
    AnimationEvaluationConstant evaluationConstant;
};

// One queued span of a clip crossed by a controller update, fired on the main thread.
struct QueuedAnimationEvents
{
    const AnimationEvent* events = nullptr;
    uint32_t eventCount = 0;
    AnimatorStateInfo stateInfo;
    AnimatorClipInfo clipInfo;
    bool backwards = false;
    float from = 0.0f;
    float to = 0.0f;
};

// The record "OnAnimatorMoveBuiltin" carries: a physics body that moves itself sets handled.
struct AnimatorMoveBuiltinRecord
{
    Vector3f deltaPosition;
    Quaternionf deltaRotation;
    float gravityWeight = 0.0f;
    bool handled = false;
};

// Plays an animation controller on its game object and hierarchy: each frame the director's
// stages advance the controller, evaluate the pose, write it to the bound transforms and
// properties, apply root motion, run the IK callbacks and fire animation events.
class Animator final : public DirectorPlayer
{
    ORLEN_DECLARE_OBJECT_CLASS(Animator, DirectorPlayer, false)
public:
    enum CullingMode
    {
        kCullAlwaysAnimate = 0,
        kCullUpdateTransforms = 1,
        kCullCompletely = 2,
    };
    enum UpdateMode
    {
        kUpdateNormal = 0,
        kUpdateAnimatePhysics = 1,
        kUpdateUnscaledTime = 2,
    };
    enum RecorderMode
    {
        kRecorderOff = 0,
        kRecorderPlayback = 1,
        kRecorderRecord = 2,
    };
    // Trigger results beyond the controller playable's: no controller drives the Animator.
    static constexpr int32_t kNoControllerPlayable = 64;

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;

    static void InitializeClass();
    static void CleanupClass();
    // The engine messages the Animator handles, into the dispatch table being built.
    static void RegisterMessageHandlers();

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int deactivateMode) override;
    void EnterManagerLists() override;
    void LeaveManagerLists() override;
    void CollectStageCallbacks(StageCallbackList& callbacks) override;
    void OnGraphTopologyChanged(FrameData& frameData, Playable* root, int32_t outputIndex) override;
    uint32_t GetTimeUpdateMode() const override { return m_UpdateMode == kUpdateUnscaledTime ? 2 : 1; }
    void ApplyUpdateStage() override;

    // Building and freeing the runtime state.
    void Rebind();
    void ClearObject();
    bool IsInitialized();
    bool IsBound() const { return m_IsBound; }
    void SetVisible(bool visible);
    bool IsVisible() const { return m_Visible; }
    void CollectCullingRenderers();

    const kinetra::AvatarConstant* GetAvatarConstant();
    // The resolved m_Avatar, or null.
    IAvatarAsset* GetAvatar() const;
    void SetAvatar(Object* avatar);
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);

    int32_t SetTrigger(uint32_t id);
    int32_t ResetTrigger(uint32_t id);
    // The script API: failures are silent here; the script bindings report them.
    int32_t SetTriggerString(const char* name);
    int32_t ResetTriggerString(const char* name);
    static uint32_t StringToHash(const char* name);

    // The frame's two passes over a batch of director jobs (force: a catch-up outside the stages).
    static void UpdateAnimators(dynamic_array<DirectorJob>& jobs, bool prepare, bool force);
    static void PrepareStage(dynamic_array<DirectorJob>& jobs) { UpdateAnimators(jobs, true, false); }
    static void ProcessStage(dynamic_array<DirectorJob>& jobs) { UpdateAnimators(jobs, false, false); }

    // Root motion, IK and transforms moved by others.
    void UpdateControllerAndRootMotion();
    void ApplyRootMotion();
    void ApplyBuiltinRootMotion();
    void DoIKPass(int32_t layer);
    void OnTransformChanged(uint32_t mask);

    // Events and recording.
    void FireAnimationEvents();
    void UpdateControllerInput(float deltaTime);
    void PlaybackSeek(float time);
    void RecordAnimatorFrame(float deltaTime);
    AvatarPlayback& GetRecorder() { return m_Recorder; }
    // The recording drives the Animator: playback, or recording with negative speed.
    bool IsPlayingBack() const { return m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f); }

    // Property writes of the process pass and of the default write-back.
    void WriteFloatProperties();
    void WritePPtrProperties();
    void WriteDefaultValues();

    JobGroupHandle& GetEvaluationFence() { return m_EvaluationFence; }
    const AnimatorAvatarState& GetAvatarState() const { return m_AvatarState; }
    AnimatorControllerState& GetControllerState() { return m_ControllerState; }
    AnimatorControllerPlayable* GetControllerPlayable() const { return m_ControllerPlayable; }
    AnimatorControllerPlayable* GetOwnedControllerPlayable() const { return m_OwnedControllerPlayable; }
    const dynamic_array<Renderer*>& GetCullingRenderers() const { return m_Renderers; }
    kinetra::memory::KinetraAllocator& GetKinetraAllocator() { return m_Allocator; }

    // Stored fields.
    int32_t m_CullingMode = kCullAlwaysAnimate;
    int32_t m_UpdateMode = kUpdateNormal;
    bool m_ApplyRootMotion = false;
    bool m_LinearVelocityBlending = false;
    bool m_HasTransformHierarchy = true;
    bool m_AllowConstantClipSamplingOptimization = true;

    // Playback and recording.
    float m_Speed = 1.0f;
    bool m_FireEvents = true;
    int32_t m_RecorderMode = kRecorderOff;
    float m_PlaybackDeltaTime = 0.0f;
    float m_RecorderStartTime = 0.0f;

    // Root motion (world space), valid from one prepare pass to the next.
    Vector3f m_DeltaPosition = Vector3f::zero;
    Quaternionf m_DeltaRotation = Quaternionf::identity;
    Vector3f m_Velocity = Vector3f::zero;
    Vector3f m_AngularVelocity = Vector3f::zero;
    Vector3f m_PivotPosition = Vector3f::zero;
    Vector3f m_TargetPosition = Vector3f::zero;
    Quaternionf m_TargetRotation = Quaternionf::identity;

    // The target-matching request (none while m_MatchStartTime is negative).
    float m_MatchStartTime = -1.0f;
    int32_t m_MatchStateHash = 0;
    Vector3f m_MatchTargetPosition = Vector3f::zero;
    Quaternionf m_MatchTargetRotation = Quaternionf::identity;
    Vector3f m_MatchPositionWeight = Vector3f::one;
    float m_MatchRotationWeight = 0.0f;
    bool m_MatchCompleteNow = false;
    // Starts a match of the avatar input's target (0 root, 1 body, 2-5 the goals) towards the
    // world pose from startTime to endTime (normalised times of layer 0's current state).
    void MatchTarget(const Vector3f& position, const Quaternionf& rotation, int32_t target, const Vector3f& positionWeight,
                     float rotationWeight, float startTime, float endTime);

    enum CallbackFlags : uint32_t
    {
        kInAnimatorMove = 2,
        kInAnimatorIK = 4,
    };
    uint32_t m_CallbackFlags = 0;

    template<class Kind>
    void Transfer(Kind& transfer);
    ORLEN_DECLARE_TRANSFER_SLOTS;

private:
    friend struct AnimatorPass;
    void CreateAvatarState();
    // Says the runtime records could not be allocated, with the Animator's name: once until it
    // binds again, since an unbound Animator tries again each frame.
    void ReportOutOfMemory();
    void FreeAvatarState();
    void BuildControllerBindings();
    void FreeControllerState();
    void CreateControllerPlayable();
    void RefreshEvaluationContext();
    void ReleaseControllerPlayables();
    void DeleteOwnedControllerPlayable();
    void CollectStatePlayables();
    void CollectAnimationClips();
    void ClearLinks();
    void StopListeningToRenderers();
    void UseCurrentControllerPlayable(AnimatorControllerPlayable* playable);
    void MatchTargets(float deltaTime);
    void ComputeMotionOutputs(float humanScale, bool targets);
    bool DispatchStateMessages(uint32_t message);
    kinetra::xform AvatarX() const;
    Transform* OwnTransform() const;
    static float GetDeltaTimeForCatchUp();

    static void OnRendererEvent(void* userData, Object* renderer, int eventKind);
    static void HandleTransformChanged(Component* receiver, int, MessageData* data);
    static void HandleClearObject(Component* receiver, int, MessageData*);
    static void HandleDidAddComponent(Component* receiver, int, MessageData* data);

    bool m_Visible = false;
    bool m_IsBound = false;
    bool m_OutOfMemoryReported = false;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    AvatarPlayback m_Recorder;
    AnimatorControllerPlayable* m_OwnedControllerPlayable = nullptr;
    AnimatorControllerPlayable* m_ControllerPlayable = nullptr;
    AnimatorAvatarState m_AvatarState;
    AnimatorControllerState m_ControllerState;
    JobGroupHandle m_EvaluationFence;
    dynamic_array<Renderer*> m_Renderers{kMemAnimation};
    dynamic_array<Renderer*> m_AnimatedRenderers{kMemAnimation};
    dynamic_array<QueuedAnimationEvents> m_EventsToFire{kMemAnimation};
    dynamic_array<AnimatorControllerPlayable*> m_StatePlayables{kMemAnimation};
    dynamic_array<const IAnimationClip*> m_AnimationClips{kMemAnimation};
    UserListNode m_AvatarLink;
    UserList m_ControllerLinks;
    kinetra::memory::KinetraAllocator m_Allocator{kMemAnimation};
};

// Gives every node of the tree that has none its bindings for the evaluation context.
void AllocatePlayableBindings(AnimationPlayable* root, const AnimationEvaluationConstant& constant);

void RegisterClassCallbacks_Animator();
