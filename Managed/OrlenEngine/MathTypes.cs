// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System.Runtime.InteropServices;

// Value types native code passes to scripts and reads from them: field order and widths are the
// native ones. The math value types have files of their own.
namespace OrlenEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Resolution { private int m_Width; private int m_Height; private int m_RefreshRate; }

    // How one vertex is bound to up to four bones: the native skin-weight record's layout.
    [StructLayout(LayoutKind.Sequential)]
    public struct BoneWeight
    {
        private float m_Weight0, m_Weight1, m_Weight2, m_Weight3;
        private int m_BoneIndex0, m_BoneIndex1, m_BoneIndex2, m_BoneIndex3;

        public float weight0 { get { return m_Weight0; } set { m_Weight0 = value; } }
        public float weight1 { get { return m_Weight1; } set { m_Weight1 = value; } }
        public float weight2 { get { return m_Weight2; } set { m_Weight2 = value; } }
        public float weight3 { get { return m_Weight3; } set { m_Weight3 = value; } }
        public int boneIndex0 { get { return m_BoneIndex0; } set { m_BoneIndex0 = value; } }
        public int boneIndex1 { get { return m_BoneIndex1; } set { m_BoneIndex1 = value; } }
        public int boneIndex2 { get { return m_BoneIndex2; } set { m_BoneIndex2 = value; } }
        public int boneIndex3 { get { return m_BoneIndex3; } set { m_BoneIndex3 = value; } }

        // Each field's own hash, shifted apart (right shifts keep the sign).
        public override int GetHashCode()
        {
            return m_BoneIndex0.GetHashCode() ^ (m_BoneIndex1.GetHashCode() << 2) ^ (m_BoneIndex2.GetHashCode() >> 2) ^
                   (m_BoneIndex3.GetHashCode() >> 1) ^ (m_Weight0.GetHashCode() << 5) ^ (m_Weight1.GetHashCode() << 4) ^
                   (m_Weight2.GetHashCode() >> 4) ^ (m_Weight3.GetHashCode() >> 3);
        }

        // The same bones and exactly the same weights (NaN equal to NaN, as Vector4.Equals has it).
        public override bool Equals(object other)
        {
            if (!(other is BoneWeight))
                return false;
            BoneWeight rhs = (BoneWeight)other;
            return boneIndex0.Equals(rhs.boneIndex0) && boneIndex1.Equals(rhs.boneIndex1) && boneIndex2.Equals(rhs.boneIndex2) &&
                   boneIndex3.Equals(rhs.boneIndex3) &&
                   new Vector4(weight0, weight1, weight2, weight3).Equals(new Vector4(rhs.weight0, rhs.weight1, rhs.weight2, rhs.weight3));
        }

        // The same bones and weights within Vector4's tolerance.
        public static bool operator ==(BoneWeight lhs, BoneWeight rhs)
        {
            return lhs.boneIndex0 == rhs.boneIndex0 && lhs.boneIndex1 == rhs.boneIndex1 && lhs.boneIndex2 == rhs.boneIndex2 &&
                   lhs.boneIndex3 == rhs.boneIndex3 &&
                   new Vector4(lhs.weight0, lhs.weight1, lhs.weight2, lhs.weight3) == new Vector4(rhs.weight0, rhs.weight1, rhs.weight2, rhs.weight3);
        }

        public static bool operator !=(BoneWeight lhs, BoneWeight rhs) { return !(lhs == rhs); }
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
