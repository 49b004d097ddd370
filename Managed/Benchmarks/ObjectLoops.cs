// The script half of ScriptingObjectBenchmark: transform position reads and writes and the typed
// component lookup, each against a no-op internal call of the same shape.
using System;
using System.Runtime.CompilerServices;
using OrlenEngine;

namespace OrlenBenchmarks
{
    public static class ObjectLoops
    {
        static GameObject s_GameObject;
        static Transform s_Transform;

        public static void SetUp()
        {
            s_GameObject = new GameObject("Benchmark");
            s_Transform = s_GameObject.transform;
        }

        // The peers: registered by the benchmark, they do nothing with their arguments.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NoOpGetVector(Transform self, out Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NoOpSetVector(Transform self, ref Vector3 value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void NoOpFastPath(GameObject self, Type type, ref IntPtr oneFurtherThanResultValue);

        public static float GetPosition(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; i++)
                sum += s_Transform.position.x;
            return sum;
        }

        public static float GetPositionPeer(int count)
        {
            float sum = 0f;
            for (int i = 0; i < count; i++)
            {
                Vector3 value;
                NoOpGetVector(s_Transform, out value);
                sum += value.x;
            }
            return sum;
        }

        public static float SetPosition(int count)
        {
            for (int i = 0; i < count; i++)
                s_Transform.position = new Vector3(i, 1f, 2f);
            return 0f;
        }

        public static float SetPositionPeer(int count)
        {
            for (int i = 0; i < count; i++)
            {
                Vector3 value = new Vector3(i, 1f, 2f);
                NoOpSetVector(s_Transform, ref value);
            }
            return 0f;
        }

        public static float GetComponent(int count)
        {
            int found = 0;
            for (int i = 0; i < count; i++)
                if ((object)s_GameObject.GetComponent<Transform>() != null)
                    found++;
            return found;
        }

        public static float GetComponentPeer(int count)
        {
            int found = 0;
            for (int i = 0; i < count; i++)
            {
                CastHelperPeer helper = new CastHelperPeer();
                NoOpFastPath(s_GameObject, typeof(Transform), ref helper.onePointerFurtherThanT);
                if ((object)helper.t == null)
                    found++;
            }
            return found;
        }

        struct CastHelperPeer
        {
            public Transform t;
            public IntPtr onePointerFurtherThanT;
        }

        // An allocating loop: shows that the allocation count sees allocations at all.
        public static float Allocate(int count)
        {
            object last = null;
            for (int i = 0; i < count; i++)
                last = new object();
            return last != null ? 1f : 0f;
        }
    }
}
