// Script classes for the tests of the behaviour life cycle, coroutines, messages and the
// script-object services: each writes what happens to it into one shared log.
using System;
using System.Collections;
using System.Reflection;
using System.Runtime.CompilerServices;
using OrlenEngine;

namespace OrlenTests
{
    public static class BehaviourLog
    {
        static string s_Text = "";
        public static void Add(string entry) { s_Text += (s_Text.Length == 0 ? "" : "|") + entry; }
        public static string Take() { string text = s_Text; s_Text = ""; return text; }
    }

    public class LifeCycleScript : MonoBehaviour
    {
        void Awake() { BehaviourLog.Add("Awake"); }
        void OnEnable() { BehaviourLog.Add("OnEnable"); }
        void Start() { BehaviourLog.Add("Start"); }
        void Update() { BehaviourLog.Add("Update"); }
        void LateUpdate() { BehaviourLog.Add("LateUpdate"); }
        void FixedUpdate() { BehaviourLog.Add("FixedUpdate"); }
        void OnDisable() { BehaviourLog.Add("OnDisable"); }
        void OnDestroy() { BehaviourLog.Add("OnDestroy"); }
    }

    public class ThrowingAwakeScript : MonoBehaviour
    {
        void Awake() { BehaviourLog.Add("Awake"); throw new InvalidOperationException("awake failed"); }
        void OnEnable() { BehaviourLog.Add("OnEnable"); }
        void Start() { BehaviourLog.Add("Start"); }
        void OnDisable() { BehaviourLog.Add("OnDisable"); }
    }

    public class SelfDestroyingAwakeScript : MonoBehaviour
    {
        void Awake() { BehaviourLog.Add("Awake"); Destroy(this); }
        void OnEnable() { BehaviourLog.Add("OnEnable"); }
        void OnDestroy() { BehaviourLog.Add("OnDestroy"); }
    }

    // An enumerator whose Current stops its own coroutine before it hands over what to wait for.
    public class SelfStoppingEnumerator : IEnumerator
    {
        readonly MonoBehaviour m_Owner;
        readonly object m_Yielded;
        int m_Steps;

        public SelfStoppingEnumerator(MonoBehaviour owner, object yielded) { m_Owner = owner; m_Yielded = yielded; }
        public bool MoveNext() { BehaviourLog.Add("stopping:" + m_Steps++); return true; }
        public object Current { get { m_Owner.StopCoroutine(this); return m_Yielded; } }
        public void Reset() { }
    }

    public class CoroutineScript : MonoBehaviour
    {
        // A coroutine that another already waits for, yielded by one that stops itself in Current.
        public void StartSelfStopping()
        {
            Coroutine awaited = StartCoroutine(YieldNull("awaited"));
            StartCoroutine(WaitFor(awaited));
            StartCoroutine(new SelfStoppingEnumerator(this, awaited));
        }

        IEnumerator WaitFor(Coroutine awaited)
        {
            yield return awaited;
            BehaviourLog.Add("waited");
        }

        public static Coroutine s_Awaited;

        public IEnumerator YieldNull(string name)
        {
            BehaviourLog.Add(name + ":0");
            yield return null;
            BehaviourLog.Add(name + ":1");
            yield return null;
            BehaviourLog.Add(name + ":2");
        }

        public IEnumerator Seconds(float seconds)
        {
            BehaviourLog.Add("wait");
            yield return new WaitForSeconds(seconds);
            BehaviourLog.Add("waited");
        }

        public IEnumerator FixedAndEnd()
        {
            yield return new WaitForFixedUpdate();
            BehaviourLog.Add("fixed");
            yield return new WaitForEndOfFrame();
            BehaviourLog.Add("end");
        }

        public IEnumerator Finishes() { BehaviourLog.Add("ran"); yield break; }

        public IEnumerator Throws(bool now)
        {
            if (!now)
                yield return null;
            throw new InvalidOperationException("coroutine failed");
        }

        public IEnumerator WaitFor(string name)
        {
            BehaviourLog.Add(name + ":waits");
            yield return s_Awaited;
            BehaviourLog.Add(name + ":resumed");
        }

        public void StartNamed(string name) { StartCoroutine(YieldNull(name)); }
        public void StartAwaited(bool throws) { s_Awaited = StartCoroutine(throws ? Throws(false) : YieldNull("awaited")); }
        public void StartWaiter(string name) { StartCoroutine(WaitFor(name)); }
        public void StartSeconds(float seconds) { StartCoroutine(Seconds(seconds)); }
        public void StartFixedAndEnd() { StartCoroutine(FixedAndEnd()); }
        public bool StartFinishing() { return StartCoroutine(Finishes()) == null; }
        public bool StartThrowing() { return StartCoroutine(Throws(true)) == null; }
        public void StartWaiterOnFinished()
        {
            StartCoroutine(WaitForDone());
        }
        IEnumerator WaitForDone()
        {
            Coroutine finished = StartCoroutine(YieldNull("inner"));
            StopCoroutine(finished);
            BehaviourLog.Add("before");
            yield return finished;
            BehaviourLog.Add("after");
        }

        public IEnumerator WaitOperation(string name, AsyncOperation operation)
        {
            BehaviourLog.Add(name + ":waits");
            yield return operation;
            BehaviourLog.Add(name + ":resumed");
        }
        public void StartOperationWaiter(string name, AsyncOperation operation) { StartCoroutine(WaitOperation(name, operation)); }

        public IEnumerator WaitDownload(string name, WWW download)
        {
            BehaviourLog.Add(name + ":waits");
            yield return download;
            BehaviourLog.Add(name + ":resumed");
        }
        public void StartDownloadWaiter(string name, WWW download) { StartCoroutine(WaitDownload(name, download)); }

        IEnumerator NullThenAwaited(string name)
        {
            BehaviourLog.Add(name + ":0");
            yield return null;
            BehaviourLog.Add(name + ":1");
            yield return s_Awaited;
            BehaviourLog.Add(name + ":2");
            yield return null;
            BehaviourLog.Add(name + ":3");
        }

        // One enumerator stepped by two coroutines: the second start takes its second step, which
        // yields null again or waits for s_Awaited.
        IEnumerator m_Twice;
        public void StartOneEnumeratorTwice(bool secondWaitsForCoroutine)
        {
            m_Twice = secondWaitsForCoroutine ? NullThenAwaited("twice") : YieldNull("twice");
            StartCoroutine(m_Twice);
            StartCoroutine(m_Twice);
        }
        public void StopTwice() { StopCoroutine(m_Twice); }

        IEnumerator m_Shared;
        public void StartSharedTwice()
        {
            m_Shared = YieldNull("shared");
            StartCoroutine(m_Shared);
        }
        public void StopShared() { StopCoroutine(m_Shared); }
    }

    public class MessageTargetScript : MonoBehaviour
    {
        void TakeFloat(float value) { BehaviourLog.Add("float:" + value.ToString(System.Globalization.CultureInfo.InvariantCulture)); }
        void TakeInt(int value) { BehaviourLog.Add("int:" + value); }
        void TakeDouble(double value) { BehaviourLog.Add("double:" + value.ToString(System.Globalization.CultureInfo.InvariantCulture)); }
        void TakeString(string value) { BehaviourLog.Add("string:" + value); }
        void TakeObject(object value) { BehaviourLog.Add("object:" + value); }
        void TakeNothing() { BehaviourLog.Add("nothing"); }
        void TakeTwo(int a, int b) { BehaviourLog.Add("two"); }
        void TakeBehaviour(MonoBehaviour value) { BehaviourLog.Add("behaviour:" + (value != null)); }
        void TakeLong(long value) { BehaviourLog.Add("long:" + value); }
        IEnumerator TakeRoutine()
        {
            BehaviourLog.Add("routine:0");
            yield return null;
            BehaviourLog.Add("routine:1");
        }
        void OnApplicationPause(bool paused) { BehaviourLog.Add("pause:" + paused); }
        void OnWillRenderObject() { BehaviourLog.Add("willRender"); }
        IEnumerator OnCollisionEnter(object collision)
        {
            BehaviourLog.Add("collision:0");
            yield return null;
            BehaviourLog.Add("collision:1");
        }

        void OnControllerColliderHit(GameObject hit) { BehaviourLog.Add("hit:" + hit.name); }

        public static void Send(GameObject target, string name, object value) { target.SendMessage(name, value, SendMessageOptions.DontRequireReceiver); }

        // What reading the transform of a component without a game object raises.
        public static string TransformFailure(Component component)
        {
            try
            {
                return component.transform != null ? "transform" : "null";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name + ": " + exception.Message;
            }
        }
    }

    public class DataAsset : ScriptableObject
    {
        void Awake() { BehaviourLog.Add("asset:Awake"); }
        void OnEnable() { BehaviourLog.Add("asset:OnEnable"); }

        public static bool CreatedByName() { return CreateInstance("DataAsset") != null; }
        public static bool CreatedByType() { return CreateInstance(typeof(DataAsset)) != null; }
        public static bool CreatedWithNew() { return new DataAsset() != null; }
        public static int CountFound() { return FindObjectsOfType(typeof(DataAsset)).Length; }
        public static int CountBehaviours() { return FindObjectsOfType(typeof(LifeCycleScript)).Length; }
        public static bool Missing(string name) { return CreateInstance(name) == null; }
    }

    // Unloading unused assets: an asset created by a coroutine and held only by its local.
    public class UnloadedAsset : ScriptableObject
    {
        void OnDisable() { BehaviourLog.Add("asset:OnDisable"); }
    }

    public class HoldingCoroutineScript : MonoBehaviour
    {
        public static int s_HeldID;
        public static bool s_Release;

        public void StartHolding() { s_Release = false; StartCoroutine(HoldWhileWaiting()); }

        IEnumerator HoldWhileWaiting()
        {
            UnloadedAsset held = ScriptableObject.CreateInstance<UnloadedAsset>();
            s_HeldID = held.GetInstanceID();
            while (!s_Release)
                yield return null;
            BehaviourLog.Add("released:" + (held != null));
        }

        public static int HeldID() { return s_HeldID; }
        public static void Release() { s_Release = true; }
    }

    // Read from a stored scene: its fields arrive before Awake.
    public class StoredFieldsScript : MonoBehaviour
    {
        public int count;
        public float speed;
        public string label;
        public GameObject target;
        public GameObject[] others;

        void Awake()
        {
            BehaviourLog.Add("Awake:" + count + ":" + speed.ToString(System.Globalization.CultureInfo.InvariantCulture) + ":" +
                             label + ":" + (target != null));
        }
        void OnEnable() { BehaviourLog.Add("OnEnable:" + label); }
        void Start() { BehaviourLog.Add("Start:" + label); }

        public void Set(int newCount, float newSpeed, string newLabel, GameObject newTarget)
        {
            count = newCount;
            speed = newSpeed;
            label = newLabel;
            target = newTarget;
            others = new GameObject[] { newTarget, newTarget, newTarget };
        }
    }

    public interface ISearchMarker
    {
    }

    public class SearchBaseScript : MonoBehaviour, ISearchMarker
    {
    }

    public class SearchDerivedScript : SearchBaseScript
    {
    }

    public class SearchOtherScript : MonoBehaviour
    {
    }

    // The component search as the bindings call it, through a test internal call.
    public static class ComponentSearch
    {
        // GetComponents into a list of an interface, first empty, then already longer than the answer:
        // "<count>:<all of the interface>:<backing array's element type>" each time.
        public static string InterfaceList(Component component)
        {
            var list = new System.Collections.Generic.List<ISearchMarker>();
            FieldInfo itemsField = list.GetType().GetField("_items", BindingFlags.NonPublic | BindingFlags.Instance);
            string answer = "";
            for (int pass = 0; pass < 2; ++pass)
            {
                component.GetComponents(list);
                bool allMarkers = true;
                foreach (ISearchMarker marker in list)
                    allMarkers = allMarkers && marker is SearchBaseScript;
                answer += (pass == 0 ? "" : "|") + list.Count + ":" + allMarkers + ":" +
                          itemsField.GetValue(list).GetType().GetElementType().Name;
                list.Add(null);
                list.Add(null);
            }
            return answer;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern object Find(GameObject gameObject, Type type, object list, bool recursive, bool singleResult,
                                         bool includeInactive, int searchParents, bool typedResult);

        public static string NullTypeMessage(GameObject gameObject)
        {
            try
            {
                Find(gameObject, null, null, false, true, false, 0, false);
                return "returned";
            }
            catch (ArgumentException exception)
            {
                return exception.Message;
            }
        }

        // "count:array length:same array:tail cleared:matches filled:version step" after filling a
        // list whose backing array has `capacity` entries, all set to the filler beforehand.
        public static string FillList(GameObject gameObject, Type type, int capacity, Component filler)
        {
            var list = new System.Collections.Generic.List<Component>(capacity);
            for (int i = 0; i < capacity; ++i)
                list.Add(filler);
            FieldInfo itemsField = typeof(System.Collections.Generic.List<Component>).GetField("_items", BindingFlags.NonPublic | BindingFlags.Instance);
            FieldInfo versionField = typeof(System.Collections.Generic.List<Component>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);
            var before = (Component[])itemsField.GetValue(list);
            int versionBefore = (int)versionField.GetValue(list);
            Find(gameObject, type, list, true, false, false, 0, true);
            var after = (Component[])itemsField.GetValue(list);
            bool tailCleared = true;
            for (int i = list.Count; i < after.Length; ++i)
                tailCleared &= (object)after[i] == null;
            bool filled = true;
            for (int i = 0; i < list.Count; ++i)
                filled &= (object)after[i] != null;
            return list.Count + ":" + after.Length + ":" + ReferenceEquals(before, after) + ":" + tailCleared + ":" + filled + ":" +
                   ((int)versionField.GetValue(list) - versionBefore);
        }
    }

    // A pointer-holding wrapper made by the handle cache: its first field is the slot's address.
    public class HandleCachedThing
    {
        internal IntPtr m_Ptr;
        public long SlotAddress() { return m_Ptr.ToInt64(); }
    }

    // Hooks into the camera, audio and GUI modules.
    public class ImageEffectScript : MonoBehaviour
    {
        void Start() { BehaviourLog.Add("Start"); }
        [ImageEffectOpaque]
        void OnRenderImage(RenderTexture source, RenderTexture destination)
        {
            BehaviourLog.Add("OnRenderImage:" + (source == null) + ":" + (destination == null));
        }
    }

    public class LdrImageEffectScript : MonoBehaviour
    {
        [ImageEffectTransformsToLDR]
        void OnRenderImage(RenderTexture source, RenderTexture destination) { }
    }

    public class AudioFilterScript : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels) { }
    }

    public class GUIScript : MonoBehaviour
    {
        void Start() { BehaviourLog.Add("Start"); }
        void OnGUI() { BehaviourLog.Add("OnGUI"); }
    }
}
