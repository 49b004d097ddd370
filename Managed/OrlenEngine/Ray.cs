using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // Shares the native Ray layout: origin, then direction (normalised by the constructor).
    [StructLayout(LayoutKind.Sequential)]
    public struct Ray
    {
        private Vector3 m_Origin;
        private Vector3 m_Direction;

        // A direction of length 1e-5 or less becomes zero.
        public Ray(Vector3 origin, Vector3 direction)
        {
            m_Origin = origin;
            m_Direction = Vector3.Normalize(direction);
        }

        public Vector3 origin { get { return m_Origin; } }
        public Vector3 direction { get { return m_Direction; } }

        public Vector3 GetPoint(float distance)
        {
            return m_Origin + m_Direction * distance;
        }

        public override string ToString()
        {
            return StringUtility.Format("Origin: {0}, Dir: {1}", m_Origin, m_Direction);
        }
    }
}
