using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using OrlenEngine.Experimental.Director;

namespace OrlenEngine
{
    // A behaviour that plays a director graph.
    public class DirectorPlayer : Behaviour
    {
    }

    // Plays an animation controller on its game object.
    public sealed class Animator : DirectorPlayer
    {
        public extern RuntimeAnimatorController runtimeAnimatorController
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        public void SetTrigger(string name) { SetTriggerString(name); }
        public void ResetTrigger(string name) { ResetTriggerString(name); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern int StringToHash(string name);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void SetTriggerString(string name);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void ResetTriggerString(string name);
    }

    // The asset base of animation controllers.
    public class RuntimeAnimatorController : Object
    {
    }

    // A clip of keyframed curves that Animators play through their controllers.
    public sealed class AnimationClip : Object
    {
    }

    // The skeleton an Animator poses: a transform hierarchy with its default pose.
    public sealed class Avatar : Object
    {
    }

    // Which clip fired an animation event, and with what weight.
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorClipInfo
    {
        private int m_ClipInstanceID;
        private float m_Weight;

        public float weight { get { return m_Weight; } }
    }

    // What a transition reports of itself: its name hashes, user-name hash, normalised time,
    // whether it leaves the any state, and two flags.
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorTransitionInfo
    {
        private int m_FullPath;
        private int m_UserName;
        private int m_Name;
        private float m_NormalizedTime;
        private bool m_AnyState;
        private int m_TransitionType;

        public int fullPathHash { get { return m_FullPath; } }
        public int userNameHash { get { return m_UserName; } }
        public int nameHash { get { return m_Name; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
        public bool anyState { get { return m_AnyState; } }
        internal bool entry { get { return (m_TransitionType & 2) != 0; } }
        internal bool exit { get { return (m_TransitionType & 4) != 0; } }
        public bool IsName(string name)
        {
            int hash = Animator.StringToHash(name);
            return hash == m_Name || hash == m_FullPath;
        }
        public bool IsUserName(string name) { return Animator.StringToHash(name) == m_UserName; }
    }

    // A bone of a human description: the model's bone name, the human trait it takes, its limits.
    [StructLayout(LayoutKind.Sequential)]
    public struct HumanLimit
    {
        private Vector3 m_Min;
        private Vector3 m_Max;
        private Vector3 m_Center;
        private float m_AxisLength;
        private int m_UseDefaultValues;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct HumanBone
    {
        private string m_BoneName;
        private string m_HumanName;
        public HumanLimit limit;

        public string boneName { get { return m_BoneName; } set { m_BoneName = value; } }
        public string humanName { get { return m_HumanName; } set { m_HumanName = value; } }
    }

    // A legacy animation's state; no legacy animation plays in this engine.
    public sealed class AnimationState
    {
    }

    // The argument of an animation event's method, filled by the engine when the event fires.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationEvent
    {
        internal float m_Time;
        internal string m_FunctionName;
        internal string m_StringParameter;
        internal Object m_ObjectReferenceParameter;
        internal float m_FloatParameter;
        internal int m_IntParameter;
        internal int m_MessageOptions;
        internal int m_Source;
        internal AnimationState m_StateSender;
        internal AnimatorStateInfo m_StateInfo;
        internal AnimatorClipInfo m_ClipInfo;

        public AnimationEvent()
        {
            m_Time = 0.0f;
            m_FunctionName = "";
            m_StringParameter = "";
            m_ObjectReferenceParameter = null;
            m_FloatParameter = 0.0f;
            m_IntParameter = 0;
            m_MessageOptions = 0;
            m_Source = 0;
            m_StateSender = null;
        }

        [Obsolete("Use stringParameter instead")]
        public string data { get { return m_StringParameter; } set { m_StringParameter = value; } }
        public string stringParameter { get { return m_StringParameter; } set { m_StringParameter = value; } }
        public float floatParameter { get { return m_FloatParameter; } set { m_FloatParameter = value; } }
        public int intParameter { get { return m_IntParameter; } set { m_IntParameter = value; } }
        public Object objectReferenceParameter { get { return m_ObjectReferenceParameter; } set { m_ObjectReferenceParameter = value; } }
        public string functionName { get { return m_FunctionName; } set { m_FunctionName = value; } }
        public float time { get { return m_Time; } set { m_Time = value; } }
        public int messageOptions { get { return m_MessageOptions; } set { m_MessageOptions = value; } }
        public bool isFiredByLegacy { get { return m_Source == 1; } }
        public bool isFiredByAnimator { get { return m_Source == 2; } }

        public AnimationState animationState
        {
            get
            {
                if (!isFiredByLegacy)
                    Debug.LogError("AnimationEvent was not fired by a legacy Animation component, animationState is not set");
                return m_StateSender;
            }
        }

        public AnimatorStateInfo animatorStateInfo
        {
            get
            {
                if (!isFiredByAnimator)
                    Debug.LogError("AnimationEvent was not fired by an Animator, animatorStateInfo is not set");
                return m_StateInfo;
            }
        }

        public AnimatorClipInfo animatorClipInfo
        {
            get
            {
                if (!isFiredByAnimator)
                    Debug.LogError("AnimationEvent was not fired by an Animator, animatorClipInfo is not set");
                return m_ClipInfo;
            }
        }

        internal int GetHash()
        {
            return m_FunctionName.GetHashCode() * 33 + m_Time.GetHashCode();
        }
    }

    // What a state reports of itself: its name, path and full-path hashes, its normalised time,
    // length, speed and speed multiplier, its tag hash and whether it loops.
    [StructLayout(LayoutKind.Sequential)]
    public struct AnimatorStateInfo
    {
        private int m_Name;
        private int m_Path;
        private int m_FullPath;
        private float m_NormalizedTime;
        private float m_Length;
        private float m_Speed;
        private float m_SpeedMultiplier;
        private int m_Tag;
        private int m_Loop;

        public int shortNameHash { get { return m_Name; } }
        public int fullPathHash { get { return m_FullPath; } }
        public float normalizedTime { get { return m_NormalizedTime; } }
        public float length { get { return m_Length; } }
        public float speed { get { return m_Speed; } }
        public float speedMultiplier { get { return m_SpeedMultiplier; } }
        public int tagHash { get { return m_Tag; } }
        public bool loop { get { return m_Loop != 0; } }
        public bool IsName(string name)
        {
            int hash = Animator_StringToHash(name);
            return hash == m_FullPath || hash == m_Name || hash == m_Path;
        }
        public bool IsTag(string tag) { return Animator_StringToHash(tag) == m_Tag; }

        internal static int Animator_StringToHash(string name) { return Animator.StringToHash(name); }
    }

    // Script objects a controller attaches to its states and sub-state machines; the engine calls
    // the methods a subclass overrides as the Animator enters, updates, leaves, moves or runs IK for
    // a state, or enters or leaves a sub-state machine. Each has a form that also receives the
    // controller playable that runs the state machine.
    public abstract class StateMachineBehaviour : ScriptableObject
    {
        public virtual void OnStateEnter(Animator animator, AnimatorStateInfo stateInfo, int layerIndex) {}
        public virtual void OnStateUpdate(Animator animator, AnimatorStateInfo stateInfo, int layerIndex) {}
        public virtual void OnStateExit(Animator animator, AnimatorStateInfo stateInfo, int layerIndex) {}
        public virtual void OnStateMove(Animator animator, AnimatorStateInfo stateInfo, int layerIndex) {}
        public virtual void OnStateIK(Animator animator, AnimatorStateInfo stateInfo, int layerIndex) {}
        public virtual void OnStateMachineEnter(Animator animator, int stateMachinePathHash) {}
        public virtual void OnStateMachineExit(Animator animator, int stateMachinePathHash) {}
        public virtual void OnStateEnter(Animator animator, AnimatorStateInfo stateInfo, int layerIndex, AnimatorControllerPlayable controller) {}
        public virtual void OnStateUpdate(Animator animator, AnimatorStateInfo stateInfo, int layerIndex, AnimatorControllerPlayable controller) {}
        public virtual void OnStateExit(Animator animator, AnimatorStateInfo stateInfo, int layerIndex, AnimatorControllerPlayable controller) {}
        public virtual void OnStateMove(Animator animator, AnimatorStateInfo stateInfo, int layerIndex, AnimatorControllerPlayable controller) {}
        public virtual void OnStateIK(Animator animator, AnimatorStateInfo stateInfo, int layerIndex, AnimatorControllerPlayable controller) {}
        public virtual void OnStateMachineEnter(Animator animator, int stateMachinePathHash, AnimatorControllerPlayable controller) {}
        public virtual void OnStateMachineExit(Animator animator, int stateMachinePathHash, AnimatorControllerPlayable controller) {}
    }
}

namespace OrlenEngine.Experimental.Director
{
    // The base of the nodes that produce an animated pose.
    public class AnimationPlayable : Playable
    {
    }

    // Runs an animation controller's state machines.
    public class AnimatorControllerPlayable : AnimationPlayable
    {
    }
}
