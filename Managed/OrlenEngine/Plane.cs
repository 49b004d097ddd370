using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // The points p with Dot(normal, p) + distance == 0; shares the native Plane layout.
    [StructLayout(LayoutKind.Sequential)]
    public struct Plane
    {
        private Vector3 m_Normal;
        private float m_Distance;

        // The distance comes from the normal as given, before it is normalised.
        public Plane(Vector3 inNormal, Vector3 inPoint)
        {
            m_Normal = Vector3.Normalize(inNormal);
            m_Distance = -Vector3.Dot(inNormal, inPoint);
        }

        public Vector3 normal { get { return m_Normal; } }
        public float distance { get { return m_Distance; } }

        // Whether the ray meets the plane ahead of its origin; enter is 0 for a parallel ray and
        // negative for a plane behind the origin.
        public bool Raycast(Ray ray, out float enter)
        {
            float denominator = Vector3.Dot(ray.direction, m_Normal);
            if (Mathf.Approximately(denominator, 0f))
            {
                enter = 0f;
                return false;
            }
            enter = (-Vector3.Dot(ray.origin, m_Normal) - m_Distance) / denominator;
            return enter > 0f;
        }
    }
}
