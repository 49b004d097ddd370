// Fields that native code fills or reads are never assigned or read here.
#pragma warning disable 0169, 0414, 0649

using System.Runtime.InteropServices;

// The value types native code passes to scripts and reads from them: field order and widths are
// the native ones.
namespace OrlenEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector2 { public float x; public float y; }

    [StructLayout(LayoutKind.Sequential)]
    public struct Vector3 { public float x; public float y; public float z; }

    [StructLayout(LayoutKind.Sequential)]
    public struct Vector4 { public float x; public float y; public float z; public float w; }

    [StructLayout(LayoutKind.Sequential)]
    public struct Quaternion { public float x; public float y; public float z; public float w; }

    // Column-major, like the native matrix: element (row r, column c) is the float at c * 4 + r.
    [StructLayout(LayoutKind.Sequential)]
    public struct Matrix4x4
    {
        public float m00, m10, m20, m30;
        public float m01, m11, m21, m31;
        public float m02, m12, m22, m32;
        public float m03, m13, m23, m33;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct Rect { private float m_XMin; private float m_YMin; private float m_Width; private float m_Height; }

    [StructLayout(LayoutKind.Sequential)]
    public struct Bounds { private Vector3 m_Center; private Vector3 m_Extents; }

    [StructLayout(LayoutKind.Sequential)]
    public struct Color { public float r; public float g; public float b; public float a; }

    [StructLayout(LayoutKind.Sequential)]
    public struct Color32 { public byte r; public byte g; public byte b; public byte a; }

    [StructLayout(LayoutKind.Sequential)]
    public struct LayerMask { private int m_Mask; }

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
    }
}

namespace OrlenEngine.Rendering
{
    // Three colour channels of nine coefficients each.
    [StructLayout(LayoutKind.Sequential)]
    public struct SphericalHarmonicsL2
    {
        private float shr0, shr1, shr2, shr3, shr4, shr5, shr6, shr7, shr8;
        private float shg0, shg1, shg2, shg3, shg4, shg5, shg6, shg7, shg8;
        private float shb0, shb1, shb2, shb3, shb4, shb5, shb6, shb7, shb8;
    }

    [StructLayout(LayoutKind.Sequential)]
    public struct ReflectionProbeBlendInfo
    {
        public OrlenEngine.Object probe;
        public float weight;
    }
}
