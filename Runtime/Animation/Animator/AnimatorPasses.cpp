// The Animator's two passes over a director stage's batch: prepare (controller update, root
// motion, events, behaviour messages) and process (humanoid stages, IK callbacks, writes).
#include <algorithm>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorMath.h"
#include "Runtime/Animation/Director/DirectorPlayState.h"
#include "Runtime/Animation/Kinetra/AvatarStages.h"
#include "Runtime/Animation/Kinetra/ClipTransfers.h"
#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ManagerTable.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ObjectCasts.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Time/TimeManager.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

using namespace kinetra;

// The per-Animator steps the passes run as worker jobs.
struct AnimatorPass
{
    // userData is an array of Animator pointers and index picks one. Prepare schedules this over
    // its worker list, and also calls it directly with the address of a single entry and index 0.
    static void ControllerUpdate(void* userData, unsigned index)
    {
        Animator& animator = *static_cast<Animator**>(userData)[index];
        animator.UpdateControllerAndRootMotion();
        dynamic_array<AnimationEventInterval> intervals(kMemTempAlloc);
        if (animator.m_ControllerPlayable != nullptr)
            animator.m_ControllerPlayable->CollectAnimationEvents(intervals, 1.0f);
        for (const AnimationEventInterval& interval : intervals)
        {
            // Events are only queued here, because this may run on a worker; Prepare fires them on
            // its own thread once the jobs are done.
            QueuedAnimationEvents queued;
            queued.events = interval.clip != nullptr ? interval.clip->GetEvents(queued.eventCount) : nullptr;
            queued.stateInfo = interval.stateInfo;
            queued.clipInfo = {interval.clipInstanceID, interval.weight};
            // A direction of exactly 0 counts as forwards.
            queued.backwards = interval.direction < 0.0f;
            queued.from = interval.from;
            queued.to = interval.to;
            if (queued.eventCount != 0)
                animator.m_EventsToFire.push_back(queued);
        }
        animator.CollectStatePlayables();
    }

    // True when no more than one layer of the Animator's own controller can contribute: no
    // controller, no owned playable, no constant, or exactly one layer. Two layers give false.
    static bool SinglePose(Animator& animator)
    {
        const AnimatorControllerPlayable* owned = animator.m_OwnedControllerPlayable;
        return animator.m_Controller.IsNull() || owned == nullptr || owned->GetConstant() == nullptr ||
               owned->GetConstant()->m_LayerCount == 1;
    }

    static void HumanPose(void* userData, unsigned index)
    {
        Animator& a = *static_cast<Animator**>(userData)[index];
        AnimatorAvatarState& s = a.m_AvatarState;
        EvaluateHumanPoseStage(*s.constant, *s.input, *s.output, *s.memory, *s.workspace, SinglePose(a));
    }

    static void HumanIK(void* userData, unsigned index)
    {
        Animator& a = *static_cast<Animator**>(userData)[index];
        AnimatorAvatarState& s = a.m_AvatarState;
        // Process sets this flag for every human in the first round and afterwards only for those
        // whose IK callback ran in that round.
        if (!s.workspace->m_RunIKStage)
            return;
        ApplyHumanIKStage(*s.constant, *s.input, *s.output, *s.memory, *s.workspace, s.workspace->m_ComputeDefaultHints);
        WriteHumanPoseToAvatarPose(*s.constant, *s.input, *s.output, *s.memory, *s.workspace);
    }

    static void Write(void* userData, unsigned index)
    {
        Animator& a = *static_cast<Animator**>(userData)[index];
        AnimatorAvatarState& s = a.m_AvatarState;
        // The pending flag makes a repeated Write harmless: it is cleared on the first run, so the
        // closing Write over all Animators skips humans already written.
        if (s.workspace == nullptr || !s.workspace->m_WritePending)
            return;
        s.workspace->m_WritePending = false;
        const AnimatorGenericBindings* bindings = a.m_ControllerState.genericBindings;
        if (bindings == nullptr)
            return;
        const AvatarConstant& avatar = *s.constant;
        // With a Transform hierarchy the result goes straight to the Transforms. Without one it
        // becomes a global skeleton pose, from which Process later fills the exposed transforms.
        if (a.m_HasTransformHierarchy)
        {
            if (avatar.HasHuman() && s.output->m_SkeletonPose != nullptr)
                WriteSkeletonPoseToTransforms(s.transforms, *s.output->m_SkeletonPose, 1);
            WriteTransformBindings(*bindings, *s.output->m_Values, a.OwnTransform());
            return;
        }
        const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
        if (skeleton == nullptr || skeleton->nodeCount == 0 || s.output->m_SkeletonPose == nullptr)
            return;
        const int32_t* humanNodes = avatar.HasHuman() ? avatar.m_AvatarToHumanIndices.Get() : nullptr;
        SkeletonPoseFromValues(*skeleton, *avatar.m_DefaultPose, *s.output->m_Values, bindings->nodeBindings.data(),
                               *s.output->m_SkeletonPose, humanNodes, 1);
        // The root takes the avatar's transform before the conversion to global space, so that the
        // nodes below it inherit the placement.
        if (!avatar.HasHuman())
            (*s.output->m_SkeletonPose)[0] = s.memory->m_AvatarX;
        // Converts in place, so the local pose is gone afterwards. The ready flag set next holds
        // until the following Prepare clears it.
        SkeletonPoseLocalToGlobal(*skeleton, *s.output->m_SkeletonPose, *s.output->m_SkeletonPose);
        s.memory->m_SkeletonPoseOutputReady = true;
    }

    // Returns only when every job has finished. Stages passed to it one after another therefore
    // never overlap, and the pointer array may be a local of the caller.
    static void RunJobs(JobForEachFunction function, dynamic_array<Animator*>& animators)
    {
        if (animators.empty())
            return;
        JobGroupHandle group;
        ScheduleJobForEach(group, function, animators.data(), int(animators.size()));
        WaitForJobGroup(group);
    }

    // The first job's frame times stand for the whole batch: a time of 10.02 after 10.00 gives
    // 0.02, and an empty batch gives 0.
    static float BatchDelta(const dynamic_array<DirectorJob>& jobs)
    {
        return jobs.empty() ? 0.0f : float(jobs[0].state->frameData.time - jobs[0].state->frameData.previousTime);
    }

    // Picks the Animators to run, sets their input, updates the controllers, then fires events and
    // applies root motion on the calling thread. Force admits disabled Animators, but not
    // uninitialized ones.
    static void Prepare(dynamic_array<DirectorJob>& jobs, bool force)
    {
        const float batchDelta = BatchDelta(jobs);
        dynamic_array<Animator*> kept(kMemTempAlloc);
        for (DirectorJob& job : jobs)
        {
            Animator* animator = ObjectCast<Animator>(job.player);
            if (animator == nullptr)
                continue;
            // Done before the filters, so a skipped Animator still learns its current playable, or
            // null when the job's root is not a controller playable.
            animator->UseCurrentControllerPlayable(dynamic_cast<AnimatorControllerPlayable*>(job.root));
            // Without its records (out of memory) the Animator plays nothing.
            if (!(animator->GetEnabled() || force) || !animator->IsInitialized() || animator->m_AvatarState.memory == nullptr)
                continue;
            // m_FirstEval lets an invisible Animator through, so it is prepared until Process has
            // handled it once with a delta other than 0.
            if (animator->m_CullingMode == Animator::kCullCompletely && !animator->m_AvatarState.memory->m_FirstEval && !animator->m_Visible)
                continue;
            kept.push_back(animator);
        }
        const TimeManager* time = GetTimeManagerPtr();
        for (Animator* animator : kept)
        {
            float delta = batchDelta;
            // Unscaled time applies only while playing and with a time manager; otherwise the
            // batch delta is used.
            if (animator->m_UpdateMode == Animator::kUpdateUnscaledTime && IsPlaying() && time != nullptr)
                delta = float(time->GetUnscaledDeltaTime());
            animator->UpdateControllerInput(delta);
            WaitForJobGroup(animator->m_EvaluationFence);
            // Tested again because UpdateControllerInput may seek a recording, and a seek whose
            // allocation fails leaves memory null.
            if (animator->m_AvatarState.memory != nullptr)
                animator->m_AvatarState.memory->m_SkeletonPoseOutputReady = false;
        }
        // A failed playback seek leaves an Animator unbound: no job may run on it.
        kept.erase(std::remove_if(kept.begin(), kept.end(), [](Animator* a) { return !a->m_IsBound || a->m_AvatarState.memory == nullptr; }),
                   kept.end());
        // Controllers whose behaviours the state machines call stay on this thread.
        dynamic_array<Animator*> workers(kMemTempAlloc);
        for (size_t i = 0; i < kept.size(); ++i)
        {
            AnimatorControllerPlayable* playable = kept[i]->m_ControllerPlayable;
            // These run here one by one before the workers start, so no worker job is active while
            // their behaviours are called.
            if (playable != nullptr && playable->HasBehaviours())
                ControllerUpdate(&kept[i], 0);
            else
                workers.push_back(kept[i]);
        }
        RunJobs(&ControllerUpdate, workers);
        {
            DisallowImmediateDestroyScope scope;
            // m_IsBound is read afresh for each Animator here and again below, so one that becomes
            // unbound along the way gets neither events nor root motion. The scope covers only the
            // event loop.
            for (Animator* animator : kept)
                if (animator->m_IsBound)
                    animator->FireAnimationEvents();
        }
        for (Animator* animator : kept)
        {
            if (!animator->m_IsBound)
                continue;
            animator->ApplyRootMotion();
            for (AnimatorControllerPlayable* playable : animator->m_StatePlayables)
                playable->MarkEvaluated();
        }
    }

    // Poses and writes the visible Animators: humans first get pose, IK and write, then one
    // further round per layer for IK callbacks; the remaining writes and the property updates
    // follow.
    static void Process(dynamic_array<DirectorJob>& jobs, bool force)
    {
        const float batchDelta = BatchDelta(jobs);
        dynamic_array<Animator*> all(kMemTempAlloc);
        dynamic_array<Animator*> humans(kMemTempAlloc);
        int32_t ikPasses = 0;
        for (DirectorJob& job : jobs)
        {
            Animator* animator = ObjectCast<Animator>(job.player);
            if (animator == nullptr || !(animator->GetEnabled() || force) || !animator->IsInitialized() || !animator->m_Visible)
                continue;
            // ControllerUpdate normally fills this list; an empty one is collected here.
            if (animator->m_StatePlayables.empty())
                animator->CollectStatePlayables();
            // The round count is the largest layer count in the batch: playables with 1 and 3
            // layers give 3 rounds, and the per-layer test below leaves the shorter one out of the
            // last two.
            for (AnimatorControllerPlayable* playable : animator->m_StatePlayables)
                ikPasses = std::max(ikPasses, int32_t(playable->GetLayerCount()));
            AvatarWorkspace& workspace = *animator->m_AvatarState.workspace;
            if (animator->m_AvatarState.constant->HasHuman())
            {
                humans.push_back(animator);
                workspace.m_ComputeDefaultHints = true;
                workspace.m_RunIKStage = true;
            }
            workspace.m_WritePending = true;
            all.push_back(animator);
        }
        // The order matters: IK corrects the finished pose, and the write puts it in place before
        // any DoIKPass callback of the rounds below.
        RunJobs(&HumanPose, humans);
        RunJobs(&HumanIK, humans);
        RunJobs(&Write, humans);
        for (int32_t layer = 0; layer < ikPasses && !humans.empty(); ++layer)
        {
            for (Animator* animator : humans)
            {
                bool ran = false;
                // The range test comes first, and once one playable has asked for the pass the
                // rest are not consulted, so DoIKPass runs at most once per Animator and layer.
                for (AnimatorControllerPlayable* playable : animator->m_StatePlayables)
                    ran = ran || (uint32_t(layer) < playable->GetLayerCount() && IKEnabledOnLayer(*playable, layer));
                if (ran)
                    animator->DoIKPass(layer);
                AvatarWorkspace& workspace = *animator->m_AvatarState.workspace;
                // Default hints belong to the first solve only. Without a callback both other
                // flags are false, and the jobs below pass this Animator by, keeping its earlier
                // result.
                workspace.m_ComputeDefaultHints = false;
                workspace.m_RunIKStage = ran;
                workspace.m_WritePending = ran;
            }
            RunJobs(&HumanIK, humans);
            RunJobs(&Write, humans);
        }
        // Humans have cleared their pending flag by now, so this writes the others.
        RunJobs(&Write, all);

        DisallowImmediateDestroyScope scope;
        for (Animator* animator : all)
        {
            GameObject* gameObject = animator->GetGameObjectPtr();
            if (gameObject == nullptr || !gameObject->IsActive())
                continue;
            animator->WriteFloatProperties();
            animator->WritePPtrProperties();
            // Read again after the property writes; an unbound Animator must not reach its avatar
            // state below.
            if (!animator->m_IsBound)
                continue;
            AnimatorAvatarState& s = animator->m_AvatarState;
            if (animator->m_HasTransformHierarchy)
                animator->OwnTransform()->SendPendingChanges();
            else if (s.output->m_SkeletonPose != nullptr)
                WriteExposedTransforms(s.transforms, *s.output->m_SkeletonPose);
            animator->RecordAnimatorFrame(batchDelta);
            // A batch with no time step, such as a delta of 0, does not count as the first
            // evaluation.
            if (batchDelta != 0.0f)
                s.memory->m_FirstEval = false;
        }
    }

    // Whether a layer's current state asks for the IK pass.
    static bool IKEnabledOnLayer(const AnimatorControllerPlayable& playable, int32_t layer)
    {
        // The answer is the layer's m_IKPass flag. The layer is range-checked against the constant
        // before the array is read, and a playable without a constant never asks for the pass.
        const ControllerConstant* constant = playable.GetConstant();
        return constant != nullptr && uint32_t(layer) < constant->m_LayerCount && constant->m_LayerArray[layer]->m_IKPass;
    }
};

void Animator::UpdateAnimators(dynamic_array<DirectorJob>& jobs, bool prepare, bool force)
{
    if (prepare)
        AnimatorPass::Prepare(jobs, force);
    else
        AnimatorPass::Process(jobs, force);
}
