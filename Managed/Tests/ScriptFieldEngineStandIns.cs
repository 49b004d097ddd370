// Stand-ins for the engine's scripting API classes that field serialisation recognises by
// identity: the tests fill the common-class table from this namespace.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

#pragma warning disable 0649, 0169, 0414

namespace OrlenTests.ScriptFields.Engine
{
    // The engine wrapper's layout: the binding reads and writes both fields in place.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
    {
        private int m_InstanceID;
        private IntPtr m_CachedPtr;
        public int GetInstanceID() { return m_InstanceID; }
    }

    public class Component : Object { }
    public class Behaviour : Component { }
    public class MonoBehaviour : Behaviour { }
    public class ScriptableObject : Object { }
    public class Transform : Component { }
    public class Camera : Behaviour { }

    public struct Vector2 { public float x, y; }
    public struct Vector3 { public float x, y, z; }
    public struct Vector4 { public float x, y, z, w; }
    public struct Rect { public float x, y, width, height; }
    public struct Quaternion { public float x, y, z, w; }

    // Column-major, like the native matrix: element (row r, column c) is the float at c * 4 + r.
    public struct Matrix4x4
    {
        public float m00, m10, m20, m30;
        public float m01, m11, m21, m31;
        public float m02, m12, m22, m32;
        public float m03, m13, m23, m33;
    }

    public struct Bounds { public Vector3 center, extents; }
    public struct Color { public float r, g, b, a; }
    public struct Color32 { public byte r, g, b, a; }
    public struct LayerMask { public int m_Mask; }

    // Stand-ins for the special types: thin wrappers whose first field points to the native value,
    // allocated by the constructor through an internal call the tests register (the natives live
    // until the test ends). Sequential layout keeps the pointer first.
    [StructLayout(LayoutKind.Sequential)]
    public class AnimationCurve
    {
        internal IntPtr m_Ptr;
        public AnimationCurve() { m_Ptr = Internal_Create(); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }

    [StructLayout(LayoutKind.Sequential)]
    public class Gradient
    {
        internal IntPtr m_Ptr;
        public Gradient() { m_Ptr = Internal_Create(); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }

    [StructLayout(LayoutKind.Sequential)]
    public class RectOffset
    {
        internal IntPtr m_Ptr;
        public RectOffset() { m_Ptr = Internal_Create(); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }

    [StructLayout(LayoutKind.Sequential)]
    public class GUIStyle
    {
        internal IntPtr m_Ptr;
        // How often the serialisation told the style it was filled from stored data.
        int m_AfterDeserializeCount;
        public GUIStyle() { m_Ptr = Internal_Create(); }
        public int GetAfterDeserializeCount() { return m_AfterDeserializeCount; }
        void InternalOnAfterDeserialize() { m_AfterDeserializeCount++; }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern IntPtr Internal_Create();
    }

    [AttributeUsage(AttributeTargets.Field)]
    public sealed class SerializeField : Attribute { }

    [AttributeUsage(AttributeTargets.Class)]
    public sealed class SerializePrivateVariables : Attribute { }

    public interface ISerializationCallbackReceiver
    {
        void OnBeforeSerialize();
        void OnAfterDeserialize();
    }

    // A class deriving from an engine value-type's class stand-in is not that type.
    public class CurveSubclass : AnimationCurve { }
}

namespace OrlenTests.ScriptFields.Engine.Serialization
{
    [AttributeUsage(AttributeTargets.Field, AllowMultiple = true)]
    public class FormerlySerializedAsAttribute : Attribute
    {
        public FormerlySerializedAsAttribute(string oldName) { this.oldName = oldName; }
        public string oldName;
    }
}
