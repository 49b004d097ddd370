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

        // Two wrappers are equal when both are null or dead, or when they are the same reference.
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
            return ReferenceEquals(lhs, rhs);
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

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);
        public static void Destroy(Object obj) { Destroy(obj, 0.0f); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);
    }

    public class Component : Object
    {
    }

    public sealed class GameObject : Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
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
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }

    public class MonoBehaviour : Behaviour
    {
        public Coroutine StartCoroutine(IEnumerator routine) { return StartCoroutine_Auto(routine); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Coroutine StartCoroutine_Auto(IEnumerator routine);

        public void StopCoroutine(IEnumerator routine) { StopCoroutineViaEnumerator_Auto(routine); }
        public void StopCoroutine(Coroutine routine) { StopCoroutine_Auto(routine); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void StopCoroutineViaEnumerator_Auto(IEnumerator routine);
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void StopCoroutine_Auto(Coroutine routine);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void StopAllCoroutines();
    }

    public class ScriptableObject : Object
    {
        // The engine makes the native object first and runs this constructor afterwards; a script
        // that says new gets one made here.
        public ScriptableObject() { Internal_CreateScriptableObject(this); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern void Internal_CreateScriptableObject(ScriptableObject self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern ScriptableObject CreateInstance(string className);

        public static ScriptableObject CreateInstance(Type type) { return CreateInstanceFromType(type); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        private static extern ScriptableObject CreateInstanceFromType(Type type);
    }

    public abstract class StateMachineBehaviour : ScriptableObject
    {
    }

    public class Texture : Object
    {
    }

    public class RenderTexture : Texture
    {
    }

    public sealed class Mesh : Object
    {
    }
}
