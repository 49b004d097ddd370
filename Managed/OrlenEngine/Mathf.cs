using System;
using System.Runtime.InteropServices;

namespace OrlenEngine
{
    // The float limits Mathf builds on. The player runs with denormals flushed to zero, so the
    // smallest float that arithmetic keeps apart from 0 is the smallest normal one.
    public static class MathfInternal
    {
        public static volatile float FloatMinNormal = 1.17549435E-38f;
        public static volatile float FloatMinDenormal = Single.Epsilon;
        public static bool IsFlushToZeroEnabled = true;

        [StructLayout(LayoutKind.Explicit)]
        private struct FloatBits
        {
            [FieldOffset(0)] public float value;
            [FieldOffset(0)] public int bits;
        }

        // The float's bit pattern as a signed integer: the base of the value types' hash codes.
        internal static int Bits(float value)
        {
            FloatBits pun = new FloatBits();
            pun.value = value;
            return pun.bits;
        }
    }

    public static class Mathf
    {
        public static readonly float Epsilon =
            MathfInternal.IsFlushToZeroEnabled ? MathfInternal.FloatMinNormal : MathfInternal.FloatMinDenormal;

        public const float PI = 3.14159274F;
        public const float Infinity = Single.PositiveInfinity;
        public const float NegativeInfinity = Single.NegativeInfinity;
        public const float Deg2Rad = 0.0174532924F;
        public const float Rad2Deg = 57.29578F;

        public static float Sin(float f) { return (float)Math.Sin(f); }
        public static float Cos(float f) { return (float)Math.Cos(f); }
        public static float Tan(float f) { return (float)Math.Tan(f); }
        public static float Acos(float f) { return (float)Math.Acos(f); }
        public static float Pow(float f, float p) { return (float)Math.Pow(f, p); }
        public static float Sqrt(float f) { return (float)Math.Sqrt(f); }
        public static float Floor(float f) { return (float)Math.Floor(f); }
        public static float Abs(float f) { return Math.Abs(f); }
        public static int Abs(int value) { return Math.Abs(value); }

        public static float Min(float a, float b) { return a < b ? a : b; }
        public static int Min(int a, int b) { return a < b ? a : b; }
        public static float Max(float a, float b) { return a > b ? a : b; }
        public static int Max(int a, int b) { return a > b ? a : b; }

        public static float Max(params float[] values)
        {
            int length = values.Length;
            if (length == 0)
                return 0f;
            float largest = values[0];
            for (int i = 1; i < length; i++)
            {
                if (values[i] > largest)
                    largest = values[i];
            }
            return largest;
        }

        public static float Log(float f, float newBase) { return (float)Math.Log(f, newBase); }

        // Halves go to the even neighbour.
        public static float Round(float f) { return (float)Math.Round(f); }
        public static int RoundToInt(float f) { return (int)Math.Round(f); }
        public static int CeilToInt(float f) { return (int)Math.Ceiling(f); }
        public static int FloorToInt(float f) { return (int)Math.Floor(f); }

        // NaN counts as negative; both zeros as positive.
        public static float Sign(float f) { return f >= 0f ? 1f : -1f; }

        // The minimum is tested first, so an inverted range gives min below it and max above it.
        public static float Clamp(float value, float min, float max)
        {
            if (value < min)
                value = min;
            else if (value > max)
                value = max;
            return value;
        }

        public static int Clamp(int value, int min, int max)
        {
            if (value < min)
                value = min;
            else if (value > max)
                value = max;
            return value;
        }

        public static float Clamp01(float value)
        {
            if (value < 0f)
                return 0f;
            if (value > 1f)
                return 1f;
            return value;
        }

        public static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

        public static float InverseLerp(float a, float b, float value)
        {
            if (a == b)
                return 0f;
            return Clamp01((value - a) / (b - a));
        }

        public static float Repeat(float t, float length) { return t - Floor(t / length) * length; }

        // The tolerance follows the larger magnitude and never falls below eight times Epsilon,
        // so two tiny values still compare equal.
        public static bool Approximately(float a, float b)
        {
            return Abs(b - a) < Max(1E-06f * Max(Abs(a), Abs(b)), Epsilon * 8f);
        }

        // A critically damped spring towards target, its speed limited to maxSpeed.
        public static float SmoothDamp(float current, float target, ref float currentVelocity, float smoothTime,
                                       float maxSpeed, float deltaTime)
        {
            smoothTime = Max(0.0001f, smoothTime);
            float omega = 2f / smoothTime;
            float x = omega * deltaTime;
            float decay = 1f / (1f + x + x * (x * 0.48f) + x * (x * (x * 0.235f)));
            float maxChange = smoothTime * maxSpeed;
            float change = Clamp(current - target, -maxChange, maxChange);
            float goal = current - change;
            float temp = (currentVelocity + omega * change) * deltaTime;
            float output = goal + decay * (change + temp);
            if (target - current > 0f == output > target)
            {
                // Reached or passed: the spring rests there. With no time passed the velocity is
                // still 0, not the 0 / 0 a division by the delta time would give.
                output = target;
                currentVelocity = 0f;
            }
            else
            {
                currentVelocity = decay * (currentVelocity - omega * temp);
            }
            return output;
        }
    }
}
