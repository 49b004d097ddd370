// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System.Runtime.InteropServices;

// Value types native code passes to scripts and reads from them: field order and widths are the
// native ones. The math value types have files of their own.
namespace OrlenEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Resolution { private int m_Width; private int m_Height; private int m_RefreshRate; }

    [StructLayout(LayoutKind.Sequential)]
    public struct BoneWeight
    {
        private float m_Weight0, m_Weight1, m_Weight2, m_Weight3;
        private int m_BoneIndex0, m_BoneIndex1, m_BoneIndex2, m_BoneIndex3;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Particle
    {
        private Vector3 m_Position;
        private Vector3 m_Velocity;
        private float m_Size;
        private float m_Rotation;
        private float m_AngularVelocity;
        private float m_Energy;
        private float m_StartEnergy;
        private Color m_Color;

        public Vector3 position { get { return m_Position; } set { m_Position = value; } }
        public Vector3 velocity { get { return m_Velocity; } set { m_Velocity = value; } }
        public float size { get { return m_Size; } set { m_Size = value; } }
        public float rotation { get { return m_Rotation; } set { m_Rotation = value; } }
        public float angularVelocity { get { return m_AngularVelocity; } set { m_AngularVelocity = value; } }
        public float energy { get { return m_Energy; } set { m_Energy = value; } }
        public float startEnergy { get { return m_StartEnergy; } set { m_StartEnergy = value; } }
        public Color color { get { return m_Color; } set { m_Color = value; } }
    }
}

namespace OrlenEngine.Rendering
{
    [StructLayout(LayoutKind.Sequential)]
    public struct ReflectionProbeBlendInfo
    {
        public OrlenEngine.Object probe;
        public float weight;
    }
}
