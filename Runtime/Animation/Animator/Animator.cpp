/*
 * Binds an avatar and a controller to a game object and keeps the records that evaluation works
 * on. Rebind builds them in a fixed order: avatar state, then controller bindings, then the
 * playable, then the evaluation context that points into the first two. ClearObject takes
 * everything down and leaves the Animator unbound, and the next request that needs it binds again.
 * The playable in use is either the Animator's own, made from its controller, or one from a
 * script's graph, and many methods branch on which it is. Renderer events drive visibility, and
 * becoming visible triggers a catch-up evaluation.
 */
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorHash.h"
#include "Runtime/Animation/Animator/AnimatorMath.h"
#include "Runtime/Animation/Animator/HumanTraitNames.h"
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"
#include "Runtime/Core/Foundation/Log/LogAssert.h"
#include "Runtime/Core/Foundation/Strings/Format.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/StoredReferenceFaults.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDispatchTable.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"
#include "Runtime/Core/ObjectModel/Transform/TransformHierarchyWalk.h"
#include "Runtime/Graphics/Renderers/Renderer.h"
#include "Runtime/Serialization/Transfer/MatchingRead/FieldRenames.h"

using namespace kinetra;

namespace
{
// Every node of the tree: its inputs first, then the node.
template<class Visit>
void VisitTree(AnimationPlayable* node, Visit visit)
{
    // Input slots may be empty, and the recursion simply ends there.
    if (node == nullptr)
        return;
    for (size_t i = 0; i < node->GetInputs().size(); ++i)
        VisitTree(node->InputNode(int32_t(i)), visit);
    visit(*node);
}
} // namespace

// Nodes that already have bindings are left alone, so this can run again after the tree has grown
// and only the new nodes are allocated.
void AllocatePlayableBindings(AnimationPlayable* root, const AnimationEvaluationConstant& constant)
{
    VisitTree(root, [&](AnimationPlayable& node) {
        if (!node.AreBindingsAllocated())
            node.AllocateBindings(constant);
    });
}

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : DirectorPlayer(label, mode), m_AvatarLink(this), m_ControllerLinks(this), m_Allocator(label)
{
}

Animator::~Animator() = default;

void Animator::InitializeClass()
{
    // Runs once per class, not per Animator; the trait names built at the end are shared and are
    // freed by CleanupClass.
    RegisterMessageHandlers();
    // Stored constants written under their former field names.
    RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
    RegisterFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterFieldRename("StateConstant", "m_ID", "m_PathID");
    BuildHumanTraitNames();
}

void Animator::RegisterMessageHandlers()
{
    RegisterClassMessageHandler(kClassAnimator, kOnTransformChanged, &Animator::HandleTransformChanged, kOnTransformChanged.parameterType);
    // A change to any of these assets makes the bound records stale. They are all answered by
    // clearing, and the rebuild waits until IsInitialized or GetAvatarConstant is next called, so
    // several changes in a row cost one rebind.
    for (const MessageDefinition* message : {&kOnDidModifyAnimatorController, &kOnDidModifyMotion, &kOnDidDeleteMotion, &kOnDidModifyAvatar})
        RegisterClassMessageHandler(kClassAnimator, *message, &Animator::HandleClearObject, message->parameterType);
    RegisterClassMessageHandler(kClassAnimator, kOnDidAddComponent, &Animator::HandleDidAddComponent, kOnDidAddComponent.parameterType);
}

void Animator::CleanupClass() { FreeHumanTraitNames(); }

void Animator::HandleTransformChanged(Component* receiver, int, MessageData* data)
{
    // A message without data counts as no change flags, 0.
    static_cast<Animator*>(receiver)->OnTransformChanged(data != nullptr ? uint32_t(data->GetInt()) : 0u);
}

void Animator::HandleClearObject(Component* receiver, int, MessageData*) { static_cast<Animator*>(receiver)->ClearObject(); }

void Animator::HandleDidAddComponent(Component* receiver, int, MessageData* data)
{
    // The payload carries the added component as a pointer. Only a renderer matters, since
    // visibility is judged from renderers; the list is then collected afresh.
    const auto* added = data != nullptr ? reinterpret_cast<Object*>(data->payload) : nullptr;
    if (added != nullptr && added->IsDerivedFrom(kClassRenderer))
        static_cast<Animator*>(receiver)->CollectCullingRenderers();
}

Transform* Animator::OwnTransform() const
{
    return GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransformComponent() : nullptr;
}

// Without a time manager the delta is 0, which SetVisible takes to mean that there is nothing to
// catch up on.
float Animator::GetDeltaTimeForCatchUp()
{
    const TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

// The stored reference is to a plain object, so the interface is found by a dynamic cast. An unset
// or unresolvable reference, or an object that is not an avatar, gives null.
IAvatarAsset* Animator::GetAvatar() const { return dynamic_cast<IAvatarAsset*>(ResolveInstanceIDToObject(m_Avatar.GetInstanceID())); }

// Only clears; the new avatar takes effect at the next lazy bind. SetRuntimeAnimatorController, in
// contrast, binds at once.
void Animator::SetAvatar(Object* avatar)
{
    m_Avatar.SetInstanceID(avatar != nullptr ? avatar->GetInstanceID() : 0);
    ClearObject();
}

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const { return m_Controller.Resolve(); }

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller)
{
    // Compared by ID, so setting the controller already in use keeps the current state of its
    // state machines.
    if (m_Controller.GetInstanceID() == (controller != nullptr ? controller->GetInstanceID() : 0))
        return;
    // Rebind also clears, but it returns early on an inactive object. Clearing here makes sure
    // that the old controller's records go in that case too.
    ClearObject();
    m_Controller = PPtr<RuntimeAnimatorController>(controller);
    Rebind();
}

void Animator::CleanupBeforeDestroy()
{
    // The links are cut first, so that no asset can call back into an Animator that is being taken
    // apart. ClearObject then waits for running evaluation before anything is freed, and the base
    // class goes last.
    ClearLinks();
    ClearObject();
    // The play state lets go of the graph before the graph goes.
    Stop();
    DeleteOwnedControllerPlayable();
    StopListeningToRenderers();
    DirectorPlayer::CleanupBeforeDestroy();
}

void Animator::AwakeAfterLoad(int awakeMode)
{
    DirectorPlayer::AwakeAfterLoad(awakeMode);
    // Must be cleared before Rebind, which takes a non-null playable other than the Animator's own
    // for a script's graph and would collect clips from it.
    m_ControllerPlayable = nullptr;
    // A damaged reference plays nothing, said once; the controller is resolved right after.
    LetGoOfDamagedReference(*this, m_Controller, "controller", awakeMode == kAwakeLoadedFromFile, true);
    Rebind();
    CollectCullingRenderers();
}

void Animator::Reset()
{
    DirectorPlayer::Reset();
    m_CullingMode = kCullAlwaysAnimate;
    m_ApplyRootMotion = false;
    m_UpdateMode = kUpdateNormal;
    m_HasTransformHierarchy = true;
}

void Animator::Deactivate(int deactivateMode)
{
    DirectorPlayer::Deactivate(deactivateMode);
    // The custom properties that animation put on the renderers are removed while the list still
    // names them, so the renderers go back to their own material values.
    for (Renderer* renderer : m_AnimatedRenderers)
        renderer->DeleteCustomProperties();
    m_AnimatedRenderers.clear();
    ClearObject();
    StopListeningToRenderers();
}

void Animator::EnterManagerLists()
{
    DirectorPlayer::EnterManagerLists();
    // A playable made while the Animator was outside the manager lists was not started by
    // CreateControllerPlayable, so it is started here.
    if (m_OwnedControllerPlayable != nullptr)
        Play(m_OwnedControllerPlayable, nullptr);
}

void Animator::LeaveManagerLists()
{
    DirectorPlayer::LeaveManagerLists();
    Stop();
}

void Animator::CollectStageCallbacks(StageCallbackList& callbacks)
{
    // The process stage directly follows the prepare stage: 0 and 1 with physics, 3 and 4
    // otherwise. ApplyUpdateStage repeats the prepare numbers, so change both together.
    const bool physics = m_UpdateMode == kUpdateAnimatePhysics;
    callbacks.push_back({&Animator::PrepareStage, physics ? 0 : 3});
    callbacks.push_back({&Animator::ProcessStage, physics ? 1 : 4});
}

void Animator::ApplyUpdateStage()
{
    // Only an existing play state needs telling; a later change of mode has to come through here
    // to reach it.
    if (m_PlayState != nullptr)
        m_PlayState->SetStage(m_UpdateMode == kUpdateAnimatePhysics ? 0 : 3);
}

// More than a query: it binds when needed and passes the current speed on. The speed goes to the
// input of the Animator's own playable, not to the playable itself, and a script's graph is not
// touched.
bool Animator::IsInitialized()
{
    if (!m_IsBound)
        Rebind();
    if (m_OwnedControllerPlayable != nullptr && m_OwnedControllerPlayable->GetInput() != nullptr)
        m_OwnedControllerPlayable->GetInput()->m_Speed = m_Speed;
    return m_IsBound;
}

// May bind as a side effect. The result belongs to the avatar asset or to the avatar state, and is
// valid only until the next ClearObject; it is null when binding was not possible.
const AvatarConstant* Animator::GetAvatarConstant()
{
    if (!m_IsBound)
        Rebind();
    return m_AvatarState.constant;
}

// Binding ----------------------------------------------------------------------------------------

void Animator::Rebind()
{
    // On an inactive object nothing happens at all: what was bound stays bound, and an unbound
    // Animator stays unbound.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearObject();
    // Having no avatar is not an error, as CreateAvatarState then makes an empty constant. With
    // one, the link lets the asset notify this Animator when it changes.
    if (IAvatarAsset* avatar = GetAvatar())
    {
        m_AvatarState.constant = avatar->GetAvatarConstant();
        if (UserList* users = avatar->GetAvatarUserList())
            users->AddUser(m_AvatarLink);
    }
    CreateAvatarState();
    BuildControllerBindings();
    CreateControllerPlayable();
    // Generic bindings exist only if every earlier step succeeded, so their presence is the one
    // test for being bound. A successful bind also allows the out-of-memory error to be reported
    // again.
    m_IsBound = m_ControllerState.genericBindings != nullptr;
    if (m_IsBound)
        m_OutOfMemoryReported = false;
    if (m_ControllerState.genericBindings != nullptr)
    {
        // Curves of one renderer that follow each other add it once: targets A, A, B give A, B.
        // Deactivate uses the list to remove custom properties.
        Renderer* last = nullptr;
        for (const BoundCurve& curve : m_ControllerState.genericBindings->floatCurves)
            if (curve.targetType == 22 && curve.targetObject != last)
                m_AnimatedRenderers.push_back(last = static_cast<Renderer*>(curve.targetObject));
    }
}

void Animator::CreateAvatarState()
{
    AnimatorAvatarState& state = m_AvatarState;
    // Set in both fields so that FreeAvatarState knows the constant is ours. An avatar asset's
    // constant is only borrowed and leaves ownedConstant null.
    if (state.constant == nullptr)
        state.constant = state.ownedConstant = CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Allocator);
    if (state.constant != nullptr)
    {
        const AvatarConstant& constant = *state.constant;
        state.input = CreateAvatarInput(constant, m_Allocator);
        state.memory = CreateAvatarMemory(constant, m_Allocator);
        state.workspace = CreateAvatarWorkspace(constant, m_Allocator);
        state.output = CreateAvatarOutput(constant, m_HasTransformHierarchy, m_ApplyRootMotion, m_Allocator);
    }
    // Also covers a constant that could not be created, since all four records are then still
    // null.
    if (state.input == nullptr || state.memory == nullptr || state.workspace == nullptr || state.output == nullptr)
    {
        // Without a root the controller is never bound: the Animator plays nothing.
        ReportOutOfMemory();
        FreeAvatarState();
        return;
    }
    const AvatarConstant& constant = *state.constant;
    Transform& own = *OwnTransform();
    state.root = FindAvatarRoot(own, &constant, m_HasTransformHierarchy);
    // With a hierarchy, skeleton nodes are matched to real transforms; without one, only the
    // exposed transforms are tracked and the skeleton pose lives in the avatar output.
    if (m_HasTransformHierarchy)
        CreateAvatarTransformRecord(*state.root, constant, state.transforms, m_Allocator);
    else
        CreateExposedTransforms(*state.root, constant, state.transforms);
    // The avatar starts at the object's world placement. The skinning job puts its default pose
    // there when no evaluation has happened yet.
    Vector3f position;
    Quaternionf rotation;
    own.GetPositionAndRotation(position, rotation);
    state.memory->m_AvatarX.t = ToFloat4(position, 0.0f);
    state.memory->m_AvatarX.q = ToFloat4(rotation);
    state.memory->m_AvatarX.s = ToFloat4(own.GetLossyScale(), 1.0f);
}

void Animator::FreeAvatarState()
{
    AnimatorAvatarState& state = m_AvatarState;
    FreeAvatarTransformRecord(state.transforms, m_Allocator);
    DestroyAvatarOutput(state.output, m_Allocator);
    DestroyAvatarWorkspace(state.workspace, m_Allocator);
    // A non-zero blob size means the memory record is one single block, so it is released whole
    // and its parts must not be destroyed one by one.
    if (state.memoryBlobSize != 0)
        m_Allocator.Deallocate(state.memory);
    else
        DestroyAvatarMemory(state.memory, m_Allocator);
    DestroyAvatarInput(state.input, m_Allocator);
    DestroyAvatarConstant(state.ownedConstant, m_Allocator);
    // Nulls every pointer, so freeing again finds nothing, and code that tests root or output sees
    // that there is no avatar state.
    state = AnimatorAvatarState();
}

void Animator::CollectAnimationClips()
{
    m_AnimationClips.clear();
    // A script's graph is asked for its clips directly. Otherwise the clips come from the
    // controller asset, by ID, and IDs that no longer resolve to a clip are skipped.
    if (m_ControllerPlayable != nullptr && m_ControllerPlayable != m_OwnedControllerPlayable)
    {
        m_ControllerPlayable->CollectClips(m_AnimationClips);
        return;
    }
    if (RuntimeAnimatorController* controller = m_Controller.Resolve())
    {
        dynamic_array<int32_t> ids(kMemTempAlloc);
        controller->GetAnimationClipIDs(ids);
        for (int32_t id : ids)
            if (const auto* clip = dynamic_cast<const IAnimationClip*>(ResolveInstanceIDToObject(id)))
                m_AnimationClips.push_back(clip);
    }
}

// The binding set has two sources. A controller asset supplies a finished one that is borrowed; a
// script's graph has none, so one is built from its clips and owned here. In both cases links are
// added, so that a changed asset clears this Animator.
void Animator::BuildControllerBindings()
{
    CollectAnimationClips();
    const ::AnimationSetBindings* set = nullptr;
    const ControllerConstant* controllerConstant = nullptr;
    ::AnimationSetBindings* owned = nullptr;
    if (RuntimeAnimatorController* controller = m_Controller.Resolve())
    {
        controllerConstant = controller->GetControllerConstant();
        m_ControllerLinks.AddMutual(controller->GetUserList());
        set = controller->GetAnimationSetBindings();
    }
    else if (m_ControllerPlayable != nullptr)
    {
        if (m_AnimationClips.empty())
            m_ControllerPlayable->CollectClips(m_AnimationClips);
        owned = CreateAnimationSetBindings(m_AnimationClips.data(), uint32_t(m_AnimationClips.size()), 1, nullptr, m_Allocator);
        set = owned;
        m_ControllerPlayable->AddControllerUsers(m_ControllerLinks);
        for (const IAnimationClip* clip : m_AnimationClips)
            if (Object* object = clip->GetClipObject())
                if (auto* users = dynamic_cast<UserList*>(object))
                    m_ControllerLinks.AddMutual(*users);
    }
    // Nothing to bind, or the avatar state failed. The set just built has no other owner yet, so
    // it has to be destroyed here; the existing controller state is left as it was.
    if (set == nullptr || set->core == nullptr || m_AvatarState.root == nullptr)
    {
        DestroyAnimationSetBindings(owned, m_Allocator);
        return;
    }
    // The old state goes only now. The new set is still held by the local variable alone, so this
    // cannot free it.
    FreeControllerState();
    AnimatorControllerState& state = m_ControllerState;
    state.ownedSetBindings = owned;
    state.setBindings = set;
    state.genericBindings = CreateAnimatorGenericBindings(*set, *m_AvatarState.root, m_AvatarState.constant, controllerConstant,
                                                          m_AllowConstantClipSamplingOptimization, m_HasTransformHierarchy, m_Allocator);
    AnimatorGenericBindings& bindings = *state.genericBindings;
    const AvatarConstant& avatar = *m_AvatarState.constant;
    const bool human = avatar.HasHuman();
    // Motion records are needed for a humanoid, for an avatar with a root motion bone (-1 means
    // none), or when the clips themselves carry motion curves.
    const bool motion = human || avatar.m_RootMotionBoneIndex != -1 || set->core->m_HasMotionCurves;
    AvatarOutput& output = *m_AvatarState.output;
    // The motion output belongs to the avatar output and FreeControllerState leaves it alone, so a
    // rebuild for a changed graph reuses it.
    if (motion && output.m_MotionOutput == nullptr)
        output.m_MotionOutput = m_Allocator.New<MotionOutput>(16);
    output.m_Values = CreateValueArray(*bindings.valueTable, m_Allocator);
    output.m_ValuesMask = CreateValueArrayMask(*bindings.valueTable, m_Allocator);
    state.evaluationState = CreateAnimationNodeState(*bindings.valueTable, motion ? 1 : 0, human, 0, m_Allocator);
    if ((motion && output.m_MotionOutput == nullptr) || output.m_Values == nullptr || output.m_ValuesMask == nullptr ||
        state.evaluationState == nullptr)
    {
        // Unbound (no generic bindings), so the Animator plays nothing.
        ReportOutOfMemory();
        FreeControllerState();
        return;
    }
    // Properties written before the first evaluation thus get their default values and not
    // uninitialised memory.
    ValueArrayCopy(*bindings.defaultValues, *output.m_Values);
}

void Animator::ReportOutOfMemory()
{
    // Binding is retried on every request while it fails, so without this flag the same error
    // would be logged over and over.
    if (m_OutOfMemoryReported)
        return;
    m_OutOfMemoryReported = true;
    ErrorStringObject(Format("Could not allocate the runtime records of Animator '%s'; it plays nothing.", GetName()), GetInstanceID());
}

// The value array and its mask are made with the controller state but hang on the avatar output.
// This must therefore run before FreeAvatarState, as it does in ClearObject. A borrowed binding
// set is not destroyed, only forgotten.
void Animator::FreeControllerState()
{
    AnimatorControllerState& state = m_ControllerState;
    DestroyAnimationNodeState(state.evaluationState, m_Allocator);
    DestroyAnimatorGenericBindings(state.genericBindings, m_Allocator);
    DestroyAnimationSetBindings(state.ownedSetBindings, m_Allocator);
    if (AvatarOutput* output = m_AvatarState.output)
    {
        DestroyValueArray(output->m_Values, m_Allocator);
        DestroyValueArrayMask(output->m_ValuesMask, m_Allocator);
        output->m_Values = nullptr;
        output->m_ValuesMask = nullptr;
    }
    state = AnimatorControllerState();
}

void Animator::CreateControllerPlayable()
{
    if (RuntimeAnimatorController* controller = m_Controller.Resolve())
    {
        // The playable is made once and kept across rebinds; ReleaseControllerPlayables empties
        // it, and giving it the controller fills it again.
        if (m_OwnedControllerPlayable == nullptr)
            m_OwnedControllerPlayable = AnimationPlayable::Create<AnimatorControllerPlayable>(m_Allocator);
        if (m_OwnedControllerPlayable == nullptr)
        {
            ReportOutOfMemory();
            RefreshEvaluationContext();
            return;
        }
        m_OwnedControllerPlayable->SetController(controller);
        if (IsAddedToManager())
            Play(m_OwnedControllerPlayable, nullptr);
        if (m_ControllerState.genericBindings != nullptr)
            if (AnimationLayerMixerPlayable* layers = m_OwnedControllerPlayable->GetLayerMixer())
                for (uint32_t l = 0; l < layers->GetInputs().size(); ++l)
                {
                    LayerMixerLayer& layer = layers->GetLayer(int32_t(l));
                    const auto& moves = m_ControllerState.genericBindings->layerMovesRoot;
                    // Layers past the end of the list do not move the root. With flags 1, 0 and
                    // three layers, the results are true, false, false; masks past their count are
                    // likewise null.
                    layer.rootMotion = l < moves.size() && moves[l] != 0;
                    const kinetra::AnimationSetBindings* core = m_ControllerState.setBindings->core;
                    layer.valueMask = l < core->m_MaskCount ? core->m_Masks[l] : nullptr;
                }
        m_ControllerPlayable = m_OwnedControllerPlayable;
    }
    // Runs with or without a controller asset, because a script's playable needs its context
    // renewed as well.
    RefreshEvaluationContext();
}

void Animator::RefreshEvaluationContext()
{
    AnimationEvaluationConstant& context = m_ControllerState.evaluationConstant;
    // Blanked before the test, so an unbound Animator never keeps a context that points into freed
    // records.
    context = AnimationEvaluationConstant();
    const AnimatorGenericBindings* bindings = m_ControllerState.genericBindings;
    if (bindings == nullptr || m_ControllerPlayable == nullptr)
        return;
    const kinetra::AnimationSetBindings& core = *m_ControllerState.setBindings->core;
    const AvatarConstant& avatar = *m_AvatarState.constant;
    context.valueTable = bindings->valueTable;
    context.defaultValues = bindings->defaultValues;
    context.avatar = &avatar;
    context.genericSkeletonBindings = bindings->nodeBindings.empty() ? nullptr : bindings->nodeBindings.data();
    context.clipEntries = core.m_Clips;
    context.clipEntryCount = core.m_ClipCount;
    context.gravityWeightIndex = core.m_GravityWeightIndex;
    // Two conditions: the Animator must permit the shortcut, and the constant values must all
    // agree with what the bindings found.
    context.constantClipOptimization = m_AllowConstantClipSamplingOptimization && bindings->allConstantsMatch;
    context.humanoid = avatar.HasHuman();
    // Set only for avatars that are not humanoid; a humanoid one is marked by the flag above
    // instead.
    context.rootMotion = !context.humanoid && m_AvatarState.output->m_MotionOutput != nullptr;
    m_ControllerPlayable->InstantiateStateMachineBehaviours(this);
    AllocatePlayableBindings(m_ControllerPlayable, context);
}

void Animator::UseCurrentControllerPlayable(AnimatorControllerPlayable* playable)
{
    if (playable == m_ControllerPlayable)
        return;
    if (m_ControllerPlayable == m_OwnedControllerPlayable && m_OwnedControllerPlayable != nullptr)
    {
        // A graph a script built replaces the Animator's own controller.
        m_Controller = PPtr<RuntimeAnimatorController>();
        // ClearObject waits for running evaluation, which deleting the playable does not do, so
        // the order matters. The controller reference is dropped before both, so that no later
        // bind makes the old playable again.
        ClearObject();
        DeleteOwnedControllerPlayable();
    }
    m_ControllerPlayable = playable;
}

void Animator::DeleteOwnedControllerPlayable()
{
    if (m_OwnedControllerPlayable == nullptr)
        return;
    // Both pointers may name the same playable; the shared one is cleared first so that it never
    // points to a destroyed object.
    if (m_ControllerPlayable == m_OwnedControllerPlayable)
        m_ControllerPlayable = nullptr;
    ReleaseAndDestroySubtree(m_OwnedControllerPlayable, m_Allocator);
    m_OwnedControllerPlayable = nullptr;
}

// Lets go of what the playables refer to but keeps the playables themselves. The Animator's own
// one also drops its script handle and controller, and is ready to be given another.
void Animator::ReleaseControllerPlayables()
{
    if (m_ControllerPlayable != nullptr)
        m_ControllerPlayable->ReleaseBindings();
    if (m_OwnedControllerPlayable != nullptr)
    {
        m_OwnedControllerPlayable->ReleaseScriptHandle();
        m_OwnedControllerPlayable->SetController(nullptr);
    }
}

void Animator::ClearLinks()
{
    m_ControllerLinks.Clear();
    m_AvatarLink.Clear();
}

void Animator::ClearObject()
{
    // Listeners are told first, while all records still exist to be read.
    InvokeEvent(kObjectEventAnimatorClearing);
    // Evaluation jobs read and write the records freed below, so they must be finished before the
    // first one goes.
    WaitForJobGroup(m_EvaluationFence);
    FreeControllerState();
    FreeAvatarState();
    ReleaseControllerPlayables();
    // While the Animator is in the manager lists, its play state keeps running through a clear, so
    // a rebind does not restart it. LeaveManagerLists stops it otherwise.
    if (!IsAddedToManager())
        Stop();
    ClearLinks();
    // These hold plain pointers into the playables and clips just released, so they must not
    // outlive them.
    m_StatePlayables.clear();
    m_EventsToFire.clear();
    m_IsBound = false;
}

void Animator::OnGraphTopologyChanged(FrameData&, Playable*, int32_t)
{
    // The Animator's own controller, or nothing playing: nothing to follow.
    if ((m_OwnedControllerPlayable != nullptr && m_ControllerPlayable == m_OwnedControllerPlayable) || m_ControllerPlayable == nullptr)
        return;
    // Properties that the old graph animated go back to their defaults now, while the old bindings
    // still say where they are. The new graph may not animate them at all.
    WriteDefaultValues();
    if (!m_IsBound)
        Rebind();
    else
    {
        // The avatar did not change, so only the controller half is rebuilt and the avatar state
        // is kept.
        FreeControllerState();
        BuildControllerBindings();
        CreateControllerPlayable();
        m_IsBound = m_ControllerState.genericBindings != nullptr;
    }
    RefreshEvaluationContext();
}

// Puts every bound property back to the value it had in the default set: floats, references, then
// transforms. The exposed transforms are written only for an Animator without a hierarchy and with
// a default pose.
void Animator::WriteDefaultValues()
{
    const AnimatorGenericBindings* bindings = m_ControllerState.genericBindings;
    if (bindings == nullptr)
        return;
    const ValueArray& defaults = *bindings->defaultValues;
    WriteFloatBoundCurves(*bindings, defaults);
    WritePPtrBoundCurves(*bindings, defaults);
    if (!m_HasTransformHierarchy && m_AvatarState.constant != nullptr && m_AvatarState.constant->m_DefaultPose.Get() != nullptr)
        WriteExposedTransforms(m_AvatarState.transforms, *m_AvatarState.constant->m_DefaultPose);
    WriteTransformBindings(*bindings, defaults, bindings->avatarRoot);
    // Sent last, so that the transform changes made above go out together.
    if (Transform* own = OwnTransform())
        own->SendPendingChanges();
}

void Animator::WriteFloatProperties()
{
    // Writes the values of the latest evaluation, or the defaults before the first one. All three
    // tests are needed, as the bindings and the output are freed separately.
    if (m_ControllerState.genericBindings != nullptr && m_AvatarState.output != nullptr && m_AvatarState.output->m_Values != nullptr)
        WriteFloatBoundCurves(*m_ControllerState.genericBindings, *m_AvatarState.output->m_Values);
}

void Animator::WritePPtrProperties()
{
    if (m_ControllerState.genericBindings != nullptr && m_AvatarState.output != nullptr && m_AvatarState.output->m_Values != nullptr)
        WritePPtrBoundCurves(*m_ControllerState.genericBindings, *m_AvatarState.output->m_Values);
}

void Animator::CollectStatePlayables()
{
    // Keeps a flat list of the controller playables found in the current tree, so that triggers
    // need not walk it each time. ClearObject empties it, and the next trigger call fills it
    // again.
    m_StatePlayables.clear();
    if (m_ControllerPlayable != nullptr)
        m_ControllerPlayable->CollectControllerPlayables(m_StatePlayables);
}

// Triggers ---------------------------------------------------------------------------------------

int32_t Animator::SetTrigger(uint32_t id)
{
    if (m_ControllerPlayable == nullptr)
        return kNoControllerPlayable;
    if (m_StatePlayables.empty())
        CollectStatePlayables();
    // The trigger goes to the first controller playable only. A graph without one gives the same
    // result as having no graph.
    return m_StatePlayables.empty() ? kNoControllerPlayable : m_StatePlayables[0]->SetTrigger(id);
}

int32_t Animator::ResetTrigger(uint32_t id)
{
    if (m_ControllerPlayable == nullptr)
        return kNoControllerPlayable;
    if (m_StatePlayables.empty())
        CollectStatePlayables();
    return m_StatePlayables.empty() ? kNoControllerPlayable : m_StatePlayables[0]->ResetTrigger(id);
}

// Names are only a convenience: the name is hashed and the hash is the ID, so callers that set a
// trigger often can hash once and pass the ID.
int32_t Animator::SetTriggerString(const char* name) { return SetTrigger(StringToHash(name)); }
int32_t Animator::ResetTriggerString(const char* name) { return ResetTrigger(StringToHash(name)); }
uint32_t Animator::StringToHash(const char* name) { return AnimatorStringToHash(name); }

// Culling ----------------------------------------------------------------------------------------

void Animator::OnRendererEvent(void* userData, Object* object, int eventKind)
{
    // The user data is the Animator that was passed to AddEvent; RemoveEvent must be given the
    // same pair to match.
    auto& animator = *static_cast<Animator*>(userData);
    if (eventKind == kObjectEventBecameVisible)
        animator.SetVisible(true);
    else if (eventKind == kObjectEventBecameInvisible)
    {
        // One visible renderer is enough to stay visible, so all of them are checked before the
        // Animator is marked hidden.
        bool any = false;
        for (Renderer* renderer : animator.m_Renderers)
            any = any || (renderer->IsInScene() && renderer->IsVisibleInAnyCamera());
        animator.SetVisible(any);
    }
    else if (eventKind == kObjectEventDestroyed)
    {
        dynamic_array<Renderer*>& list = animator.m_Renderers;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == object)
            {
                // The last entry fills the gap, as order does not matter here: removing A from A,
                // B, C leaves C, B. A destroyed renderer must leave the list, or
                // StopListeningToRenderers would call into it later.
                list[i] = list.back();
                list.pop_back();
                break;
            }
    }
}

void Animator::StopListeningToRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEvent(&Animator::OnRendererEvent, this);
    m_Renderers.clear();
}

void Animator::CollectCullingRenderers()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // The old listeners go first; otherwise a renderer found again would be registered twice.
    StopListeningToRenderers();
    if (m_CullingMode == kCullAlwaysAnimate)
    {
        // An Animator that always animates needs no events, so it counts as visible and listens to
        // nothing.
        m_Visible = true;
        return;
    }
    // A walk, not recursion, as hierarchies can be thousands of levels deep.
    WalkHierarchyDepthFirst(*OwnTransform(), [this](Transform& transform) {
        if (GameObject* owner = transform.GetGameObjectPtr())
            if (auto* renderer = static_cast<Renderer*>(owner->FindComponentDerivedFrom(kClassRenderer)))
            {
                m_Renderers.push_back(renderer);
                renderer->AddEvent(&Animator::OnRendererEvent, this);
            }
        // True continues the walk into the children, whether or not this object had a renderer.
        return true;
    });
    // With nothing to draw there is nothing to become visible, and no event will arrive to change
    // this.
    if (m_Renderers.empty())
        m_Visible = false;
}

void Animator::SetVisible(bool visible)
{
    const bool wasVisible = m_Visible;
    m_Visible = visible;
    // Only the change from hidden to visible goes on, and only for a bound Animator that is
    // playing; the flag itself has been updated in every case.
    if (wasVisible || !visible || !IsPlaying() || m_PlayState == nullptr || !m_IsBound)
        return;
    const float delta = GetDeltaTimeForCatchUp();
    if (delta == 0.0f)
        return;
    // Must be read before the next line sets the first-evaluation flag, or the prepare pass would
    // run every time.
    const bool needsPrepare = m_CullingMode == kCullCompletely || m_AvatarState.memory->m_FirstEval;
    m_AvatarState.memory->m_FirstEval = true;
    if (m_OwnedControllerPlayable == nullptr)
        return;
    // Advances by one frame's delta, so that the pose is current in the frame in which the object
    // appears rather than one frame late.
    m_PlayState->Advance(delta);
    dynamic_array<DirectorJob> jobs(kMemTempAlloc);
    DirectorJob job;
    job.state = m_PlayState;
    job.player = this;
    job.root = m_OwnedControllerPlayable;
    jobs.push_back(job);
    // The prepare pass is added only when the Animator was culled completely or has not been
    // evaluated yet. The second pass always follows, over the same single job.
    if (needsPrepare)
        UpdateAnimators(jobs, true, true);
    UpdateAnimators(jobs, false, true);
}

void RegisterClassCallbacks_Animator()
{
    // The initialise and cleanup functions are passed as a pair, so the shared names built by one
    // are freed by the other; the null between them leaves that callback unused.
    RegisterClassCallbacks(Animator::kClassID, &RegisterObjectClass<Animator>, &Animator::InitializeClass, nullptr, &Animator::CleanupClass);
}
