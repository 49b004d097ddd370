// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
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
    }

    public class Component : Object
    {
    }

    public class Behaviour : Component
    {
    }

    public class MonoBehaviour : Behaviour
    {
    }

    public class ScriptableObject : Object
    {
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
