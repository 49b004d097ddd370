using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // Shares the native Matrix4x4f layout: sixteen floats column by column, element (row r,
    // column c) at index r + 4c. Points are column vectors; the translation is column 3.
    [StructLayout(LayoutKind.Sequential)]
    public struct Matrix4x4
    {
        public float m00, m10, m20, m30;
        public float m01, m11, m21, m31;
        public float m02, m12, m22, m32;
        public float m03, m13, m23, m33;

        // Only the combined index is checked: (4, 0) reads element 4.
        public float this[int row, int column]
        {
            get { return this[row + column * 4]; }
            set { this[row + column * 4] = value; }
        }

        public float this[int index]
        {
            get
            {
                switch (index)
                {
                    case 0: return m00;
                    case 1: return m10;
                    case 2: return m20;
                    case 3: return m30;
                    case 4: return m01;
                    case 5: return m11;
                    case 6: return m21;
                    case 7: return m31;
                    case 8: return m02;
                    case 9: return m12;
                    case 10: return m22;
                    case 11: return m32;
                    case 12: return m03;
                    case 13: return m13;
                    case 14: return m23;
                    case 15: return m33;
                    default: throw new IndexOutOfRangeException("Invalid matrix index!");
                }
            }
            set
            {
                switch (index)
                {
                    case 0: m00 = value; break;
                    case 1: m10 = value; break;
                    case 2: m20 = value; break;
                    case 3: m30 = value; break;
                    case 4: m01 = value; break;
                    case 5: m11 = value; break;
                    case 6: m21 = value; break;
                    case 7: m31 = value; break;
                    case 8: m02 = value; break;
                    case 9: m12 = value; break;
                    case 10: m22 = value; break;
                    case 11: m32 = value; break;
                    case 12: m03 = value; break;
                    case 13: m13 = value; break;
                    case 14: m23 = value; break;
                    case 15: m33 = value; break;
                    default: throw new IndexOutOfRangeException("Invalid matrix index!");
                }
            }
        }

        public Vector4 GetColumn(int i) { return new Vector4(this[i * 4], this[i * 4 + 1], this[i * 4 + 2], this[i * 4 + 3]); }
        public Vector4 GetRow(int i) { return new Vector4(this[i], this[i + 4], this[i + 8], this[i + 12]); }

        public void SetColumn(int i, Vector4 v)
        {
            this[i * 4] = v.x;
            this[i * 4 + 1] = v.y;
            this[i * 4 + 2] = v.z;
            this[i * 4 + 3] = v.w;
        }

        public void SetRow(int i, Vector4 v)
        {
            this[i] = v.x;
            this[i + 4] = v.y;
            this[i + 8] = v.z;
            this[i + 12] = v.w;
        }

        public static Matrix4x4 zero { get { return new Matrix4x4(); } }

        public static Matrix4x4 identity
        {
            get
            {
                Matrix4x4 m = new Matrix4x4();
                m.m00 = 1f;
                m.m11 = 1f;
                m.m22 = 1f;
                m.m33 = 1f;
                return m;
            }
        }

        public static Matrix4x4 Scale(Vector3 v)
        {
            Matrix4x4 m = new Matrix4x4();
            m.m00 = v.x;
            m.m11 = v.y;
            m.m22 = v.z;
            m.m33 = 1f;
            return m;
        }

        public Vector3 MultiplyPoint(Vector3 v)
        {
            Vector3 result;
            result.x = m00 * v.x + m01 * v.y + m02 * v.z + m03;
            result.y = m10 * v.x + m11 * v.y + m12 * v.z + m13;
            result.z = m20 * v.x + m21 * v.y + m22 * v.z + m23;
            float w = 1f / (m30 * v.x + m31 * v.y + m32 * v.z + m33);
            result.x *= w;
            result.y *= w;
            result.z *= w;
            return result;
        }

        public Vector3 MultiplyPoint3x4(Vector3 v)
        {
            Vector3 result;
            result.x = m00 * v.x + m01 * v.y + m02 * v.z + m03;
            result.y = m10 * v.x + m11 * v.y + m12 * v.z + m13;
            result.z = m20 * v.x + m21 * v.y + m22 * v.z + m23;
            return result;
        }

        public Vector3 MultiplyVector(Vector3 v)
        {
            Vector3 result;
            result.x = m00 * v.x + m01 * v.y + m02 * v.z;
            result.y = m10 * v.x + m11 * v.y + m12 * v.z;
            result.z = m20 * v.x + m21 * v.y + m22 * v.z;
            return result;
        }

        public static Matrix4x4 operator *(Matrix4x4 lhs, Matrix4x4 rhs)
        {
            Matrix4x4 m = new Matrix4x4();
            for (int r = 0; r < 4; r++)
            {
                for (int c = 0; c < 4; c++)
                    m[r, c] = lhs[r, 0] * rhs[0, c] + lhs[r, 1] * rhs[1, c] + lhs[r, 2] * rhs[2, c] + lhs[r, 3] * rhs[3, c];
            }
            return m;
        }

        public static Vector4 operator *(Matrix4x4 lhs, Vector4 v)
        {
            Vector4 result;
            result.x = lhs.m00 * v.x + lhs.m01 * v.y + lhs.m02 * v.z + lhs.m03 * v.w;
            result.y = lhs.m10 * v.x + lhs.m11 * v.y + lhs.m12 * v.z + lhs.m13 * v.w;
            result.z = lhs.m20 * v.x + lhs.m21 * v.y + lhs.m22 * v.z + lhs.m23 * v.w;
            result.w = lhs.m30 * v.x + lhs.m31 * v.y + lhs.m32 * v.z + lhs.m33 * v.w;
            return result;
        }

        // Column by column with the approximate Vector4 test.
        public static bool operator ==(Matrix4x4 lhs, Matrix4x4 rhs)
        {
            return lhs.GetColumn(0) == rhs.GetColumn(0) && lhs.GetColumn(1) == rhs.GetColumn(1) &&
                   lhs.GetColumn(2) == rhs.GetColumn(2) && lhs.GetColumn(3) == rhs.GetColumn(3);
        }

        public static bool operator !=(Matrix4x4 lhs, Matrix4x4 rhs) { return !(lhs == rhs); }

        public override int GetHashCode()
        {
            return GetColumn(0).GetHashCode() ^ (GetColumn(1).GetHashCode() << 2) ^ (GetColumn(2).GetHashCode() >> 2) ^
                   (GetColumn(3).GetHashCode() >> 1);
        }

        public override bool Equals(object other)
        {
            if (!(other is Matrix4x4))
                return false;
            Matrix4x4 m = (Matrix4x4)other;
            return GetColumn(0).Equals(m.GetColumn(0)) && GetColumn(1).Equals(m.GetColumn(1)) &&
                   GetColumn(2).Equals(m.GetColumn(2)) && GetColumn(3).Equals(m.GetColumn(3));
        }

        // Translation · rotation · scale.
        public static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s)
        {
            Matrix4x4 value;
            INTERNAL_CALL_TRS(ref pos, ref q, ref s, out value);
            return value;
        }

        public void SetTRS(Vector3 pos, Quaternion q, Vector3 s)
        {
            this = TRS(pos, q, s);
        }

        // A singular matrix gives the zero matrix.
        public static Matrix4x4 Inverse(Matrix4x4 m)
        {
            Matrix4x4 value;
            INTERNAL_CALL_Inverse(ref m, out value);
            return value;
        }

        public Matrix4x4 inverse { get { return Inverse(this); } }

        public static Matrix4x4 Transpose(Matrix4x4 m)
        {
            Matrix4x4 value;
            INTERNAL_CALL_Transpose(ref m, out value);
            return value;
        }

        public Matrix4x4 transpose { get { return Transpose(this); } }

        // False, with the result all zeros, for a singular matrix.
        public static bool Invert(Matrix4x4 inMatrix, out Matrix4x4 dest)
        {
            return INTERNAL_CALL_Invert(ref inMatrix, out dest);
        }

        // Within 1e-5 of the identity, element by element.
        public extern bool isIdentity
        {
            [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

        // Vertical field of view in degrees; depth maps to [-1, 1].
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        public static extern Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_TRS(ref Vector3 pos, ref Quaternion q, ref Vector3 s, out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_Inverse(ref Matrix4x4 m, out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_Transpose(ref Matrix4x4 m, out Matrix4x4 value);
        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern bool INTERNAL_CALL_Invert(ref Matrix4x4 inMatrix, out Matrix4x4 dest);

        // Row by row, although the storage is column by column.
        public override string ToString()
        {
            return StringUtility.Format("{0:F5}\t{1:F5}\t{2:F5}\t{3:F5}\n{4:F5}\t{5:F5}\t{6:F5}\t{7:F5}\n{8:F5}\t{9:F5}\t{10:F5}\t{11:F5}\n{12:F5}\t{13:F5}\t{14:F5}\t{15:F5}\n", m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
        }

        public string ToString(string format)
        {
            return StringUtility.Format("{0}\t{1}\t{2}\t{3}\n{4}\t{5}\t{6}\t{7}\n{8}\t{9}\t{10}\t{11}\n{12}\t{13}\t{14}\t{15}\n", m00.ToString(format), m01.ToString(format), m02.ToString(format), m03.ToString(format), m10.ToString(format), m11.ToString(format), m12.ToString(format), m13.ToString(format), m20.ToString(format), m21.ToString(format), m22.ToString(format), m23.ToString(format), m30.ToString(format), m31.ToString(format), m32.ToString(format), m33.ToString(format));
        }
    }
}
