using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // An axis-aligned box; shares the native AABB layout: centre, then extents (half the size).
    [StructLayout(LayoutKind.Sequential)]
    public struct Bounds
    {
        private Vector3 m_Center;
        private Vector3 m_Extents;

        public Bounds(Vector3 center, Vector3 size)
        {
            m_Center = center;
            m_Extents = size * 0.5f;
        }

        public Vector3 center { get { return m_Center; } set { m_Center = value; } }
        public Vector3 extents { get { return m_Extents; } set { m_Extents = value; } }
        public Vector3 size { get { return m_Extents * 2f; } set { m_Extents = value * 0.5f; } }
        public Vector3 min { get { return m_Center - m_Extents; } set { SetMinMax(value, max); } }
        public Vector3 max { get { return m_Center + m_Extents; } set { SetMinMax(min, value); } }

        public void SetMinMax(Vector3 min, Vector3 max)
        {
            m_Extents = (max - min) * 0.5f;
            m_Center = min + m_Extents;
        }

        public void Encapsulate(Vector3 point)
        {
            SetMinMax(Vector3.Min(min, point), Vector3.Max(max, point));
        }

        public void Encapsulate(Bounds bounds)
        {
            Encapsulate(bounds.center - bounds.extents);
            Encapsulate(bounds.center + bounds.extents);
        }

        public void Expand(float amount)
        {
            amount *= 0.5f;
            m_Extents += new Vector3(amount, amount, amount);
        }

        public void Expand(Vector3 amount)
        {
            m_Extents += amount * 0.5f;
        }

        // Closed intervals: boxes that share a face intersect.
        public bool Intersects(Bounds bounds)
        {
            return min.x <= bounds.max.x && max.x >= bounds.min.x && min.y <= bounds.max.y && max.y >= bounds.min.y &&
                   min.z <= bounds.max.z && max.z >= bounds.min.z;
        }

        // The faces belong to the box.
        public bool Contains(Vector3 point)
        {
            return Internal_Contains(this, point);
        }

        public float SqrDistance(Vector3 point)
        {
            return Internal_SqrDistance(this, point);
        }

        public bool IntersectRay(Ray ray)
        {
            float distance;
            return Internal_IntersectRay(ref ray, ref this, out distance);
        }

        // The entry distance, negative when the ray starts inside.
        public bool IntersectRay(Ray ray, out float distance)
        {
            return Internal_IntersectRay(ref ray, ref this, out distance);
        }

        public Vector3 ClosestPoint(Vector3 point)
        {
            return Internal_GetClosestPoint(ref this, ref point);
        }

        private static bool Internal_Contains(Bounds m, Vector3 point)
        {
            return INTERNAL_CALL_Internal_Contains(ref m, ref point);
        }

        private static float Internal_SqrDistance(Bounds m, Vector3 point)
        {
            return INTERNAL_CALL_Internal_SqrDistance(ref m, ref point);
        }

        private static bool Internal_IntersectRay(ref Ray ray, ref Bounds bounds, out float distance)
        {
            return INTERNAL_CALL_Internal_IntersectRay(ref ray, ref bounds, out distance);
        }

        private static Vector3 Internal_GetClosestPoint(ref Bounds bounds, ref Vector3 point)
        {
            Vector3 value;
            INTERNAL_CALL_Internal_GetClosestPoint(ref bounds, ref point, out value);
            return value;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool INTERNAL_CALL_Internal_Contains(ref Bounds m, ref Vector3 point);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern float INTERNAL_CALL_Internal_SqrDistance(ref Bounds m, ref Vector3 point);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool INTERNAL_CALL_Internal_IntersectRay(ref Ray ray, ref Bounds bounds, out float distance);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_Internal_GetClosestPoint(ref Bounds bounds, ref Vector3 point, out Vector3 value);

        public override int GetHashCode()
        {
            return center.GetHashCode() ^ (extents.GetHashCode() << 2);
        }

        public override bool Equals(object other)
        {
            if (!(other is Bounds))
                return false;
            Bounds b = (Bounds)other;
            return center.Equals(b.center) && extents.Equals(b.extents);
        }

        public static bool operator ==(Bounds lhs, Bounds rhs) { return lhs.center == rhs.center && lhs.extents == rhs.extents; }
        public static bool operator !=(Bounds lhs, Bounds rhs) { return !(lhs == rhs); }

        public override string ToString()
        {
            return StringUtility.Format("Center: {0}, Extents: {1}", m_Center, m_Extents);
        }

        public string ToString(string format)
        {
            return StringUtility.Format("Center: {0}, Extents: {1}", m_Center.ToString(format), m_Extents.ToString(format));
        }
    }
}
