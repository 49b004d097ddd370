// Script classes for the tests of the script manager, the method cache, start-up methods and the
// attribute helpers.
using System;
using System.Collections;
using System.Reflection;
using System.Runtime.CompilerServices;
using OrlenEngine;

namespace OrlenTests
{
    // --- Method cache --------------------------------------------------------------------------

    public class BaseMover : MonoBehaviour
    {
        void Update() { }
        void FixedUpdate() { }
    }

    public class DerivedMover : BaseMover
    {
        void Update() { }
        static void LateUpdate() { }
    }

    public class SlotScript : MonoBehaviour
    {
        IEnumerator Start() { yield break; }
        IEnumerator Update() { yield break; }
        void Awake(int value) { }
        void OnEnable() { }
        void OnRenderImage(Texture source, Texture destination) { }
        void OnAudioFilterRead(float[] data, int channels) { }
    }

    public class WrongSignatureScript : MonoBehaviour
    {
        void OnRenderImage(RenderTexture source) { }
        void OnAudioFilterRead(int[] data, int channels) { }
    }

    public class MessageScript : MonoBehaviour
    {
        void OnCollisionEnter(object collision) { }
        void OnTriggerExit(int a, int b) { }
        void OnBecameVisible(int unexpected) { }
        void OnBecameInvisible() { }
        void OnApplicationPause(bool paused) { }
        void OnLevelWasLoaded(string level) { }
        void OnParticleCollision(OrlenEngine.Object other) { }
        void OnJointBreak(float force) { }
    }

    public class WrongParticleScript : MonoBehaviour
    {
        void OnParticleCollision(Component other) { }
    }

    public abstract class AbstractScript : MonoBehaviour
    {
        void Update() { }
    }

    // Its object reference sits at an odd offset: the runtime refuses to lay the class out, so although
    // it is a usable script class no instance of it can be made.
    [System.Runtime.InteropServices.StructLayout(System.Runtime.InteropServices.LayoutKind.Explicit)]
    public class MisalignedFieldScript : MonoBehaviour
    {
        [System.Runtime.InteropServices.FieldOffset(1)] object m_Reference;
        [System.Runtime.InteropServices.FieldOffset(8)] int m_Number;

        public override string ToString() { return m_Reference + " " + m_Number; }
    }

    public class GenericScript<T> : MonoBehaviour
    {
    }

    public class NotAScript
    {
        void Update() { }
    }

    public class DataScript : ScriptableObject
    {
        void OnEnable() { }
    }

    public class StateScript : StateMachineBehaviour
    {
        void OnStateEnter(object animator, object stateInfo, int layerIndex) { }
        void OnStateExit(object animator, object stateInfo, int layerIndex, object playable, int extra) { }
        void OnStateMachineEnter(object animator, int stateMachinePathHash) { }
        void OnStateIK(object animator, object stateInfo, string layerIndex) { }
    }

    public class NotAStateScript : MonoBehaviour
    {
        void OnStateEnter(object animator, object stateInfo, int layerIndex) { }
    }

    public class KeyOuter
    {
        public class Inner : MonoBehaviour
        {
        }
    }

    // --- Start-up methods ----------------------------------------------------------------------

    public static class StartupMethods
    {
        static string s_Calls = "";

        public static string TakeCalls()
        {
            string calls = s_Calls;
            s_Calls = "";
            return calls;
        }

        internal static void Record(string call) { s_Calls += call; }

        static void First() { s_Calls += "First;"; }
        static void Second() { s_Calls += "Second;"; }
        static void Throws()
        {
            s_Calls += "Throws;";
            throw new InvalidOperationException("start-up failed");
        }

        // Empties the native manager's lists while they run.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ClearStartupLists();

        static void Clears()
        {
            s_Calls += "Clears;";
            ClearStartupLists();
        }
    }

    public class StartupBase
    {
        static void Inherited() { StartupMethods.Record("Inherited;"); }
    }

    public class StartupDerived : StartupBase
    {
    }

    // --- Script manager ------------------------------------------------------------------------

    public static class ScriptManagerProbe
    {
        // The handlers of the domain's unhandled-exception event that the named class declares.
        public static int CountUnhandledExceptionHandlersOf(string declaringType)
        {
            FieldInfo field = typeof(AppDomain).GetField("UnhandledException", BindingFlags.NonPublic | BindingFlags.Instance);
            Delegate handlers = field != null ? (Delegate)field.GetValue(AppDomain.CurrentDomain) : null;
            if (handlers == null)
                return 0;
            int count = 0;
            foreach (Delegate handler in handlers.GetInvocationList())
            {
                if (handler.Method.DeclaringType.FullName == declaringType)
                    ++count;
            }
            return count;
        }
    }

    // --- Attribute helpers and reflective calls ------------------------------------------------

    [NeedsComponents(typeof(Camera))]
    public class NeedsDirect : MonoBehaviour { }

    public class MiddleBehaviour : MonoBehaviour { }

    [NeedsComponents(typeof(Camera))]
    public class NeedsDeep : MiddleBehaviour { }

    [NeedsComponents(typeof(Texture))]
    public class NeedsBase : MonoBehaviour { }

    [NeedsComponents(typeof(Camera), m_Type1 = typeof(RenderTexture))]
    public class NeedsDerived : NeedsBase { }

    [NeedsComponents(typeof(Camera))]
    [NeedsComponents(typeof(Texture))]
    public class NeedsTwice : MonoBehaviour { }

    [SingleInstanceComponent]
    public class SingleBase : MonoBehaviour { }

    [SingleInstanceComponent]
    public class SingleDerived : SingleBase { }

    public class SingleLeaf : SingleDerived { }

    [RunInEditor]
    public class EditorBase : MonoBehaviour { }

    public class EditorLeaf : EditorBase { }

    // Audits the engine assembly: every internal-call method carries InternalCallMarkerAttribute.
    public static class InternalCallAudit
    {
        const BindingFlags kEveryMethod = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static |
                                          BindingFlags.Instance | BindingFlags.DeclaredOnly;

        // "<marked> marked" followed by the names of unmarked internal calls.
        public static string Report()
        {
            int marked = 0;
            string unmarked = "";
            foreach (Type type in typeof(OrlenEngine.Object).Assembly.GetTypes())
            {
                foreach (MethodInfo method in type.GetMethods(kEveryMethod))
                {
                    if ((method.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) == 0)
                        continue;
                    if (method.GetCustomAttributes(typeof(InternalCallMarkerAttribute), false).Length != 0)
                        ++marked;
                    else
                        unmarked += " " + type.FullName + "." + method.Name;
                }
            }
            return marked + " marked" + unmarked;
        }
    }

    public class Reflected : MonoBehaviour
    {
        int NoArgument() { return 7; }
        string WithArgument(string text) { return text + "!"; }
        static int Twice(int value) { return value * 2; }
        void Fails() { throw new InvalidOperationException("reflected failure"); }
    }
}
