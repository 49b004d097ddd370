using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrlenEngine.Rendering
{
    // Three colour channels of nine coefficients each.
    [StructLayout(LayoutKind.Sequential)]
    public struct SphericalHarmonicsL2
    {
        private float shr0, shr1, shr2, shr3, shr4, shr5, shr6, shr7, shr8;
        private float shg0, shg1, shg2, shg3, shg4, shg5, shg6, shg7, shg8;
        private float shb0, shb1, shb2, shb3, shb4, shb5, shb6, shb7, shb8;

        const int kCoefficientCount = 9;
        const int kElementCount = 27;
        const string kInvalidIndex = "Invalid index!";

        // Coefficient `coefficient` of channel `rgb` (0 red, 1 green, 2 blue): element rgb * 9 + coefficient.
        // Only the combined index is checked.
        public float this[int rgb, int coefficient]
        {
            get { return GetElement(rgb * kCoefficientCount + coefficient); }
            set { SetElement(rgb * kCoefficientCount + coefficient, value); }
        }

        float GetElement(int index)
        {
            switch (index)
            {
                case 0: return shr0; case 1: return shr1; case 2: return shr2; case 3: return shr3; case 4: return shr4;
                case 5: return shr5; case 6: return shr6; case 7: return shr7; case 8: return shr8;
                case 9: return shg0; case 10: return shg1; case 11: return shg2; case 12: return shg3; case 13: return shg4;
                case 14: return shg5; case 15: return shg6; case 16: return shg7; case 17: return shg8;
                case 18: return shb0; case 19: return shb1; case 20: return shb2; case 21: return shb3; case 22: return shb4;
                case 23: return shb5; case 24: return shb6; case 25: return shb7; case 26: return shb8;
                default: throw new IndexOutOfRangeException(kInvalidIndex);
            }
        }

        void SetElement(int index, float value)
        {
            switch (index)
            {
                case 0: shr0 = value; break; case 1: shr1 = value; break; case 2: shr2 = value; break;
                case 3: shr3 = value; break; case 4: shr4 = value; break; case 5: shr5 = value; break;
                case 6: shr6 = value; break; case 7: shr7 = value; break; case 8: shr8 = value; break;
                case 9: shg0 = value; break; case 10: shg1 = value; break; case 11: shg2 = value; break;
                case 12: shg3 = value; break; case 13: shg4 = value; break; case 14: shg5 = value; break;
                case 15: shg6 = value; break; case 16: shg7 = value; break; case 17: shg8 = value; break;
                case 18: shb0 = value; break; case 19: shb1 = value; break; case 20: shb2 = value; break;
                case 21: shb3 = value; break; case 22: shb4 = value; break; case 23: shb5 = value; break;
                case 24: shb6 = value; break; case 25: shb7 = value; break; case 26: shb8 = value; break;
                default: throw new IndexOutOfRangeException(kInvalidIndex);
            }
        }

        public void Clear() { ClearInternal(ref this); }

        public void AddAmbientLight(Color color) { AddAmbientLightInternal(color, ref this); }

        // The colour counts twice its intensity.
        public void AddDirectionalLight(Vector3 direction, Color color, float intensity)
        {
            Color scaled = color * (2.0f * intensity);
            AddDirectionalLightInternal(direction, scaled, ref this);
        }

        public static void ClearInternal(ref SphericalHarmonicsL2 sh) { INTERNAL_CALL_ClearInternal(ref sh); }

        public static void AddAmbientLightInternal(Color color, ref SphericalHarmonicsL2 sh)
        {
            INTERNAL_CALL_AddAmbientLightInternal(ref color, ref sh);
        }

        public static void AddDirectionalLightInternal(Vector3 direction, Color color, ref SphericalHarmonicsL2 sh)
        {
            INTERNAL_CALL_AddDirectionalLightInternal(ref direction, ref color, ref sh);
        }

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_ClearInternal(ref SphericalHarmonicsL2 sh);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_AddAmbientLightInternal(ref Color color, ref SphericalHarmonicsL2 sh);

        [MethodImpl(MethodImplOptions.InternalCall), InternalCallMarker]
        private static extern void INTERNAL_CALL_AddDirectionalLightInternal(ref Vector3 direction, ref Color color, ref SphericalHarmonicsL2 sh);

        public static SphericalHarmonicsL2 operator *(SphericalHarmonicsL2 lhs, float rhs)
        {
            SphericalHarmonicsL2 r = new SphericalHarmonicsL2();
            for (int i = 0; i < kElementCount; ++i)
                r.SetElement(i, lhs.GetElement(i) * rhs);
            return r;
        }

        public static SphericalHarmonicsL2 operator *(float lhs, SphericalHarmonicsL2 rhs) { return rhs * lhs; }

        public static SphericalHarmonicsL2 operator +(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs)
        {
            SphericalHarmonicsL2 r = new SphericalHarmonicsL2();
            for (int i = 0; i < kElementCount; ++i)
                r.SetElement(i, lhs.GetElement(i) + rhs.GetElement(i));
            return r;
        }

        // Exact comparison: a NaN coefficient makes two values unequal.
        public static bool operator ==(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs)
        {
            for (int i = 0; i < kElementCount; ++i)
                if (!(lhs.GetElement(i) == rhs.GetElement(i)))
                    return false;
            return true;
        }

        public static bool operator !=(SphericalHarmonicsL2 lhs, SphericalHarmonicsL2 rhs) { return !(lhs == rhs); }

        public override bool Equals(object other)
        {
            if (!(other is SphericalHarmonicsL2))
                return false;
            return this == (SphericalHarmonicsL2)other;
        }

        public override int GetHashCode()
        {
            unchecked
            {
                int hash = 17;
                for (int i = 0; i < kElementCount; ++i)
                {
                    FloatBits bits = new FloatBits();
                    bits.value = GetElement(i);
                    hash = hash * 23 + bits.pattern;
                }
                return hash;
            }
        }
    }

    // A float's bit pattern, without boxing or arrays.
    [StructLayout(LayoutKind.Explicit)]
    struct FloatBits
    {
        [FieldOffset(0)] public float value;
        [FieldOffset(0)] public int pattern;
    }
}
