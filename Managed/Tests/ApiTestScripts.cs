// Case tables of the scripting API's object, component, transform, behaviour, time, random, input
// and attribute classes, run by the engine's tests (ApiScriptingTests and the script bindings'
// tests): each table returns its failed cases, one a line, so an empty text means every case held.
using System;
using System.Collections;
using System.Reflection;
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Api
{
    public class ApiMarkerScript : MonoBehaviour
    {
    }

    public class ApiOtherScript : MonoBehaviour
    {
        public IEnumerator Waiting() { yield return null; }
    }

    // Moves a transform (its own unless the case names another) from the handler the case names,
    // and records whether the move took.
    public class ApiReparentScript : MonoBehaviour
    {
        public static Transform subject;
        public static Transform moveTo;
        public static string handler = "";
        public static string seen = "";

        void OnEnable() { Move("OnEnable"); }
        void OnDisable() { Move("OnDisable"); }
        void OnDestroy() { Move("OnDestroy"); }

        void Move(string from)
        {
            if (from != handler || moveTo == null)
                return;
            Transform moved = subject != null ? subject : transform;
            Transform before = moved.parent;
            moved.parent = moveTo;
            seen += from + (moved.parent == before ? " kept;" : " moved;");
        }
    }

    // Counts the steps of its coroutines.
    public class ApiCountingScript : MonoBehaviour
    {
        public int steps;

        public IEnumerator Counting()
        {
            steps++;
            yield return null;
            steps++;
            yield return null;
            steps++;
        }

        public IEnumerator Instant()
        {
            steps += 100;
            yield break;
        }
    }

    internal static class Catch
    {
        // "Type: message", or "nothing" when the action returned.
        public static string Of(Action action)
        {
            try
            {
                action();
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
            return "nothing";
        }
    }

    internal sealed class TestTracked : TrackedReference
    {
        // The engine writes the field; so does the test.
        public TestTracked(long pointer)
        {
            typeof(TrackedReference).GetField("nativePointer", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(this, new IntPtr(pointer));
        }
    }

    public static class ObjectCases
    {
        public static string NamesTextsAndCreation()
        {
            Checks c = new Checks();
            GameObject unnamed = new GameObject();
            c.Same("New Game Object", unnamed.name, "a game object made without a name");
            GameObject empty = new GameObject("");
            c.Same("", empty.name, "an empty name stays empty");
            GameObject cube = new GameObject("Cube");
            c.Same("Cube (OrlenEngine.GameObject)", cube.ToString(), "ToString of a live game object");
            c.Same("Cube (OrlenEngine.Transform)", cube.transform.ToString(), "ToString of its transform");
            cube.transform.name = "Renamed";
            c.Same("Renamed", cube.name, "a component renames its game object");
            c.True(cube.transform.gameObject == cube, "the transform's game object");
            c.True(cube.GetComponent<Transform>() == cube.transform, "typed lookup of the transform");
            c.True(cube.GetComponent(typeof(Transform)) == cube.transform, "untyped lookup of the transform");
            c.True(cube.transform.GetComponent<Transform>() == cube.transform, "typed lookup from a component");
            c.True(cube.GetComponent<ApiMarkerScript>() == null, "typed lookup of a script that is not there");
            c.True((object)cube.GetComponent<ApiMarkerScript>() == null, "the slot holds a real null");

            Object clone = Object.Instantiate(cube);
            c.Same("Renamed(Clone)", clone.name, "the copy's name");
            c.True(clone is GameObject && clone != cube, "the copy is another game object");
            Transform clonedTransform = Object.Instantiate<Transform>(cube.transform);
            c.Same("Renamed(Clone)", clonedTransform.name, "cloning a component copies its game object");
            c.Same("ArgumentException: The Object you want to instantiate is null.", Catch.Of(() => Object.Instantiate(null)),
                   "Instantiate of null");

            Object.DestroyImmediate(clone);
            Object.DestroyImmediate(clonedTransform.gameObject);
            Object.DestroyImmediate(unnamed);
            Object.DestroyImmediate(empty);
            Object.DestroyImmediate(cube);
            return c.Report();
        }

        public static string DestroyedWrappersActAsNull()
        {
            Checks c = new Checks();
            GameObject a = new GameObject("A");
            GameObject b = new GameObject("B");
            GameObject aAgain = a.transform.gameObject;
            c.True(a == aAgain && a.Equals(aAgain), "two references of one object are equal");
            c.True(a != b && !a.Equals(b), "two live objects differ");
            c.True(a && a.GetInstanceID() != 0 && a.GetHashCode() == a.GetInstanceID(), "a live object converts to true");
            Object.DestroyImmediate(a);
            c.True(a == null && null == a, "a destroyed object == null");
            c.True(!a, "a destroyed object converts to false");
            c.True(a.Equals(null), "Equals of a destroyed object with null");
            c.True(a.Equals("not an engine object"), "Equals with something that is no engine object");
            c.Same(0, a.GetInstanceID(), "a destroyed object's instance ID");
            c.True(a != b, "a live object never equals a destroyed one");
            c.Same("null", a.ToString(), "ToString of a destroyed object");
            c.Same("NullReferenceException: ", Catch.Of(() => { string n = a.name; }), "name of a destroyed object");
            c.Same("NullReferenceException: Object reference not set to an instance of an object",
                   Catch.Of(() => { GameObject g = null; string n = g.name; }), "name of null");
            Object.DestroyImmediate(b);
            c.True(a == b && a.Equals(b), "two destroyed objects are equal");
            Object none = null;
            c.True(!none, "a null reference converts to false");
            c.Same("nothing", Catch.Of(() => { Object.Destroy(null); Object.DestroyImmediate(null); }), "destroying null");
            c.Same("nothing", Catch.Of(() => Object.DestroyImmediate(a)), "destroying a dead wrapper");
            c.Same("NullReferenceException: ", Catch.Of(() => Object.Instantiate(a)), "a dead wrapper passes the null check");
            return c.Report();
        }

        // Logs the error about types that are not engine objects.
        public static string FindingObjectsOfType()
        {
            Checks c = new Checks();
            GameObject holder = new GameObject("Holder");
            ApiMarkerScript marker = holder.AddComponent<ApiMarkerScript>();
            c.True(marker != null && marker.gameObject == holder, "AddComponent<T> of a script");
            c.True(Object.FindObjectOfType<ApiMarkerScript>() == marker, "FindObjectOfType<T>");
            ApiMarkerScript[] all = Object.FindObjectsOfType<ApiMarkerScript>();
            c.Same(1, all.Length, "FindObjectsOfType<T> finds the one");
            c.Same("NullReferenceException: Object reference not set to an instance of an object",
                   Catch.Of(() => Object.FindObjectOfType(typeof(string))), "a type that is no engine object");
            c.True(holder.AddComponent(typeof(string)) == null, "adding a type that is no component");
            Object.DestroyImmediate(holder);
            return c.Report();
        }

        // Logs the layer error once.
        public static string LayersAndActivity()
        {
            Checks c = new Checks();
            GameObject go = new GameObject("Layered");
            go.layer = 5;
            c.Same(5, go.layer, "layer 5 is kept");
            go.layer = 32;
            c.Same(5, go.layer, "layer 32 is refused");
            c.True(go.activeSelf && go.activeInHierarchy, "a new game object is active");
            GameObject child = new GameObject("Child");
            child.transform.SetParent(go.transform);
            go.SetActive(false);
            c.True(child.activeSelf && !child.activeInHierarchy, "a child of an inactive parent");
            go.SetActive(true);
            c.True(child.activeInHierarchy, "active again");
            c.True(GameObject.Find("Layered/Child") == child, "Find by path");
            c.True(GameObject.Find("Nowhere") == null, "Find of nothing");
            Object.DestroyImmediate(go);
            return c.Report();
        }

        public static string ComponentQueries()
        {
            Checks c = new Checks();
            GameObject root = new GameObject("Root");
            GameObject childA = new GameObject("ChildA");
            GameObject childB = new GameObject("ChildB");
            GameObject grandChild = new GameObject("GrandChild");
            childA.transform.SetParent(root.transform);
            childB.transform.SetParent(root.transform);
            grandChild.transform.SetParent(childA.transform);
            ApiMarkerScript onGrandChild = grandChild.AddComponent<ApiMarkerScript>();
            ApiMarkerScript onChildB = childB.AddComponent<ApiMarkerScript>();
            ApiMarkerScript onRoot = root.AddComponent<ApiMarkerScript>();

            c.True(root.GetComponentInChildren<ApiMarkerScript>() == onRoot, "the game object itself first");
            c.True(childA.GetComponentInChildren<ApiMarkerScript>() == onGrandChild, "then the children depth first");
            c.True(grandChild.GetComponentInParent(typeof(ApiMarkerScript)) == onGrandChild, "the parent search starts with itself");
            c.True(childA.GetComponentInParent(typeof(ApiMarkerScript)) == onRoot, "then the nearest parent");
            ApiMarkerScript[] below = root.GetComponentsInChildren<ApiMarkerScript>();
            c.Same(3, below.Length, "every script below the root");
            c.True(below.Length == 3 && below[0] == onRoot && below[1] == onGrandChild && below[2] == onChildB,
                   "depth first, in child order");
            System.Collections.Generic.List<ApiMarkerScript> parents = new System.Collections.Generic.List<ApiMarkerScript>();
            grandChild.GetComponentsInParent<ApiMarkerScript>(false, parents);
            c.True(parents.Count == 2 && parents[0] == onGrandChild && parents[1] == onRoot, "parents nearest first");

            childA.SetActive(false);
            c.True(root.GetComponentsInChildren<ApiMarkerScript>().Length == 2, "inactive children are left out");
            c.True(root.GetComponentsInChildren<ApiMarkerScript>(true).Length == 3, "unless asked for");
            c.True(childA.GetComponentInChildren(typeof(ApiMarkerScript)) == null, "an inactive game object finds nothing below");
            c.True(grandChild.GetComponent<ApiMarkerScript>() == onGrandChild, "GetComponent finds on inactive ones");
            c.Same(0, childA.GetComponentsInChildren<ApiMarkerScript>(false).Length, "include inactive off on an inactive object");
            childA.SetActive(true);

            System.Collections.Generic.List<Component> list = new System.Collections.Generic.List<Component>(0);
            root.transform.GetComponents(typeof(Component), list);
            c.Same(2, list.Count, "the component list of the root");
            System.Collections.Generic.List<Transform> transforms = new System.Collections.Generic.List<Transform>();
            root.GetComponents<Transform>(transforms);
            c.True(transforms.Count == 1 && transforms[0] == root.transform, "typed list of the root's transforms");
            c.Same("ArgumentException: Type cannot be null.", Catch.Of(() => root.GetComponent((Type)null)), "a null type");

            Transform transform = root.transform;
            Object.DestroyImmediate(root);
            c.Same("NullReferenceException: ", Catch.Of(() => transform.GetComponent<Transform>()), "typed lookup on a dead component");
            Transform nullTransform = null;
            c.Same("NullReferenceException: Object reference not set to an instance of an object",
                   Catch.Of(() => nullTransform.GetComponent<Transform>()), "typed lookup through a null reference");
            return c.Report();
        }

        public static string ConstructorWithComponentTypes()
        {
            Checks c = new Checks();
            GameObject made = new GameObject("Made", typeof(ApiMarkerScript), typeof(ApiOtherScript));
            c.True(made.GetComponent<ApiMarkerScript>() != null && made.GetComponent<ApiOtherScript>() != null,
                   "both components added in order");
            c.Same("NullReferenceException: Object reference not set to an instance of an object",
                   Catch.Of(() => new GameObject("A", null)), "a null type array");
            GameObject a = GameObject.Find("A");
            c.True(a != null, "the game object exists before the exception");
            Object.DestroyImmediate(a);
            Object.DestroyImmediate(made);
            return c.Report();
        }
    }

    public static class TransformCases
    {
        public static string PosesAndDirections()
        {
            Checks c = new Checks();
            GameObject parent = new GameObject("P");
            GameObject child = new GameObject("C");
            child.transform.SetParent(parent.transform);
            parent.transform.position = new Vector3(1, 2, 3);
            c.Near(new Vector3(1, 2, 3), child.transform.position, 1e-6f, "a child follows its parent");
            child.transform.localPosition = new Vector3(1, 0, 0);
            c.Near(new Vector3(2, 2, 3), child.transform.position, 1e-6f, "local position under the parent");
            c.Near(new Vector3(2, 2, 3), parent.transform.TransformPoint(new Vector3(1, 0, 0)), 1e-6f, "TransformPoint");
            c.Near(new Vector3(1, 0, 0), parent.transform.InverseTransformPoint(new Vector3(2, 2, 3)), 1e-6f, "InverseTransformPoint");
            parent.transform.localScale = new Vector3(2, 2, 2);
            c.Near(new Vector3(2, 2, 2), child.transform.lossyScale, 1e-6f, "lossy scale");
            c.Near(new Vector3(3, 2, 3), child.transform.localToWorldMatrix.MultiplyPoint(Vector3.zero), 1e-5f, "local to world");
            c.Near(Vector3.zero, child.transform.worldToLocalMatrix.MultiplyPoint(new Vector3(3, 2, 3)), 1e-5f, "world to local");

            child.transform.localRotation = new Quaternion(0, 0, 0, 0);
            c.Near(Quaternion.identity, child.transform.localRotation, 0f, "a zero rotation stores the identity");
            child.transform.localRotation = new Quaternion(0, 0, 0, 2);
            c.Near(Quaternion.identity, child.transform.localRotation, 0f, "rotations are normalised");
            parent.transform.rotation = Quaternion.Euler(0, 90, 0);
            c.Near(new Vector3(0, 0, -1), parent.transform.right, 1e-6f, "right");
            c.Near(new Vector3(0, 1, 0), parent.transform.up, 1e-6f, "up");
            c.Near(new Vector3(1, 0, 0), parent.transform.forward, 1e-6f, "forward");
            c.Near(Quaternion.Euler(0, 90, 0), child.transform.rotation, 1e-6f, "the world rotation goes down the chain");
            child.transform.rotation = Quaternion.identity;
            c.Near(Quaternion.Euler(0, -90, 0), child.transform.localRotation, 1e-6f, "a world rotation under a rotated parent");
            Object.DestroyImmediate(parent);
            return c.Report();
        }

        public static string Rotations()
        {
            Checks c = new Checks();
            GameObject parent = new GameObject("P");
            GameObject t = new GameObject("T");
            t.transform.Rotate(new Vector3(0, 90, 0));
            c.Near(Quaternion.Euler(0, 90, 0), t.transform.localRotation, 1e-6f, "Rotate in self space");
            t.transform.SetParent(parent.transform);
            parent.transform.rotation = Quaternion.Euler(90, 0, 0);
            t.transform.localRotation = Quaternion.identity;
            t.transform.Rotate(new Vector3(0, 90, 0), Space.World);
            c.Near(Quaternion.Euler(0, 90, 0) * Quaternion.Euler(90, 0, 0), t.transform.rotation, 1e-5f,
                   "Rotate in world space turns about the world y axis");
            Object.DestroyImmediate(parent);

            GameObject r = new GameObject("R");
            r.transform.position = new Vector3(1, 0, 0);
            r.transform.RotateAround(Vector3.zero, Vector3.up, 90);
            c.Near(new Vector3(0, 0, -1), r.transform.position, 1e-6f, "RotateAround moves the position");
            c.Near(Quaternion.Euler(0, 90, 0), r.transform.rotation, 1e-6f, "and turns the rotation");
            Quaternion before = r.transform.rotation;
            r.transform.RotateAround(new Vector3(5, 5, 5), Vector3.zero, 45);
            c.Near(new Vector3(0, 0, -1), r.transform.position, 1e-6f, "a zero axis moves nothing");
            c.Near(before, r.transform.rotation, 0f, "and turns nothing");
            Object.DestroyImmediate(r);
            return c.Report();
        }

        public static string HierarchyAndChildren()
        {
            Checks c = new Checks();
            GameObject root = new GameObject("Root");
            GameObject a = new GameObject("A");
            GameObject b = new GameObject("B");
            GameObject inner = new GameObject("Inner");
            a.transform.parent = root.transform;
            b.transform.SetParent(root.transform, false);
            inner.transform.SetParent(a.transform);
            c.True(a.transform.parent == root.transform && root.transform.parent == null, "parents");
            c.True(inner.transform.root == root.transform && root.transform.root == root.transform, "roots");
            c.Same(2, root.transform.childCount, "child count");
            c.True(root.transform.GetChild(1) == b.transform, "GetChild");
            c.Same("OrlenException: Transform child out of bounds", Catch.Of(() => root.transform.GetChild(2)), "index = count");
            c.Same("OrlenException: Transform child out of bounds", Catch.Of(() => root.transform.GetChild(-1)), "index -1");
            c.True(inner.transform.IsChildOf(root.transform) && root.transform.IsChildOf(root.transform), "IsChildOf");
            c.True(!root.transform.IsChildOf(inner.transform), "a parent is no child of its child");
            c.Same("NullReferenceException: ", Catch.Of(() => root.transform.IsChildOf(null)), "IsChildOf null");
            b.transform.SetAsFirstSibling();
            c.True(root.transform.GetChild(0) == b.transform, "SetAsFirstSibling");
            c.True(root.transform.Find("A/Inner") == inner.transform, "Find by path");
            c.True(root.transform.FindChild("A") == a.transform, "FindChild");
            c.True(root.transform.Find("") == root.transform, "an empty path is the transform itself");
            c.True(root.transform.Find("..") == null, "the parent of a root");
            c.True(inner.transform.Find("..") == a.transform, "the parent");
            a.SetActive(false);
            c.True(root.transform.Find("A/Inner") == inner.transform, "inactive children are found too");
            a.SetActive(true);

            root.transform.SetParent(inner.transform);
            c.True(root.transform.parent == null, "a transform cannot go below its own child");

            System.Collections.Generic.List<Transform> seen = new System.Collections.Generic.List<Transform>();
            foreach (Transform child in root.transform)
                seen.Add(child);
            c.True(seen.Count == 2 && seen[0] == b.transform && seen[1] == a.transform, "the enumerator in child order");
            IEnumerator none = inner.transform.GetEnumerator();
            c.True(!none.MoveNext(), "no children: MoveNext is false at once");
            c.Same("OrlenException: Transform child out of bounds", Catch.Of(() => { object o = none.Current; }), "Current past the end");

            Object.DestroyImmediate(root);
            return c.Report();
        }
    }

    public static class ReparentCases
    {
        static void Arm(Transform moveTo, string handler, Transform subject = null)
        {
            ApiReparentScript.subject = subject;
            ApiReparentScript.moveTo = moveTo;
            ApiReparentScript.handler = handler;
            ApiReparentScript.seen = "";
        }

        // Logs the hierarchy error three times: moving away from a father being deactivated, moving
        // under its own child while the father is being deactivated (the activation refusal comes
        // before the cycle's silent one), and moving a root under a father being deactivated.
        public static string RefusalsInOrderDuringDeactivation()
        {
            Checks c = new Checks();
            GameObject father = new GameObject("Father");
            GameObject child = new GameObject("Child");
            GameObject grandChild = new GameObject("GrandChild");
            GameObject elsewhere = new GameObject("Elsewhere");
            child.transform.SetParent(father.transform);
            grandChild.transform.SetParent(child.transform);
            child.AddComponent<ApiReparentScript>();

            Arm(elsewhere.transform, "OnDisable");
            father.SetActive(false);
            c.Same("OnDisable kept;", ApiReparentScript.seen, "away from a father being deactivated");
            c.True(child.transform.parent == father.transform, "the child stays under its father");
            father.SetActive(true);

            Arm(father.transform, "OnDisable");
            father.SetActive(false);
            c.Same("OnDisable kept;", ApiReparentScript.seen, "to the current parent: nothing, silently");
            father.SetActive(true);

            Arm(grandChild.transform, "OnDisable");
            father.SetActive(false);
            c.Same("OnDisable kept;", ApiReparentScript.seen, "under its own child while the father is deactivated");
            father.SetActive(true);

            Arm(father.transform, "OnDisable", elsewhere.transform);
            father.SetActive(false);
            c.Same("OnDisable kept;", ApiReparentScript.seen, "a root moved under a father being deactivated");
            c.True(elsewhere.transform.parent == null, "the root stays a root");
            father.SetActive(true);

            // A root's own deactivation: its parent (none) and the new one are not being deactivated.
            child.transform.SetParent(null);
            Arm(grandChild.transform, "OnDisable");
            child.SetActive(false);
            c.Same("OnDisable kept;", ApiReparentScript.seen, "a cycle from a root's own deactivation: silent");
            child.SetActive(true);

            Arm(null, "");
            Object.DestroyImmediate(father);
            Object.DestroyImmediate(child);
            Object.DestroyImmediate(elsewhere);
            return c.Report();
        }

        // Logs the hierarchy error once: destroying a game object deactivates it before it is marked
        // as being destroyed, so its children's disable callbacks meet the deactivation refusal; its
        // destroy callbacks, once marked, are refused silently. The enable callbacks of an activation
        // run after its walk, when moves are allowed.
        public static string DestructionAndActivation()
        {
            Checks c = new Checks();
            GameObject father = new GameObject("Father");
            GameObject child = new GameObject("Child");
            GameObject elsewhere = new GameObject("Elsewhere");
            child.transform.SetParent(father.transform);
            child.AddComponent<ApiReparentScript>();

            Arm(elsewhere.transform, "OnEnable");
            father.SetActive(false);
            father.SetActive(true);
            c.Same("OnEnable moved;", ApiReparentScript.seen, "a move from OnEnable after the activation walk");
            c.True(child.transform.parent == elsewhere.transform, "the child moved");

            child.transform.SetParent(father.transform);
            Arm(elsewhere.transform, "OnDisable");
            Object.DestroyImmediate(father);
            c.Same("OnDisable kept;", ApiReparentScript.seen, "a move from the deactivation of a destroyed father");

            GameObject doomed = new GameObject("Doomed");
            child = new GameObject("Child");
            child.transform.SetParent(doomed.transform);
            child.AddComponent<ApiReparentScript>();
            Arm(elsewhere.transform, "OnDestroy");
            Object.DestroyImmediate(doomed);
            c.Same("OnDestroy kept;", ApiReparentScript.seen, "a move while being destroyed");
            c.True(!child && elsewhere.transform.childCount == 0, "the child went with its father");

            Arm(null, "");
            Object.DestroyImmediate(elsewhere);
            return c.Report();
        }
    }

    // Coroutines started by a script, stepped by the engine's frames between the calls.
    public static class CoroutineCases
    {
        static GameObject holder;
        static ApiCountingScript script;
        static Coroutine byHandle;
        static IEnumerator byEnumerator;

        // Logs that a coroutine cannot start on an inactive game object.
        public static string Start()
        {
            Checks c = new Checks();
            holder = new GameObject("Runner");
            script = holder.AddComponent<ApiCountingScript>();
            Coroutine running = script.StartCoroutine(script.Counting());
            c.True(running != null, "a coroutine that yields gives a handle");
            c.Same(1, script.steps, "its first step runs inside StartCoroutine");
            c.True(script.StartCoroutine(script.Instant()) == null, "one that ends in its first step gives none");
            c.Same(101, script.steps, "and it ran");
            byHandle = script.StartCoroutine(script.Counting());
            byEnumerator = script.Counting();
            c.True(script.StartCoroutine(byEnumerator) != null, "a third one");
            c.Same(103, script.steps, "each took its first step");

            GameObject asleep = new GameObject("Asleep");
            ApiCountingScript idle = asleep.AddComponent<ApiCountingScript>();
            asleep.SetActive(false);
            c.True(idle.StartCoroutine(idle.Counting()) == null, "no coroutine on an inactive game object");
            c.Same(0, idle.steps, "and no step");
            Object.DestroyImmediate(asleep);
            return c.Report();
        }

        // Stops the second coroutine by its handle and the third by its enumerator.
        public static void Stop()
        {
            script.StopCoroutine(byHandle);
            script.StopCoroutine(byEnumerator);
        }

        public static int Steps() { return script.steps; }

        public static void End()
        {
            Object.DestroyImmediate(holder);
            holder = null;
            script = null;
            byHandle = null;
            byEnumerator = null;
        }
    }

    public static class BehaviourCases
    {
        public static string EnabledAndCoroutineEntries()
        {
            Checks c = new Checks();
            GameObject go = new GameObject("B");
            ApiOtherScript script = go.AddComponent<ApiOtherScript>();
            c.True(script.enabled && script.isActiveAndEnabled, "a new behaviour is enabled and in its lists");
            script.enabled = false;
            c.True(!script.enabled && !script.isActiveAndEnabled, "disabled");
            script.enabled = true;
            go.SetActive(false);
            c.True(script.enabled && !script.isActiveAndEnabled, "enabled on an inactive game object");
            go.SetActive(true);
            Coroutine waiting = script.StartCoroutine(script.Waiting());
            c.True(waiting != null, "a coroutine that yields gives a handle");
            c.Same("nothing", Catch.Of(() => script.StopCoroutine(waiting)), "stopping it by its handle");
            c.Same("nothing", Catch.Of(() => script.StopCoroutine(waiting)), "stopping it again");
            c.Same("NullReferenceException: (null)", Catch.Of(() => script.StartCoroutine(null)), "a null enumerator");
            c.Same("NullReferenceException: (null)", Catch.Of(() => script.StopCoroutine((IEnumerator)null)), "stopping a null enumerator");
            c.Same("NullReferenceException: (null)", Catch.Of(() => script.StopCoroutine((Coroutine)null)), "stopping a null handle");
            Object.DestroyImmediate(go);
            c.Same("NullReferenceException: ", Catch.Of(() => { bool e = script.enabled; }), "enabled of a dead behaviour");
            c.Same("NullReferenceException: (null)", Catch.Of(() => script.StartCoroutine(null)),
                   "the enumerator is checked before the behaviour");
            c.Same("NullReferenceException: ", Catch.Of(() => script.StartCoroutine(script.Waiting())), "a dead behaviour");
            return c.Report();
        }

        public static float DeltaTime() { return Time.deltaTime; }
        public static int FrameCount() { return Time.frameCount; }
        public static float UnscaledTime() { return Time.unscaledTime; }
        public static float UnscaledDeltaTime() { return Time.unscaledDeltaTime; }
        // Sets the time scale and reads back what the engine took.
        public static float SetTimeScale(float scale) { Time.timeScale = scale; return Time.timeScale; }

        public static float RandomValue() { return OrlenEngine.Random.value; }
        public static float RandomRange(float min, float max) { return OrlenEngine.Random.Range(min, max); }

        public static string RangesStayInsideTheirBounds()
        {
            Checks c = new Checks();
            for (int i = 0; i < 2000; i++)
            {
                float up = OrlenEngine.Random.Range(0f, 10f);
                float down = OrlenEngine.Random.Range(10f, 0f);
                float v = OrlenEngine.Random.value;
                if (up < 0f || up > 10f || down < 0f || down > 10f || v < 0f || v > 1f)
                {
                    c.True(false, "draw " + i + " left its interval");
                    break;
                }
            }
            return c.Report();
        }
    }

    public static class AttributeCases
    {
        public static string DataAndEquality()
        {
            Checks c = new Checks();
            c.Same(8f, new FieldSpacingAttribute().height, "spacing without arguments");
            c.Same(3f, new FieldSpacingAttribute(3f).height, "spacing with a height");
            c.Same("tip", new FieldTooltipAttribute("tip").tooltip, "tooltip");
            c.Same("head", new FieldHeaderAttribute("head").header, "header");
            FieldRangeAttribute range = new FieldRangeAttribute(-1f, 2f);
            c.True(range.min == -1f && range.max == 2f, "range");
            FieldTextAreaAttribute area = new FieldTextAreaAttribute(2, 5);
            c.True(area.minLines == 2 && area.maxLines == 5, "text area");
            c.Same("old", new OrlenEngine.Serialization.FormerlySerializedAsAttribute("old").oldName, "former name");
            c.Same("TypeOfFirstArgument", new TypeInferenceAttribute(TypeInferenceRules.TypeOfFirstArgument).ToString(), "rule text");
            c.Same("custom", new TypeInferenceAttribute("custom").ToString(), "rule string");

            c.True(new ParameterDefaultAttribute("true").Equals(new ParameterDefaultAttribute("true")), "equal values");
            c.True(!new ParameterDefaultAttribute("true").Equals(new ParameterDefaultAttribute("false")), "different values");
            c.True(new ParameterDefaultAttribute(null).Equals(new ParameterDefaultAttribute(null)), "two null values");
            c.True(!new ParameterDefaultAttribute(null).Equals(new ParameterDefaultAttribute("x")), "null against a value");
            c.True(!new ParameterDefaultAttribute("x").Equals(new ParameterDefaultAttribute(null)), "a value against null");
            c.True(!new ParameterDefaultAttribute("x").Equals("x"), "only another attribute");
            c.Same("true".GetHashCode(), new ParameterDefaultAttribute("true").GetHashCode(), "the value's hash");

            TrackedReference gone = new TestTracked(0);
            TrackedReference first = new TestTracked(0x123456789);
            TrackedReference second = new TestTracked(0x123456789);
            TrackedReference other = new TestTracked(0x42);
            TrackedReference none = null;
            c.True(gone == null && null == gone && gone.Equals(null), "a reference without record equals null");
            c.True(first != null && !first.Equals(null), "a live reference is not null");
            c.True(first == second && first.Equals(second), "same pointer, equal");
            c.Same(first.GetHashCode(), second.GetHashCode(), "same pointer, same hash");
            c.Same(new IntPtr(0x123456789).GetHashCode(), first.GetHashCode(), "the pointer's hash");
            c.True(first != other, "different pointers");
            c.True(none == null, "null equals null");
            c.True(!first.Equals("text"), "Equals with something else");
            return c.Report();
        }
    }

    public static class SmallTypeCases
    {
        public static string DelegatesAndStacks()
        {
            Checks c = new Checks();
            string calls = "";
            OrlenEngine.Advertisements.OrlenAdsDelegate first = () => calls += "first;";
            OrlenEngine.Advertisements.OrlenAdsDelegate both = first + (() => calls += "second;");
            both();
            c.Same("first;second;", calls, "a combined callback runs in the order it was combined");
            calls = "";
            IAsyncResult pending = first.BeginInvoke(null, null);
            first.EndInvoke(pending);
            c.Same("first;", calls, "the asynchronous pair runs the callback once");

            GUIStack stack = new GUIStack();
            c.True(stack is Stack && stack.Count == 0, "a new stack is an empty base-library stack");
            stack.Push("outer");
            stack.Push("inner");
            c.Same("inner", (string)stack.Pop(), "last in, first out");
            c.Same("outer", (string)stack.Peek(), "the outer group is open still");
            c.Same(1, stack.Count, "one left");
            return c.Report();
        }
    }

    public static class InputCases
    {
        public static string ArgumentChecks()
        {
            Checks c = new Checks();
            foreach (int button in new int[] { -1, 7, int.MinValue })
            {
                c.Same("ArgumentException: Invalid mouse button index.", Catch.Of(() => Input.GetMouseButton(button)), "GetMouseButton " + button);
                c.Same("ArgumentException: Invalid mouse button index.", Catch.Of(() => Input.GetMouseButtonDown(button)), "GetMouseButtonDown " + button);
                c.Same("ArgumentException: Invalid mouse button index.", Catch.Of(() => Input.GetMouseButtonUp(button)), "GetMouseButtonUp " + button);
            }
            c.True(!Input.GetMouseButton(6), "button 6 is a button");
            c.True(Input.touchInputSupported, "touches are always supported");
            c.True(!Input.mousePresent, "no mouse");
            return c.Report();
        }

        public static int TouchCount() { return Input.touchCount; }

        // "fingerId:x:y:dx:dy:phase:tap:pressure:max:rawx:rawy:dt" of one touch, or the exception.
        public static string DescribeTouch(int index)
        {
            try
            {
                Touch t = Input.GetTouch(index);
                return string.Format("{0}:{1}:{2}:{3}:{4}:{5}:{6}:{7}:{8}:{9}:{10}:{11}", t.fingerId, t.position.x, t.position.y,
                                     t.deltaPosition.x, t.deltaPosition.y, (int)t.phase, t.tapCount, t.pressure,
                                     t.maximumPossiblePressure, t.rawPosition.x, t.rawPosition.y, t.deltaTime);
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static float AxisRaw(string name) { return Input.GetAxisRaw(name); }
        public static bool ButtonDown(string name) { return Input.GetButtonDown(name); }

        // "held:down:up" of a mouse button.
        public static string MouseButton(int button)
        {
            return (Input.GetMouseButton(button) ? "1" : "0") + (Input.GetMouseButtonDown(button) ? "1" : "0") +
                   (Input.GetMouseButtonUp(button) ? "1" : "0");
        }

        public static string PointerAndComposition()
        {
            Checks c = new Checks();
            c.Near(new Vector3(10, 20, 0), Input.mousePosition, 0f, "mouse position");
            Vector2 scroll = Input.mouseScrollDelta;
            c.True(scroll.x == 1.5f && scroll.y == -2f, "scroll delta");
            c.Same("compose", Input.compositionString, "composition string");
            Input.imeCompositionMode = IMECompositionMode.On;
            Input.compositionCursorPos = new Vector2(3, 4);
            return c.Report();
        }

        public static string Primitives()
        {
            Checks c = new Checks();
            GameObject cube = GameObject.CreatePrimitive(PrimitiveType.Cube);
            c.True(cube != null && cube.name == "Cube", "a cube");
            c.True(cube != null && cube.transform != null, "with its transform");
            c.True(GameObject.CreatePrimitive((PrimitiveType)17) == null, "no primitive of kind 17");
            Object.DontDestroyOnLoad(null);
            Object.DestroyImmediate(cube);
            Object.DontDestroyOnLoad(cube);
            return c.Report();
        }
    }
}
