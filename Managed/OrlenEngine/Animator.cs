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

        // The CRC-32 of the name's UTF-8 bytes, as the engine hashes state and parameter names.
        internal static int Animator_StringToHash(string name)
        {
            uint crc = 0xFFFFFFFFu;
            foreach (byte b in System.Text.Encoding.UTF8.GetBytes(name))
            {
                crc ^= b;
                for (int k = 0; k < 8; ++k)
                    crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
            }
            return (int)~crc;
        }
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
