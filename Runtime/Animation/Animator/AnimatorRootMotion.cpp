// The Animator's own transform: the controller update with root-motion evaluation (a worker job),
// the derived motion values, target matching, root motion applied on the main thread, the IK
// callback and transforms moved by others.
#include <algorithm>
#include <cmath>
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Animator/AnimatorMath.h"
#include "Runtime/Animation/Kinetra/AvatarStages.h"
#include "Runtime/Animation/Kinetra/Human.h"
#include "Runtime/Animation/Kinetra/MotionOutput.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationSetBindings.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/RuntimeAnimatorController.h"
#include "Runtime/Animation/Playables/StateMachineBehaviourMessages.h"
#include "Runtime/Core/ObjectModel/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Core/ObjectModel/Messages/MessageDefinition.h"
#include "Runtime/Core/ObjectModel/Transform/Transform.h"

using namespace kinetra;

namespace
{
// Multiplies per axis by the avatar's scale s and by a uniform factor h. The w component becomes
// 0, so the result is an offset to rotate or add, not a placement.
float4 Scaled(const float4& v, const float4& s, float h) { return float4(v.x * s.x * h, v.y * s.y * h, v.z * s.z * h, 0.0f); }
} // namespace

// Returns a copy with its rotation renormalised, so callers can rotate by it without drift in
// length. The stored m_AvatarX stays as it is, and without avatar memory the result is a default
// xform.
xform Animator::AvatarX() const
{
    if (m_AvatarState.memory == nullptr)
        return xform();
    xform x = m_AvatarState.memory->m_AvatarX;
    x.q = QuatNormalize(x.q);
    return x;
}

// Runs the controller into the avatar's output, then derives motion from it in a fixed order:
// target matching may alter the motion, ComputeMotionOutputs publishes it, and the integration
// into the avatar's memory comes last.
void Animator::UpdateControllerAndRootMotion()
{
    // Cleared ahead of the early return below, so an Animator without input or evaluation state
    // reports no motion instead of repeating the values of its last update.
    m_DeltaPosition = Vector3f::zero;
    m_DeltaRotation = Quaternionf::identity;
    m_Velocity = Vector3f::zero;
    m_AngularVelocity = Vector3f::zero;
    AnimatorAvatarState& avatar = m_AvatarState;
    AnimatorControllerState& state = m_ControllerState;
    if (avatar.input == nullptr || state.evaluationState == nullptr)
        return;
    AvatarInput& input = *avatar.input;
    const bool ownedWithController = m_OwnedControllerPlayable != nullptr && !m_Controller.IsNull();
    const ControllerWorkspace* controllerWorkspace = ownedWithController ? m_OwnedControllerPlayable->GetWorkspace() : nullptr;
    // Bit 0 of the controller workspace's output flags asks for the IK pass. Without an owned
    // playable and a controller the pass stays off.
    input.m_IKPass = controllerWorkspace != nullptr && (controllerWorkspace->m_OutputFlags & 1) != 0;

    AvatarOutput& output = *avatar.output;
    // The copy shares the state's buffers, but its motion output and human poses are redirected to
    // the avatar's output, so the playable writes those in place. Generic values go through
    // evaluation.m_Values and are copied over afterwards.
    AnimationNodeState evaluation = *state.evaluationState;
    evaluation.m_MotionOutput = output.m_MotionOutput;
    evaluation.m_HumanPoses[0] = output.m_HumanPoses[0];
    evaluation.m_HumanPoses[1] = output.m_HumanPoses[1];
    AnimatorControllerPlayable* playable = m_OwnedControllerPlayable != nullptr ? m_OwnedControllerPlayable : m_ControllerPlayable;
    const AnimationEvaluationConstant& context = state.evaluationConstant;
    const bool motion = output.m_MotionOutput != nullptr;
    if (playable != nullptr)
    {
        playable->PrepareEvaluation(context, evaluation);
        // The mask starts out all false and selects what the copy after ProcessAnimation takes, so
        // values the playable does not mark keep what the output held before.
        ValueArrayMask::Fill(*evaluation.m_Mask, false);
        if (motion)
            output.m_MotionOutput->Reset();
        for (HumanMusclePose* pose : output.m_HumanPoses)
            if (pose != nullptr)
                HumanMusclePose::Reset(*pose);
        AnimationEvaluationWorkspace workspace;
        workspace.avatarInput = &input;
        playable->ProcessAnimation(context, workspace, evaluation);
        ValueArrayCopyMasked(*evaluation.m_Values, *output.m_Values, *evaluation.m_Mask);
        if (motion)
        {
            MotionOutput& m = *output.m_MotionOutput;
            m.m_DeltaTime = input.m_DeltaTime;
            // Without linear velocity blending the two velocities still hold movement per step and
            // are divided by the step here: 0.1 over a step of 0.02 becomes 5. A step of zero
            // gives zero velocity rather than a division by zero.
            if (!input.m_LinearVelocityBlending)
            {
                const float inverse = input.m_DeltaTime != 0.0f ? 1.0f / input.m_DeltaTime : 0.0f;
                m.m_Velocity = inverse * m.m_Velocity;
                m.m_AngularVelocity = inverse * m.m_AngularVelocity;
            }
        }
    }

    const AvatarConstant& constant = *avatar.constant;
    ComputeHumanNextAvatarX(constant, input, *avatar.memory, *avatar.workspace, output);
    const bool rootCurves = state.setBindings != nullptr && state.setBindings->core->m_HasMotionCurves;
    if (motion && constant.HasHuman())
    {
        const float h = constant.m_Human->scale;
        // The target is brought to the human's scale in place, which is why ComputeMotionOutputs
        // scales it by 1 while it multiplies the other positions by h.
        output.m_MotionOutput->m_TargetX.t = h * output.m_MotionOutput->m_TargetX.t;
        // Matching has to come before ComputeMotionOutputs, as it rewrites the velocities in the
        // motion output from which the published deltas are derived.
        MatchTargets(input.m_DeltaTime);
        ComputeMotionOutputs(h, true);
    }
    else if (motion && (constant.m_RootMotionBoneIndex != -1 || rootCurves))
        ComputeMotionOutputs(1.0f, false);
    // Root motion is integrated under the same conditions as above: a human, a root motion bone or
    // root curves in the bound clips. It follows matching, so it sees the corrected motion.
    if (motion && (constant.HasHuman() || constant.m_RootMotionBoneIndex != -1 || rootCurves))
        IntegrateGenericRootMotion(constant, input, output, *avatar.memory, *avatar.workspace);
}

// Turns the motion output, expressed in the avatar's frame, into the values scripts read. With
// targets false the target and pivot fields are left untouched.
void Animator::ComputeMotionOutputs(float humanScale, bool targets)
{
    const MotionOutput& motion = *m_AvatarState.output->m_MotionOutput;
    const xform x = AvatarX();
    const float h = humanScale;
    // Scale first, then rotate into the world. For unit scale, h = 0.9 and a turn of 90 degrees
    // about y, a delta of (0, 0, 0.1) becomes (0, 0, 0.09) and then (0.09, 0, 0).
    m_DeltaPosition = ToVector3(QuatRotate(x.q, Scaled(motion.GetDeltaPosition(), x.s, h)));
    // The delta rotation is not turned by x.q: it stays relative to the avatar's own frame, unlike
    // the position delta and both velocities.
    m_DeltaRotation = ToQuaternion(QuatNormalize(motion.GetDeltaRotation()));
    m_Velocity = ToVector3(QuatRotate(x.q, Scaled(motion.m_Velocity, x.s, h)));
    m_AngularVelocity = ToVector3(QuatRotate(x.q, motion.m_AngularVelocity));
    if (!targets)
        return;
    // The target and pivot are points, not offsets, so the avatar's position is added after
    // scaling and rotating.
    m_TargetPosition = ToVector3(x.t + QuatRotate(x.q, Scaled(motion.m_TargetX.t, x.s, 1.0f)));
    m_TargetRotation = ToQuaternion(QuatNormalize(QuatNormalize(QuatMul(x.q, motion.m_TargetX.q))));
    m_PivotPosition = ToVector3(x.t + QuatRotate(x.q, Scaled(m_AvatarState.memory->m_Pivot, x.s, h)));
}

// Only records the request; MatchTargets carries it out during later updates. Times are normalised
// state times, and a startTime below zero means that no match is pending.
void Animator::MatchTarget(const Vector3f& position, const Quaternionf& rotation, int32_t target, const Vector3f& positionWeight,
                           float rotationWeight, float startTime, float endTime)
{
    m_MatchTargetPosition = position;
    m_MatchTargetRotation = rotation;
    m_MatchPositionWeight = positionWeight;
    m_MatchRotationWeight = rotationWeight;
    m_MatchStartTime = startTime;
    AnimatorStateInfo info;
    // Remembers the state playing on layer 0, so that MatchTargets can tell when the layer has
    // left it.
    if (m_OwnedControllerPlayable != nullptr && m_OwnedControllerPlayable->GetStateInfo(0, 0, info))
        m_MatchStateHash = int32_t(info.m_FullPath);
    if (m_AvatarState.input != nullptr)
    {
        m_AvatarState.input->m_TargetIndex = target;
        m_AvatarState.input->m_TargetTime = endTime;
    }
}

// Bends the step's root delta so that the chosen body part arrives at the requested place by the
// target time. A share of the remaining offset is added in each update until the full share has
// been applied.
void Animator::MatchTargets(float deltaTime)
{
    AnimatorStateInfo info;
    const bool haveLayer = m_OwnedControllerPlayable != nullptr && m_OwnedControllerPlayable->GetLayerCount() > 0 &&
                           m_OwnedControllerPlayable->GetStateInfo(0, 0, info);
    const auto carries = [&](uint32_t hash) {
        return uint32_t(m_MatchStateHash) == info.m_FullPath || uint32_t(m_MatchStateHash) == info.m_Name ||
               uint32_t(m_MatchStateHash) == info.m_Path || uint32_t(m_MatchStateHash) == hash;
    };
    // A pending match is completed at once when its state is no longer playing undisturbed: there
    // is no layer to ask, the layer is in transition, or its current state is not the remembered
    // one.
    m_MatchCompleteNow = m_MatchStartTime >= 0.0f &&
                         (!haveLayer || m_OwnedControllerPlayable->IsLayerInTransition(0) || !carries(info.m_FullPath));
    if (m_MatchStartTime < 0.0f || m_ControllerState.genericBindings == nullptr)
        return;
    const float n = haveLayer ? info.m_NormalizedTime : 0.0f;
    const float length = haveLayer && info.m_Length != 0.0f ? info.m_Length : 1.0f;
    // Before the start time the animation's own motion stands, unless the match must be completed
    // now.
    if (n < m_MatchStartTime && !m_MatchCompleteNow)
        return;
    const AvatarInput& input = *m_AvatarState.input;
    const float remaining = std::max(input.m_TargetTime - n, 0.0f);
    // The share is this step's normalised length over the normalised time left. In a 2 second
    // state at 0.5 with target time 0.7, a step of 0.02 is 0.01 of the state, so 0.01 / 0.2 = 5
    // percent of the offset. The share grows as time runs out and is 1 once none remains.
    const float fraction = remaining == 0.0f ? 1.0f : (deltaTime / length) / remaining;
    MotionOutput& motion = *m_AvatarState.output->m_MotionOutput;
    float d = std::clamp(fraction, 0.0f, 1.0f);
    xform part = motion.m_TargetX;
    if (m_MatchCompleteNow)
    {
        // An early completion takes the whole offset in this step. It measures from the part's
        // place in the current pose, since the pose at the target time will not be reached: index
        // 0 is the root itself, 1 the body's root transform and 2 to 5 are goals 0 to 3.
        d = 1.0f;
        const HumanMusclePose* pose = m_AvatarState.output->m_HumanPoses[0];
        if (input.m_TargetIndex == 0)
            part = xform();
        else if (input.m_TargetIndex == 1 && pose != nullptr)
            part = pose->rootTransform;
        else if (input.m_TargetIndex >= 2 && input.m_TargetIndex <= 5 && pose != nullptr)
            part = pose->goals[input.m_TargetIndex - 2].transform;
        // The current pose's goal carries the goal's fixed offset; the clip's target pose does not.
        if (input.m_TargetIndex >= 2 && input.m_TargetIndex <= 5)
            part.q = QuatMul(part.q, GoalOffsetRotation(input.m_TargetIndex - 2));
    }
    const xform x = AvatarX();
    const float h = m_AvatarState.constant->HasHuman() ? m_AvatarState.constant->m_Human->scale : 1.0f;
    xform delta = motion.GetDeltaX();
    // Position: the offset to the target in the avatar's frame, weighed per axis.
    const float4 local = QuatRotate(QuatConj(x.q), ToFloat4(m_MatchTargetPosition, 0.0f) - x.t);
    // Dividing by the avatar's scale and h undoes the multiplication ComputeMotionOutputs applies
    // later, so the target is in the units of the motion delta.
    const float4 target(local.x / (x.s.x * h), local.y / (x.s.y * h), local.z / (x.s.z * h), 0.0f);
    const float4 offset = target - part.t;
    // The correction is added to the animation's delta, not put in its place. An axis with weight
    // 0 keeps exactly the movement the clip gives it.
    delta.t = delta.t + float4(offset.x * d * m_MatchPositionWeight.x, offset.y * d * m_MatchPositionWeight.y,
                               offset.z * d * m_MatchPositionWeight.z, 0.0f);
    // Rotation: the shorter arc from the part's rotation to the target's, partly.
    float4 correction = QuatNormalize(QuatMul(QuatMul(QuatConj(x.q), ToFloat4(m_MatchTargetRotation)), QuatConj(part.q)));
    // q and -q are the same rotation, but blending from identity towards the one with negative w
    // would take the long way round.
    if (correction.w < 0.0f)
        correction = -correction;
    const float w = d * m_MatchRotationWeight;
    // A weighted blend from identity, normalised again because a component-wise blend shortens the
    // quaternion. With w = 0 the correction is identity and the clip's rotation stands.
    correction = QuatNormalize(Lerp(float4(0, 0, 0, 1), correction, w));
    delta.q = QuatNormalize(QuatMul(correction, delta.q));
    // Written back as velocities, the form from which the published deltas and the root
    // integration are then taken.
    motion.SetVelocities(delta);
    // The full share has been applied, so the request is closed; a start time of -1 makes later
    // updates return early.
    if (d >= 1.0f)
        m_MatchStartTime = -1.0f;
}

// Places the object after an update. During playback the recorded placement is written without
// callbacks; otherwise scripts and state behaviours are asked first, and the built-in move runs if
// none of them handles it.
void Animator::ApplyRootMotion()
{
    Transform* transform = OwnTransform();
    GameObject* gameObject = GetGameObjectPtr();
    if (transform == nullptr || gameObject == nullptr)
        return;
    // ApplyBuiltinRootMotion does nothing unless this flag is set, so it has an effect only while
    // a move is being handled. The flag is cleared at the end.
    m_CallbackFlags |= kInAnimatorMove;
    const bool playback = IsPlayingBack();
    const AnimatorGenericBindings* bindings = m_ControllerState.genericBindings;
    auto writeRoot = [&] {
        if (bindings == nullptr || m_AvatarState.output == nullptr || m_AvatarState.output->m_Values == nullptr)
            return;
        const bool positionOrRotation = bindings->rootPositionIndex >= 0 || bindings->rootRotationIndex >= 0;
        // Nothing is written if no root scale is bound and either root motion owns the position
        // and rotation or neither of them is bound. A bound root scale is written even with root
        // motion on.
        if ((m_ApplyRootMotion || !positionOrRotation) && bindings->rootScaleIndex < 0)
            return;
        WriteRootTransformBindings(*bindings, *m_AvatarState.output->m_Values, *transform, m_ApplyRootMotion);
    };
    if (playback)
    {
        if (m_ApplyRootMotion)
        {
            const xform x = AvatarX();
            transform->SetPositionAndRotation(ToVector3(x.t), ToQuaternion(x.q));
        }
        writeRoot();
    }
    else
    {
        bool handled = false;
        if (gameObject->HandlesMessage(kOnAnimatorMove))
        {
            gameObject->DispatchMessage(kOnAnimatorMove);
            handled = true;
        }
        {
            DisallowImmediateDestroyScope scope;
            // The dispatch stands on the left of ||, so state behaviours receive the move even
            // when the GameObject has already handled it.
            handled = DispatchStateMessages(kStateMessageMove) || handled;
        }
        if (!handled)
        {
            if (m_ApplyRootMotion)
                ApplyBuiltinRootMotion();
            writeRoot();
        }
    }
    // The next update starts where scripts or physics left the object.
    if (m_AvatarState.memory != nullptr)
    {
        // Position and rotation are read back in the callback and built-in cases alike. The scale
        // is not touched here; OnTransformChanged keeps it current.
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        m_AvatarState.memory->m_AvatarX.t = ToFloat4(position, 0.0f);
        m_AvatarState.memory->m_AvatarX.q = ToFloat4(rotation);
    }
    m_CallbackFlags &= ~uint32_t(kInAnimatorMove);
}

// Offers the move to the GameObject's other components first and sets the transform itself only if
// none marks the record as handled.
void Animator::ApplyBuiltinRootMotion()
{
    const bool playback = IsPlayingBack();
    Transform* transform = OwnTransform();
    if (playback || (m_CallbackFlags & kInAnimatorMove) == 0 || transform == nullptr)
        return;
    AnimatorMoveBuiltinRecord record;
    record.deltaPosition = m_DeltaPosition;
    // An unbound Animator offers no rotation and no gravity weight. Testing m_IsBound first also
    // keeps the next line from reaching into the avatar's output.
    record.deltaRotation = m_IsBound ? ToQuaternion(QuatNormalize(ToFloat4(m_DeltaRotation))) : Quaternionf::identity;
    record.gravityWeight = m_IsBound && m_AvatarState.output->m_MotionOutput != nullptr ? m_AvatarState.output->m_MotionOutput->m_GravityWeight : 0.0f;
    MessageData data;
    data.type = kMessageParameterRootMotion;
    // The payload points to a record on this stack frame, so a receiver may use it, and set
    // handled in it, only during the dispatch.
    data.payload = reinterpret_cast<intptr_t>(&record);
    GetGameObjectPtr()->DispatchMessage(kOnAnimatorMoveBuiltin, &data);
    if (record.handled)
        return;
    const AnimatorGenericBindings* bindings = m_ControllerState.genericBindings;
    // A RectTransform without any root movement is left alone, so a position set on it by other
    // means is not overwritten in each update.
    if (bindings != nullptr && bindings->usesRectTransform && m_Velocity == Vector3f::zero && m_AngularVelocity == Vector3f::zero)
        return;
    const xform x = AvatarX();
    // Writes the avatar's absolute placement rather than adding the deltas to the transform, so
    // calling this twice within a callback does not move the object twice.
    transform->SetPositionAndRotation(ToVector3(x.t), ToQuaternion(x.q));
}

// Sends the message for the current state of each layer. The result is true if at least one
// behaviour handled it, and a handled message still goes on to the remaining layers and playables.
bool Animator::DispatchStateMessages(uint32_t message)
{
    bool handled = false;
    for (AnimatorControllerPlayable* playable : m_StatePlayables)
    {
        if (!playable->HasBehaviours())
            continue;
        for (uint32_t layer = 0; layer < playable->GetLayerCount(); ++layer)
        {
            AnimatorStateInfo info;
            if (playable->GetStateInfo(int32_t(layer), 0, info))
                handled = SendStateMessage(playable->GetHost(), info, int32_t(layer), message) || handled;
        }
    }
    return handled;
}

// Sends the IK callback for one layer, first to the GameObject and then to that layer's state
// behaviours. Unlike a move, IK has no built-in fallback, so whether it was handled is not
// tracked.
void Animator::DoIKPass(int32_t layer)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    m_CallbackFlags |= kInAnimatorIK;
    if (gameObject->HandlesMessage(kOnAnimatorIK))
    {
        MessageData data = MessageData::FromInt(layer);
        gameObject->DispatchMessage(kOnAnimatorIK, &data);
    }
    {
        DisallowImmediateDestroyScope scope;
        for (AnimatorControllerPlayable* playable : m_StatePlayables)
        {
            AnimatorStateInfo info;
            if (playable->HasBehaviours() && playable->GetStateInfo(layer, 0, info))
                SendStateMessage(playable->GetHost(), info, layer, kStateMessageIK);
        }
    }
    m_CallbackFlags &= ~uint32_t(kInAnimatorIK);
}

// Keeps the avatar's placement in step with moves made from outside; otherwise the next update
// would start from the old place. Bit 1 is position, 2 rotation and 8 scale: a mask of 9 refreshes
// position and scale, and one of 4 changes nothing.
void Animator::OnTransformChanged(uint32_t mask)
{
    Transform* transform = OwnTransform();
    if (!m_IsBound || transform == nullptr || m_AvatarState.memory == nullptr)
        return;
    xform& x = m_AvatarState.memory->m_AvatarX;
    // When both changed they are fetched in one call instead of two.
    if ((mask & 3u) == 3u)
    {
        Vector3f position;
        Quaternionf rotation;
        transform->GetPositionAndRotation(position, rotation);
        x.t = ToFloat4(position, 0.0f);
        x.q = ToFloat4(rotation);
    }
    else if ((mask & 1u) != 0)
        x.t = ToFloat4(transform->GetPosition(), 0.0f);
    else if ((mask & 2u) != 0)
        x.q = ToFloat4(transform->GetRotation());
    if ((mask & 8u) != 0)
        x.s = ToFloat4(transform->GetLossyScale(), 1.0f);
}
