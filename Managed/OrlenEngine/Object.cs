// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Collections;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // The base of every wrapper of an engine object. Native code reads and writes both fields at
    // fixed offsets (the instance ID first, the native pointer after it), so the layout is sequential.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        private int m_InstanceID;
        private IntPtr m_CachedPtr;

        public int GetInstanceID() { return m_InstanceID; }
        public override int GetHashCode() { return m_InstanceID; }
        internal IntPtr GetCachedPtr() { return m_CachedPtr; }

        // A wrapper whose native object was destroyed is still a managed reference.
        static bool IsNativeObjectAlive(Object o)
        {
            if ((object)o == null)
                throw new NullReferenceException();
            return o.m_CachedPtr != IntPtr.Zero;
        }

        // Two references are equal when they hold the same instance ID, alive or not (so two
        // destroyed or never-bound wrappers are equal); a null reference equals a dead wrapper.
        static bool CompareBaseObjects(Object lhs, Object rhs)
        {
            bool lhsNull = (object)lhs == null;
            bool rhsNull = (object)rhs == null;
            if (rhsNull && lhsNull)
                return true;
            if (rhsNull)
                return !IsNativeObjectAlive(lhs);
            if (lhsNull)
                return !IsNativeObjectAlive(rhs);
            return lhs.m_InstanceID == rhs.m_InstanceID;
        }

        public override bool Equals(object other)
        {
            return CompareBaseObjects(this, other as Object);
        }

        public static bool operator ==(Object x, Object y) { return CompareBaseObjects(x, y); }
        public static bool operator !=(Object x, Object y) { return !CompareBaseObjects(x, y); }

        public static implicit operator bool(Object exists)
        {
            return (object)exists != null && IsNativeObjectAlive(exists);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern Object Internal_CloneSingle(Object data);

        public static Object Instantiate(Object original)
        {
            CheckNullArgument(original, "The Object you want to instantiate is null.");
            return Internal_CloneSingle(original);
        }

        public static T Instantiate<T>(T original) where T : Object
        {
            CheckNullArgument(original, "The Object you want to instantiate is null.");
            return (T)Internal_CloneSingle(original);
        }

        // A dead wrapper passes: the native side reports it.
        static void CheckNullArgument(object arg, string message)
        {
            if (arg == null)
                throw new ArgumentException(message);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void Destroy(Object obj, float t);
        public static void Destroy(Object obj) { Destroy(obj, 0.0f); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);
        public static void DestroyImmediate(Object obj) { DestroyImmediate(obj, false); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Object[] FindObjectsOfType(Type type);

        public static T[] FindObjectsOfType<T>() where T : Object
        {
            return ConvertObjects<T>(FindObjectsOfType(typeof(T)));
        }

        public static Object FindObjectOfType(Type type)
        {
            Object[] objects = FindObjectsOfType(type);
            if (objects.Length > 0)
                return objects[0];
            return null;
        }

        public static T FindObjectOfType<T>() where T : Object
        {
            return (T)FindObjectOfType(typeof(T));
        }

        internal static T[] ConvertObjects<T>(Object[] rawObjects) where T : Object
        {
            if (rawObjects == null)
                return null;
            T[] typed = new T[rawObjects.Length];
            for (int i = 0; i < typed.Length; i++)
                typed[i] = (T)rawObjects[i];
            return typed;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern void DontDestroyOnLoad(Object target);

        public extern string name
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern HideFlags hideFlags
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public override extern string ToString();
    }

    [Flags]
    public enum HideFlags
    {
        None = 0,
        HideInHierarchy = 1,
        HideInInspector = 2,
        DontSaveInEditor = 4,
        NotEditable = 8,
        DontSaveInBuild = 16,
        DontUnloadUnusedAsset = 32,
        DontSave = 52,
        HideAndDontSave = 61,
    }

    // Members in Component.cs.
    public partial class Component : Object
    {
    }

    // Members in GameObject.cs.
    public sealed partial class GameObject : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void SendMessage(string methodName, object value, SendMessageOptions options);
        public void SendMessage(string methodName) { SendMessage(methodName, null, SendMessageOptions.RequireReceiver); }
        public void SendMessage(string methodName, object value) { SendMessage(methodName, value, SendMessageOptions.RequireReceiver); }
    }

    public enum SendMessageOptions
    {
        RequireReceiver = 0,
        DontRequireReceiver = 1,
    }

    public class Behaviour : Component
    {
        public extern bool enabled
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            set;
        }

        public extern bool isActiveAndEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }
    }

    public class MonoBehaviour : Behaviour
    {
        public Coroutine StartCoroutine(IEnumerator routine) { return StartCoroutine_Auto(routine); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern Coroutine StartCoroutine_Auto(IEnumerator routine);

        public void StopCoroutine(IEnumerator routine) { StopCoroutineViaEnumerator_Auto(routine); }
        public void StopCoroutine(Coroutine routine) { StopCoroutine_Auto(routine); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern void StopCoroutineViaEnumerator_Auto(IEnumerator routine);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        internal extern void StopCoroutine_Auto(Coroutine routine);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern void StopAllCoroutines();
    }

    public class ScriptableObject : Object
    {
        // The engine makes the native object first and runs this constructor afterwards; a script
        // that says new gets one made here.
        public ScriptableObject() { Internal_CreateScriptableObject(this); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void Internal_CreateScriptableObject(ScriptableObject self);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern ScriptableObject CreateInstance(string className);

        public static ScriptableObject CreateInstance(Type type) { return CreateInstanceFromType(type); }
        public static T CreateInstance<T>() where T : ScriptableObject { return (T)CreateInstance(typeof(T)); }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern ScriptableObject CreateInstanceFromType(Type type);
    }
}
