// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Keyframe
    {
        private float m_Time;
        private float m_Value;
        private float m_InTangent;
        private float m_OutTangent;

        public Keyframe(float time, float value)
        {
            m_Time = time;
            m_Value = value;
            m_InTangent = 0;
            m_OutTangent = 0;
        }

        public float time { get { return m_Time; } set { m_Time = value; } }
        public float value { get { return m_Value; } set { m_Value = value; } }
        public float inTangent { get { return m_InTangent; } set { m_InTangent = value; } }
        public float outTangent { get { return m_OutTangent; } set { m_OutTangent = value; } }
    }

    // A curve of keys whose storage and evaluation are native: the first field holds the native
    // curve this object owns from construction to finalisation.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AnimationCurve
    {
        internal IntPtr m_Ptr;

        public AnimationCurve(params Keyframe[] keys)
        {
            Init(keys);
        }

        public AnimationCurve()
        {
            Init(null);
        }

        ~AnimationCurve()
        {
            Cleanup();
        }

        public Keyframe[] keys { get { return GetKeys(); } }
        public Keyframe this[int index] { get { return GetKey_Internal(index); } }

        public extern int length
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public extern float Evaluate(float time);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void Init(Keyframe[] keys);

        // May run on the finaliser thread: frees only this curve.
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern void Cleanup();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern Keyframe[] GetKeys();

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private extern Keyframe GetKey_Internal(int index);
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct CacheIndex
    {
        public string name;
        public int bytesUsed;
        public int expires;
    }
}
