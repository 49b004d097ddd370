// State-machine behaviours for the behaviour-message tests: each writes what it receives into one log.
using System;
using OrlenEngine;
using OrlenEngine.Experimental.Director;

namespace OrlenTests
{
    public static class StateLog
    {
        static string s_Text = "";
        public static void Add(string entry) { s_Text += (s_Text.Length == 0 ? "" : "|") + entry; }
        public static string Take() { string text = s_Text; s_Text = ""; return text; }
        public static bool Has(string entry) { return s_Text.Contains(entry); }
    }

    public class EnterLogger : StateMachineBehaviour
    {
        public override void OnStateEnter(Animator animator, AnimatorStateInfo stateInfo, int layerIndex)
        {
            StateLog.Add("enter " + layerIndex + " " + stateInfo.normalizedTime + " " + (animator != null));
        }
        public override void OnStateExit(Animator animator, AnimatorStateInfo stateInfo, int layerIndex)
        {
            StateLog.Add("exit " + layerIndex);
        }
    }

    public class ControllerEnterLogger : StateMachineBehaviour
    {
        public override void OnStateEnter(Animator animator, AnimatorStateInfo stateInfo, int layerIndex,
                                          AnimatorControllerPlayable controller)
        {
            StateLog.Add("enter with controller " + (controller != null));
        }
    }

    public class ThrowingEnter : StateMachineBehaviour
    {
        public override void OnStateEnter(Animator animator, AnimatorStateInfo stateInfo, int layerIndex)
        {
            throw new InvalidOperationException("entering");
        }
    }

    // Stands for a behaviour that takes the controller away: the test's sender turns invalid once
    // the log says "remove".
    public class RemovingEnter : StateMachineBehaviour
    {
        public override void OnStateEnter(Animator animator, AnimatorStateInfo stateInfo, int layerIndex)
        {
            StateLog.Add("remove");
        }
    }

    public class MachineLogger : StateMachineBehaviour
    {
        public override void OnStateMachineEnter(Animator animator, int stateMachinePathHash)
        {
            StateLog.Add("machine enter " + stateMachinePathHash);
        }
        public override void OnStateMachineExit(Animator animator, int stateMachinePathHash, AnimatorControllerPlayable controller)
        {
            StateLog.Add("machine exit " + stateMachinePathHash + " " + (controller != null));
        }
    }
}

namespace OrlenTests
{
    // One object serves every Animator that plays its controller.
    [OrlenEngine.SharedBetweenAnimators]
    public class SharedStateBehaviour : OrlenEngine.StateMachineBehaviour
    {
    }
}

namespace OrlenTests
{
    // Says when its life cycle runs.
    public class TemplateProbe : OrlenEngine.StateMachineBehaviour
    {
        void Awake() { StateLog.Add("awake"); }
        void OnEnable() { StateLog.Add("enable"); }
    }

    [OrlenEngine.SharedBetweenAnimators]
    public class SharedTemplateProbe : OrlenEngine.StateMachineBehaviour
    {
        void Awake() { StateLog.Add("shared awake"); }
        void OnEnable() { StateLog.Add("shared enable"); }
    }
}
