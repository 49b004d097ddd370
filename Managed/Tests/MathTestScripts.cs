// Case tables of the scripting API's value types, run by the engine's tests (MathScriptingTests):
// each table returns its failed cases, one a line, so an empty text means every case held.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Text;
using OrlenEngine;
using OrlenEngine.Rendering;

namespace OrlenTests.MathTypes
{
    public sealed class Checks
    {
        private readonly StringBuilder m_Failures = new StringBuilder();

        public void True(bool condition, string what)
        {
            if (!condition)
                m_Failures.Append(what).Append('\n');
        }

        // A size series: the steps counted at the size and at twice it. Twice the input may cost
        // about twice the steps, where a walk or a search per element would cost four times.
        public void GrowsLinearly(long steps, long stepsAtTwice, string counted)
        {
            True(steps > 0, "the " + counted + " are counted: " + steps);
            True(stepsAtTwice <= steps * 5 / 2, "at twice the size, at most 2.5 times the " + counted + ": " + steps + " then " + stepsAtTwice);
        }

        // Bit for bit; NaN matches NaN.
        public void Same(float expected, float actual, string what)
        {
            if (!expected.Equals(actual))
                m_Failures.AppendFormat("{0}: expected {1:R}, got {2:R}\n", what, expected, actual);
        }

        public void Same(int expected, int actual, string what)
        {
            if (expected != actual)
                m_Failures.AppendFormat("{0}: expected {1}, got {2}\n", what, expected, actual);
        }

        public void Same(string expected, string actual, string what)
        {
            if (expected != actual)
                m_Failures.AppendFormat("{0}: expected \"{1}\", got \"{2}\"\n", what, expected, actual);
        }

        public void Near(float expected, float actual, float tolerance, string what)
        {
            if (!(Math.Abs(expected - actual) <= tolerance))
                m_Failures.AppendFormat("{0}: expected {1:R}, got {2:R}\n", what, expected, actual);
        }

        public void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            if (!(Math.Abs(expected.x - actual.x) <= tolerance && Math.Abs(expected.y - actual.y) <= tolerance &&
                  Math.Abs(expected.z - actual.z) <= tolerance))
                m_Failures.AppendFormat("{0}: expected {1}, got {2}\n", what, expected.ToString("R"), actual.ToString("R"));
        }

        public void Near(Quaternion expected, Quaternion actual, float tolerance, string what)
        {
            if (!(Math.Abs(expected.x - actual.x) <= tolerance && Math.Abs(expected.y - actual.y) <= tolerance &&
                  Math.Abs(expected.z - actual.z) <= tolerance && Math.Abs(expected.w - actual.w) <= tolerance))
                m_Failures.AppendFormat("{0}: expected ({1:R}, {2:R}, {3:R}, {4:R}), got ({5:R}, {6:R}, {7:R}, {8:R})\n", what,
                                        expected.x, expected.y, expected.z, expected.w, actual.x, actual.y, actual.z, actual.w);
        }

        public void Near(Matrix4x4 expected, Matrix4x4 actual, float tolerance, string what)
        {
            for (int i = 0; i < 16; i++)
            {
                if (!(Math.Abs(expected[i] - actual[i]) <= tolerance))
                {
                    m_Failures.AppendFormat("{0}: element {1}: expected {2:R}, got {3:R}\n", what, i, expected[i], actual[i]);
                    return;
                }
            }
        }

        public void Throws<T>(Action action, string what) where T : Exception
        {
            try
            {
                action();
            }
            catch (T)
            {
                return;
            }
            catch (Exception e)
            {
                m_Failures.AppendFormat("{0}: threw {1} instead of {2}\n", what, e.GetType().Name, typeof(T).Name);
                return;
            }
            m_Failures.AppendFormat("{0}: did not throw {1}\n", what, typeof(T).Name);
        }

        public string Report() { return m_Failures.ToString(); }
    }

    internal static class Bits
    {
        public static int Of(float value) { return BitConverter.ToInt32(BitConverter.GetBytes(value), 0); }
    }

    public static class VectorCases
    {
        public static string EqualityIsApproximateAndEqualsExact()
        {
            Checks c = new Checks();
            Vector3 a = new Vector3(1, 2, 3);
            Vector3 b = new Vector3(1, 2, 3.000001f);
            c.True(a == b, "(1, 2, 3) == (1, 2, 3.000001)");
            c.True(!(a != b), "!= is the complement of ==");
            c.True(!a.Equals(b), "Equals is exact");
            c.True(a.Equals(new Vector3(1, 2, 3)), "Equals of the same components");
            c.True(!a.Equals((object)new Vector4(1, 2, 3, 0)), "Equals of another type");
            c.True(!(new Vector2(0, 0) == new Vector2(0, 0.00001f)), "a squared difference of 1e-10 is not below the bound");
            c.True(new Vector2(0, 0) != new Vector2(0, 0.00001f), "Vector2 != at the bound");
            c.True(new Vector2(0, 0) == new Vector2(0, 0.000009f), "Vector2 == below the bound");
            c.True(new Vector4(1, 1, 1, 1) == new Vector4(1, 1, 1, 1.000001f), "Vector4 ==");
            c.True(!(new Vector4(0, 0, 0, 0) == new Vector4(0, 0, 0, 0.00001f)), "Vector4 == at the bound");
            c.True(new Vector3(float.NaN, 0, 0).Equals(new Vector3(float.NaN, 0, 0)), "NaN Equals NaN");
            c.True(new Vector3(0, 0, 0).Equals(new Vector3(-0f, 0, 0)), "0 Equals -0");
            c.True(!(new Vector3(float.NaN, 0, 0) == new Vector3(float.NaN, 0, 0)), "NaN is never == NaN");
            return c.Report();
        }

        public static string HashCodesCombineTheBitPatterns()
        {
            Checks c = new Checks();
            c.Same(0, new Vector3(0, 0, 0).GetHashCode(), "zero vector");
            c.Same(Bits.Of(1f), new Vector3(1, 0, 0).GetHashCode(), "(1, 0, 0)");
            float[] samples = { 1.5f, -2.25f, 3e-20f, -7e12f };
            foreach (float x in samples)
            {
                foreach (float y in samples)
                {
                    float z = x * 0.5f - y;
                    float w = -x;
                    string what = x + ", " + y;
                    c.Same(Bits.Of(x) ^ (Bits.Of(y) << 2), new Vector2(x, y).GetHashCode(), "Vector2 " + what);
                    c.Same(Bits.Of(x) ^ (Bits.Of(y) << 2) ^ (Bits.Of(z) >> 2), new Vector3(x, y, z).GetHashCode(), "Vector3 " + what);
                    int four = Bits.Of(x) ^ (Bits.Of(y) << 2) ^ (Bits.Of(z) >> 2) ^ (Bits.Of(w) >> 1);
                    c.Same(four, new Vector4(x, y, z, w).GetHashCode(), "Vector4 " + what);
                    c.Same(four, new Quaternion(x, y, z, w).GetHashCode(), "Quaternion " + what);
                    c.Same(four, new Color(x, y, z, w).GetHashCode(), "Color " + what);
                    c.Same(Bits.Of(x) ^ (Bits.Of(z) << 2) ^ (Bits.Of(y) >> 2) ^ (Bits.Of(w) >> 1), new Rect(x, y, z, w).GetHashCode(), "Rect " + what);
                }
            }
            Bounds box = new Bounds(new Vector3(1, 2, 3), new Vector3(4, 6, 8));
            c.Same(box.center.GetHashCode() ^ (box.extents.GetHashCode() << 2), box.GetHashCode(), "Bounds");
            Matrix4x4 m = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.Euler(10, 20, 30), new Vector3(1, 2, 3));
            c.Same(m.GetColumn(0).GetHashCode() ^ (m.GetColumn(1).GetHashCode() << 2) ^ (m.GetColumn(2).GetHashCode() >> 2) ^
                   (m.GetColumn(3).GetHashCode() >> 1), m.GetHashCode(), "Matrix4x4");
            return c.Report();
        }

        public static string IndexersTakeTheirFieldsAndRefuseOthers()
        {
            Checks c = new Checks();
            Vector2 v2 = new Vector2(1, 2);
            Vector3 v3 = new Vector3(1, 2, 3);
            Vector4 v4 = new Vector4(1, 2, 3, 4);
            Color col = new Color(1, 2, 3, 4);
            for (int i = 0; i < 4; i++)
            {
                if (i < 2) c.Same(i + 1, (int)v2[i], "Vector2[" + i + "]");
                if (i < 3) c.Same(i + 1, (int)v3[i], "Vector3[" + i + "]");
                c.Same(i + 1, (int)v4[i], "Vector4[" + i + "]");
                c.Same(i + 1, (int)col[i], "Color[" + i + "]");
            }
            v3[1] = 9;
            c.Same(9f, v3.y, "Vector3 write");
            int[] bad = { -1, 4, int.MinValue };
            foreach (int i in bad)
            {
                c.Throws<IndexOutOfRangeException>(() => { float f = new Vector4()[i]; }, "Vector4[" + i + "]");
                c.Throws<IndexOutOfRangeException>(() => { Color k = new Color(); k[i] = 1; }, "Color[" + i + "] =");
            }
            c.Throws<IndexOutOfRangeException>(() => { float f = v3[3]; }, "Vector3[3]");
            c.Throws<IndexOutOfRangeException>(() => { float f = v3[-1]; }, "Vector3[-1]");
            c.Throws<IndexOutOfRangeException>(() => { v3[3] = 5; }, "Vector3[3] =");
            c.Same(9f, v3.y, "a failed write changes nothing");
            c.Throws<IndexOutOfRangeException>(() => { float f = v2[2]; }, "Vector2[2]");
            string message3 = null;
            string messageColor = null;
            try { float f = v3[5]; } catch (IndexOutOfRangeException e) { message3 = e.Message; }
            try { float f = col[5]; } catch (IndexOutOfRangeException e) { messageColor = e.Message; }
            c.Same(message3, messageColor, "Color shares the Vector3 message");
            return c.Report();
        }

        public static string OperationsOfVector3()
        {
            Checks c = new Checks();
            Vector3 a = new Vector3(1, 2, 3);
            Vector3 b = new Vector3(-4, 5, 0.5f);
            c.Near(new Vector3(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4), Vector3.Cross(a, b), 0, "Cross");
            c.Same(1 * -4 + 2 * 5 + 3 * 0.5f, Vector3.Dot(a, b), "Dot");
            c.Near(new Vector3(-1.5f, 3.5f, 1.75f), Vector3.Lerp(a, b, 0.5f), 1e-6f, "Lerp");
            c.Near(b, Vector3.Lerp(a, b, 2), 0, "Lerp clamps t above 1");
            c.Near(a, Vector3.Lerp(a, b, -1), 0, "Lerp clamps t below 0");
            c.Near(new Vector3(0, 0, 0), Vector3.Normalize(new Vector3(1e-6f, 0, 0)), 0, "Normalize of 1e-6");
            c.Near(new Vector3(1, 0, 0), Vector3.Normalize(new Vector3(2e-5f, 0, 0)), 1e-6f, "Normalize of 2e-5");
            Vector3 inPlace = new Vector3(0, 3, 4);
            inPlace.Normalize();
            c.Near(new Vector3(0, 0.6f, 0.8f), inPlace, 1e-6f, "Normalize in place");
            c.Same(5f, new Vector3(0, 3, 4).magnitude, "magnitude");
            c.Same(25f, new Vector3(0, 3, 4).sqrMagnitude, "sqrMagnitude");
            c.Same(5f, Vector3.Distance(new Vector3(1, 1, 1), new Vector3(1, 4, 5)), "Distance");
            c.Same(0f, Vector3.Angle(new Vector3(1, 0, 0), new Vector3(1, 0, 0)), "Angle of a vector with itself");
            Vector3[] rounded = { new Vector3(0.1f, 0.2f, 0.3f), new Vector3(3, 3, 3), new Vector3(1e-3f, 7, -0.3f), new Vector3(-5, 1e4f, 2) };
            foreach (Vector3 v in rounded)
                c.Near(0f, Vector3.Angle(v, v), 0.05f, "Angle of " + v + " with itself is 0 up to rounding, never NaN");
            c.Near(90f, Vector3.Angle(new Vector3(0, 0, 0), new Vector3(1, 2, 3)), 1e-4f, "Angle of the zero vector");
            c.Near(180f, Vector3.Angle(new Vector3(0, 0, 2), new Vector3(0, 0, -1)), 1e-4f, "Angle of opposites");
            c.Near(new Vector3(-4, 2, 0.5f), Vector3.Min(a, b), 0, "Min");
            c.Near(new Vector3(1, 5, 3), Vector3.Max(a, b), 0, "Max");
            c.Near(new Vector3(-1, -2, -3), -a, 0, "negation");
            c.Near(new Vector3(2, 4, 6), 2 * a, 0, "float * vector");
            c.Near(new Vector3(0.5f, 1, 1.5f), a / 2, 0, "vector / float");
            c.Near(new Vector3(1, 2, 0), new Vector3(1, 2), 0, "two-component constructor");
            c.Near(new Vector3(-1, 0, 0), Vector3.left, 0, "left");
            c.Near(new Vector3(0, 0, -1), Vector3.back, 0, "back");
            c.Near(new Vector3(0, -1, 0), Vector3.down, 0, "down");
            return c.Report();
        }

        public static string SlerpRotatesAndBlendsTheLength()
        {
            Checks c = new Checks();
            c.Near(new Vector3(1.06066f, 1.06066f, 0), Vector3.Slerp(new Vector3(1, 0, 0), new Vector3(0, 2, 0), 0.5f), 1e-4f, "quarter turn");
            c.Near(new Vector3(0, 0, -1), Vector3.Slerp(new Vector3(1, 0, 0), new Vector3(-1, 0, 0), 0.5f), 1e-5f, "opposites turn about y");
            c.Near(new Vector3(0, 2, 0), Vector3.Slerp(new Vector3(1, 0, 0), new Vector3(0, 2, 0), 2f), 1e-5f, "t clamped above");
            c.Near(new Vector3(1, 0, 0), Vector3.Slerp(new Vector3(1, 0, 0), new Vector3(0, 2, 0), -3f), 1e-5f, "t clamped below");
            c.Near(new Vector3(0.5f, 1, 0), Vector3.Slerp(new Vector3(0, 0, 0), new Vector3(1, 2, 0), 0.5f), 1e-6f, "zero vector blends linearly");
            c.Near(new Vector3(2, 0, 0), Vector3.Slerp(new Vector3(1, 0, 0), new Vector3(3, 0, 0), 0.5f), 1e-6f, "parallel vectors blend linearly");
            return c.Report();
        }

        public static string OperationsOfVector2AndVector4()
        {
            Checks c = new Checks();
            Vector2 a = new Vector2(1, 2);
            Vector2 b = new Vector2(3, -4);
            c.True((a + b).Equals(new Vector2(4, -2)), "Vector2 +");
            c.True((a - b).Equals(new Vector2(-2, 6)), "Vector2 -");
            c.True((a * 3).Equals(new Vector2(3, 6)), "Vector2 *");
            c.True((a / 2).Equals(new Vector2(0.5f, 1)), "Vector2 /");
            c.True(Vector2.Scale(a, b).Equals(new Vector2(3, -8)), "Vector2.Scale");
            c.Same(-5f, Vector2.Dot(a, b), "Vector2.Dot");
            c.Same(25f, b.sqrMagnitude, "Vector2.sqrMagnitude");
            c.Same(25f, Vector2.SqrMagnitude(b), "Vector2.SqrMagnitude");
            c.True(Vector2.up.Equals(new Vector2(0, 1)) && Vector2.right.Equals(new Vector2(1, 0)) && Vector2.one.Equals(new Vector2(1, 1)), "Vector2 constants");
            Vector2 dropped = new Vector3(7, 8, 9);
            c.True(dropped.Equals(new Vector2(7, 8)), "Vector3 to Vector2 drops z");
            Vector3 widened = new Vector2(7, 8);
            c.True(widened.Equals(new Vector3(7, 8, 0)), "Vector2 to Vector3 adds z 0");
            Vector4 from3 = new Vector3(1, 2, 3);
            c.True(from3.Equals(new Vector4(1, 2, 3, 0)), "Vector3 to Vector4");
            Vector4 from2 = new Vector2(1, 2);
            c.True(from2.Equals(new Vector4(1, 2, 0, 0)), "Vector2 to Vector4");
            Vector4 p = new Vector4(1, 2, 3, 4);
            c.Same(30f, Vector4.Dot(p, p), "Vector4.Dot");
            c.Same(30f, p.sqrMagnitude, "Vector4.sqrMagnitude");
            c.True((p - Vector4.one).Equals(new Vector4(0, 1, 2, 3)), "Vector4 -");
            c.True((2 * p).Equals(p * 2) && (p * 2).Equals(new Vector4(2, 4, 6, 8)), "Vector4 *");
            c.True((p / 2).Equals(new Vector4(0.5f, 1, 1.5f, 2)), "Vector4 /");
            return c.Report();
        }

        public static string TextFormsGoThroughStringUtility()
        {
            Checks c = new Checks();
            c.Same(StringUtility.Format("({0:F1}, {1:F1})", 1.25f, 2f), new Vector2(1.25f, 2).ToString(), "Vector2");
            c.Same(string.Format("({0:F1}, {1:F1}, {2:F1})", 1f, 2f, 3.5f), new Vector3(1, 2, 3.5f).ToString(), "Vector3");
            c.Same("(1.500, 2.000, -3.000)", new Vector3(1.5f, 2, -3).ToString("F3"), "Vector3 with a format");
            c.Same(new Vector4(1, 2, 3, 4).ToString().Replace("(", "").Replace(")", ""),
                   new Quaternion(1, 2, 3, 4).ToString().Replace("(", "").Replace(")", ""), "Vector4 and Quaternion share a format");
            c.True(new Vector4(1, 2, 3, 4).ToString() == new Quaternion(1, 2, 3, 4).ToString(), "the same text");
            c.Same("a-7-b", StringUtility.Format("a-{0}-b", 7), "StringUtility.Format");
            return c.Report();
        }
    }

    public static class MathfCases
    {
        public static string ScalarFunctions()
        {
            Checks c = new Checks();
            c.Same(1.17549435e-38f, Mathf.Epsilon, "Epsilon");
            c.Same(0x00800000, Bits.Of(MathfInternal.FloatMinNormal), "FloatMinNormal");
            c.Same(1, Bits.Of(MathfInternal.FloatMinDenormal), "FloatMinDenormal");
            c.True(MathfInternal.IsFlushToZeroEnabled, "IsFlushToZeroEnabled");
            float[] rounds = { 2.5f, 2f, 3.5f, 4f, -2.5f, -2f, 0.5f, 0f, 1.5f, 2f, -0.6f, -1f };
            for (int i = 0; i < rounds.Length; i += 2)
            {
                c.Same(rounds[i + 1], Mathf.Round(rounds[i]), "Round " + rounds[i]);
                c.Same((int)rounds[i + 1], Mathf.RoundToInt(rounds[i]), "RoundToInt " + rounds[i]);
            }
            c.Same(3, Mathf.CeilToInt(2.1f), "CeilToInt");
            c.Same(-2, Mathf.CeilToInt(-2.9f), "CeilToInt negative");
            c.Same(-3, Mathf.FloorToInt(-2.1f), "FloorToInt");
            c.Same(1f, Mathf.Sign(0f), "Sign 0");
            c.Same(1f, Mathf.Sign(-0f), "Sign -0");
            c.Same(-1f, Mathf.Sign(-3f), "Sign negative");
            c.Same(-1f, Mathf.Sign(float.NaN), "Sign NaN");
            c.Same(5f, Mathf.Clamp(4f, 5f, 3f), "Clamp tests the minimum first");
            c.Same(3f, Mathf.Clamp(6f, 5f, 3f), "Clamp inverted range above");
            c.Same(5, Mathf.Clamp(4, 5, 3), "Clamp int");
            c.Same(2, Mathf.Clamp(2, 1, 3), "Clamp int inside");
            c.Same(0f, Mathf.Clamp01(-1f), "Clamp01 below");
            c.Same(1f, Mathf.Clamp01(2f), "Clamp01 above");
            c.Same(10f, Mathf.Lerp(0, 10, 2), "Lerp clamps t");
            c.Same(2.5f, Mathf.Lerp(0, 10, 0.25f), "Lerp");
            c.Same(0f, Mathf.InverseLerp(3, 3, 5), "InverseLerp of an empty range");
            c.Same(1f, Mathf.InverseLerp(0, 10, 15), "InverseLerp above");
            c.Same(0.25f, Mathf.InverseLerp(0, 10, 2.5f), "InverseLerp");
            c.Same(0.5f, Mathf.Repeat(2.5f, 1f), "Repeat");
            c.Same(0.5f, Mathf.Repeat(-1.5f, 2f), "Repeat negative");
            c.Same(0f, Mathf.Max(new float[0]), "Max of no values");
            c.Same(7f, Mathf.Max(3f, 7f, -2f, 7f), "Max of values");
            c.Throws<NullReferenceException>(() => Mathf.Max((float[])null), "Max of null");
            c.Same(2, Mathf.Max(1, 2), "Max int");
            c.Same(-1f, Mathf.Min(-1f, 2f), "Min");
            c.Same(3f, Mathf.Log(8f, 2f), "Log");
            c.Same((float)Math.Sin(1.0f), Mathf.Sin(1f), "Sin");
            c.Same((float)Math.Pow(2f, 0.5f), Mathf.Pow(2f, 0.5f), "Pow");
            c.Same(3f, Mathf.Sqrt(9f), "Sqrt");
            c.Same(-3f, Mathf.Floor(-2.5f), "Floor");
            c.Same(2.5f, Mathf.Abs(-2.5f), "Abs");
            return c.Report();
        }

        public static string ApproximatelyScalesItsTolerance()
        {
            Checks c = new Checks();
            c.True(Mathf.Approximately(1e-40f, 0f), "tiny values compare equal");
            c.True(!Mathf.Approximately(1f, 1.000002f), "two millionths apart");
            c.True(Mathf.Approximately(1f, 1.0000005f), "half a millionth apart");
            c.True(Mathf.Approximately(1e6f, 1e6f + 0.5f), "the tolerance follows the magnitude");
            c.True(!Mathf.Approximately(0f, 1e-30f), "above eight times Epsilon");
            return c.Report();
        }

        public static string SmoothDampApproachesTheTarget()
        {
            Checks c = new Checks();
            float velocity = 0f;
            float output = Mathf.SmoothDamp(0f, 10f, ref velocity, 0f, 100f, 1f);
            c.Near(0.01f, output, 1e-7f, "smoothTime 0 takes 0.0001, so the change is at most 0.01");
            velocity = 0f;
            float current = 0f;
            for (int i = 0; i < 60; i++)
                current = Mathf.SmoothDamp(current, 1f, ref velocity, 0.3f, float.PositiveInfinity, 1f / 60f);
            c.True(current > 0.9f && current < 1f, "approaches without passing: " + current);
            c.True(velocity > 0f, "moving towards the target");
            // Reaching the target: the velocity is the rest velocity.
            velocity = 5f;
            output = Mathf.SmoothDamp(0.999f, 1f, ref velocity, 0.1f, 100f, 0.5f);
            c.Same(1f, output, "passing the target stops on it");
            c.Same(0f, velocity, "and rests");
            // No time passed: no movement, and a velocity of 0 rather than 0 / 0.
            velocity = 0f;
            output = Mathf.SmoothDamp(1f, 1f, ref velocity, 0.3f, 100f, 0f);
            c.Same(1f, output, "delta time 0 at the target");
            c.Same(0f, velocity, "delta time 0 gives velocity 0");
            velocity = 2f;
            output = Mathf.SmoothDamp(3f, 1f, ref velocity, 0.3f, 100f, 0f);
            c.True(!float.IsNaN(velocity), "delta time 0 away from the target");
            return c.Report();
        }
    }

    public static class RotationCases
    {
        public static string QuaternionProductsAndComparisons()
        {
            Checks c = new Checks();
            Quaternion q = Quaternion.AngleAxis(30, new Vector3(1, 2, 3));
            Quaternion negated = new Quaternion(-q.x, -q.y, -q.z, -q.w);
            c.True(q != negated, "q != -q");
            Quaternion copy = q;
            c.True(!(q != copy), "q != q is false");
            Quaternion tenth = q * Quaternion.AngleAxis(0.1f, new Vector3(0, 1, 0));
            c.True(!(q != tenth), "a tenth of a degree apart is not unequal");
            c.True(q != q * Quaternion.AngleAxis(1f, new Vector3(0, 1, 0)), "a degree apart is unequal");
            c.True(q == tenth, "== is the complement of !=");
            Quaternion a = new Quaternion(1, 2, 3, 4);
            Quaternion b = new Quaternion(-2, 0.5f, 1, 3);
            Quaternion product = a * b;
            c.Near(new Quaternion(4 * -2 + 1 * 3 + 2 * 1 - 3 * 0.5f, 4 * 0.5f + 2 * 3 + 3 * -2 - 1 * 1,
                                  4 * 1 + 3 * 3 + 1 * 0.5f - 2 * -2, 4 * 3 - 1 * -2 - 2 * 0.5f - 3 * 1), product, 0, "Hamilton product");
            c.Same(1 * -2 + 2 * 0.5f + 3 * 1 + 4 * 3, Quaternion.Dot(a, b), "Dot");
            c.True(Quaternion.identity.Equals(new Quaternion(0, 0, 0, 1)), "identity");
            Vector3 p = new Vector3(0.3f, -2, 5);
            c.Near(p, Quaternion.identity * p, 0, "identity leaves a point");
            Quaternion x = Quaternion.AngleAxis(90, new Vector3(1, 0, 0));
            Quaternion y = Quaternion.AngleAxis(90, new Vector3(0, 1, 0));
            c.Near(x * (y * p), (x * y) * p, 1e-5f, "a * b rotates by b first");
            c.Near(new Vector3(-1, 2, 0), new Quaternion(0, 0, 1, 1) * new Vector3(1, 0, 0), 0, "a long quaternion scales");
            return c.Report();
        }

        public static string RotationConstructors()
        {
            Checks c = new Checks();
            c.Near(Quaternion.AngleAxis(90, new Vector3(0, 0, 1)), Quaternion.AngleAxis(90, new Vector3(0, 0, 5)), 1e-7f, "the axis is normalised");
            c.Near(new Quaternion(0, 0, 0.70710677f, 0.70710677f), Quaternion.AngleAxis(90, new Vector3(0, 0, 1)), 1e-6f, "AngleAxis about z");
            c.True(Quaternion.AngleAxis(90, new Vector3(0, 0, 0)).Equals(Quaternion.identity), "zero axis gives the identity");
            c.True(Quaternion.AngleAxis(90, new Vector3(0, 0, 1e-7f)).Equals(Quaternion.identity), "a tiny axis gives the identity");
            c.Near(new Vector3(1, 0, 0), Quaternion.Euler(0, 90, 0) * new Vector3(0, 0, 1), 1e-6f, "Euler y");
            c.Near(new Vector3(0, -1, 0), Quaternion.Euler(90, 0, 0) * new Vector3(0, 0, 1), 1e-6f, "Euler x");
            Quaternion combined = Quaternion.Euler(30, 40, 50);
            Quaternion composed = Quaternion.AngleAxis(40, Vector3.up) * Quaternion.AngleAxis(30, Vector3.right) * Quaternion.AngleAxis(50, Vector3.forward);
            c.Near(composed, combined, 1e-6f, "Euler is y · x · z");
            c.Near(Quaternion.identity, Quaternion.LookRotation(new Vector3(0, 0, 1), new Vector3(0, 1, 0)), 1e-6f, "look forward");
            Quaternion up = Quaternion.LookRotation(new Vector3(0, 1, 0), new Vector3(0, 1, 0));
            c.Near(new Vector3(0, 1, 0), up * new Vector3(0, 0, 1), 1e-6f, "look along up takes the shortest arc");
            c.Near(Quaternion.AngleAxis(-90, Vector3.right), up, 1e-6f, "the arc about x");
            Quaternion side = Quaternion.LookRotation(new Vector3(3, 0, 0));
            c.Near(new Vector3(1, 0, 0), side * Vector3.forward, 1e-6f, "look right");
            c.Near(new Vector3(0, 1, 0), side * Vector3.up, 1e-6f, "up stays up");
            c.Near(new Quaternion(-1, -2, -3, 4), Quaternion.Inverse(new Quaternion(1, 2, 3, 4)), 0, "Inverse is the conjugate");
            return c.Report();
        }

        public static string LookRotationOfNothing()
        {
            Checks c = new Checks();
            c.True(Quaternion.LookRotation(new Vector3(0, 0, 0), new Vector3(0, 1, 0)).Equals(Quaternion.identity), "zero forward");
            return c.Report();
        }

        public static string AxisAngleReadBack()
        {
            Checks c = new Checks();
            float angle;
            Vector3 axis;
            Quaternion.identity.ToAngleAxis(out angle, out axis);
            c.Same(0f, angle, "identity angle");
            c.Near(new Vector3(1, 0, 0), axis, 0, "identity axis");
            new Quaternion(0, 0, 0, 2).ToAngleAxis(out angle, out axis);
            c.Same(0f, angle, "(0, 0, 0, 2) angle");
            c.Near(new Vector3(1, 0, 0), axis, 0, "(0, 0, 0, 2) axis");
            Quaternion.AngleAxis(72, new Vector3(0, -3, 4)).ToAngleAxis(out angle, out axis);
            c.Near(72f, angle, 1e-4f, "angle in degrees");
            c.Near(new Vector3(0, -0.6f, 0.8f), axis, 1e-6f, "unit axis");
            return c.Report();
        }

        public static string MatrixElementsAndProducts()
        {
            Checks c = new Checks();
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; i++)
                m[i] = i + 1;
            c.Same(2f, m.m10, "index 1 is row 1 of column 0");
            c.Same(5f, m.m01, "index 4 is row 0 of column 1");
            c.Same(m[2 + 3 * 4], m[2, 3], "(row, column)");
            c.Same(5f, m[4, 0], "(4, 0) reads element 4 unchecked");
            c.True(m.GetRow(3).Equals(new Vector4(4, 8, 12, 16)), "GetRow(3) reads 3, 7, 11, 15");
            c.True(m.GetColumn(1).Equals(new Vector4(5, 6, 7, 8)), "GetColumn(1)");
            c.Throws<IndexOutOfRangeException>(() => { float f = m[16]; }, "index 16");
            c.Throws<IndexOutOfRangeException>(() => { float f = m[-1]; }, "index -1");
            c.Throws<IndexOutOfRangeException>(() => m.GetColumn(4), "GetColumn(4)");
            c.Throws<IndexOutOfRangeException>(() => { Matrix4x4 k = m; k[0, 4] = 1; }, "(0, 4) =");
            Matrix4x4 rows = m;
            rows.SetRow(0, new Vector4(-1, -2, -3, -4));
            rows.SetColumn(3, new Vector4(9, 9, 9, 9));
            c.True(rows.GetRow(0).Equals(new Vector4(-1, -2, -3, 9)), "SetRow then SetColumn");
            Vector3 p = new Vector3(1, -2, 3);
            c.Near(p, Matrix4x4.identity.MultiplyPoint(p), 0, "identity times a point");
            Matrix4x4 trs = Matrix4x4.TRS(new Vector3(10, 20, 30), Quaternion.Euler(0, 90, 0), new Vector3(2, 2, 2));
            c.Near(new Vector3(10 + 6, 20 - 4, 30 - 2), trs.MultiplyPoint(p), 1e-5f, "TRS point");
            c.Near(new Vector3(10 + 6, 20 - 4, 30 - 2), trs.MultiplyPoint3x4(p), 1e-5f, "TRS point 3x4");
            c.Near(new Vector3(6, -4, -2), trs.MultiplyVector(p), 1e-5f, "TRS vector");
            Matrix4x4 set = new Matrix4x4();
            set.SetTRS(new Vector3(10, 20, 30), Quaternion.Euler(0, 90, 0), new Vector3(2, 2, 2));
            c.True(set.Equals(trs), "SetTRS");
            Matrix4x4 product = trs * Matrix4x4.Scale(new Vector3(1, 2, 3));
            c.Near(trs.MultiplyPoint(new Vector3(1, -4, 9)), product.MultiplyPoint(p), 1e-4f, "product applies rhs first");
            Vector4 v = trs * new Vector4(1, -2, 3, 1);
            c.Near(trs.MultiplyPoint3x4(p), new Vector3(v.x, v.y, v.z), 1e-5f, "matrix times Vector4");
            c.Same(1f, v.w, "w of an affine product");
            Matrix4x4 flat = Matrix4x4.identity;
            flat.m33 = 0;
            Vector3 infinite = flat.MultiplyPoint(new Vector3(1, 1, 1));
            c.True(float.IsInfinity(infinite.x), "w = 0 divides by zero");
            c.True(Matrix4x4.zero.Equals(new Matrix4x4()), "zero");
            Matrix4x4 near = Matrix4x4.identity;
            near.m23 = 0.000001f;
            c.True(near == Matrix4x4.identity, "== per column, approximately");
            near.m23 = 0.01f;
            c.True(near != Matrix4x4.identity, "!=");
            c.True(!near.Equals(Matrix4x4.identity), "Equals is exact");
            return c.Report();
        }

        public static string MatrixInternalCalls()
        {
            Checks c = new Checks();
            c.True(Matrix4x4.identity.isIdentity, "identity");
            Matrix4x4 off = Matrix4x4.identity;
            off.m00 = 1.0000099f;
            off.m31 = -0.00001f;
            c.True(off.isIdentity, "within 1e-5, bounds included");
            off.m12 = 0.00002f;
            c.True(!off.isIdentity, "beyond 1e-5");
            Matrix4x4 trs = Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.Euler(10, 20, 30), new Vector3(1, 2, 4));
            c.Near(Matrix4x4.identity, trs * trs.inverse, 1e-5f, "inverse");
            c.Near(Matrix4x4.identity, Matrix4x4.Inverse(trs) * trs, 1e-5f, "Inverse");
            Matrix4x4 inverted;
            c.True(Matrix4x4.Invert(trs, out inverted), "Invert succeeds");
            c.Near(trs.inverse, inverted, 0, "Invert matches Inverse");
            Matrix4x4 singular = trs;
            singular.SetRow(2, new Vector4(0, 0, 0, 0));
            c.True(singular.inverse.Equals(Matrix4x4.zero), "a singular inverse is the zero matrix");
            c.True(!Matrix4x4.Invert(singular, out inverted), "Invert refuses a singular matrix");
            c.True(inverted.Equals(Matrix4x4.zero), "with a zero result");
            Matrix4x4 t = trs.transpose;
            for (int r = 0; r < 4; r++)
                for (int k = 0; k < 4; k++)
                    c.Same(trs[r, k], t[k, r], "transpose " + r + "," + k);
            c.True(Matrix4x4.Transpose(trs).Equals(t), "Transpose");
            Matrix4x4 ortho = Matrix4x4.Ortho(-2, 6, -1, 3, 0.5f, 10.5f);
            Matrix4x4 expectedOrtho = new Matrix4x4();
            expectedOrtho[0, 0] = 2f / 8f;
            expectedOrtho[0, 3] = -4f / 8f;
            expectedOrtho[1, 1] = 2f / 4f;
            expectedOrtho[1, 3] = -2f / 4f;
            expectedOrtho[2, 2] = -2f / 10f;
            expectedOrtho[2, 3] = -11f / 10f;
            expectedOrtho[3, 3] = 1f;
            c.Near(expectedOrtho, ortho, 1e-7f, "Ortho");
            Matrix4x4 perspective = Matrix4x4.Perspective(90, 2, 1, 3);
            Matrix4x4 expectedPerspective = new Matrix4x4();
            expectedPerspective[0, 0] = 0.5f;
            expectedPerspective[1, 1] = 1f;
            expectedPerspective[2, 2] = -2f;
            expectedPerspective[2, 3] = -3f;
            expectedPerspective[3, 2] = -1f;
            c.Near(expectedPerspective, perspective, 1e-6f, "Perspective");
            Vector3 nearPoint = perspective.MultiplyPoint(new Vector3(0, 0, -1));
            Vector3 farPoint = perspective.MultiplyPoint(new Vector3(0, 0, -3));
            c.Near(-1f, nearPoint.z, 1e-6f, "near plane depth");
            c.Near(1f, farPoint.z, 1e-6f, "far plane depth");
            return c.Report();
        }

        public static string MatrixTextIsRowByRow()
        {
            Checks c = new Checks();
            Matrix4x4 m = new Matrix4x4();
            for (int i = 0; i < 16; i++)
                m[i] = i;
            string[] lines = m.ToString("F0").Split('\n');
            c.Same("0\t4\t8\t12", lines[0], "row 0");
            c.Same("3\t7\t11\t15", lines[3], "row 3");
            c.Same("1.00000\t5.00000\t9.00000\t13.00000", m.ToString().Split('\n')[1], "row 1 of the plain form");
            return c.Report();
        }
    }

    public static class ShapeCases
    {
        public static string BoundsInManagedCode()
        {
            Checks c = new Checks();
            Bounds b = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 4, 6));
            c.Near(new Vector3(1, 2, 3), b.extents, 0, "extents are half the size");
            c.Near(new Vector3(2, 4, 6), b.size, 0, "size");
            c.Near(new Vector3(0, 0, 0), b.min, 0, "min");
            c.Near(new Vector3(2, 4, 6), b.max, 0, "max");
            b.max = new Vector3(4, 4, 6);
            c.Near(new Vector3(2, 2, 3), b.center, 0, "setting max keeps min");
            b.min = new Vector3(-4, 0, 0);
            c.Near(new Vector3(4, 2, 3), b.extents, 0, "setting min keeps max");
            Bounds unit = new Bounds(Vector3.zero, new Vector3(2, 2, 2));
            Bounds same = unit;
            same.Encapsulate(unit);
            c.True(same.Equals(unit), "Encapsulate of its own corners");
            unit.Encapsulate(new Vector3(10, 0, 0));
            c.Near(new Vector3(4.5f, 0, 0), unit.center, 0, "Encapsulate point centre");
            c.Near(new Vector3(5.5f, 1, 1), unit.extents, 0, "Encapsulate point extents");
            Bounds grown = new Bounds(Vector3.zero, new Vector3(2, 2, 2));
            grown.Expand(2);
            c.Near(new Vector3(2, 2, 2), grown.extents, 0, "Expand float");
            grown.Expand(new Vector3(2, 0, 4));
            c.Near(new Vector3(3, 2, 4), grown.extents, 0, "Expand vector");
            Bounds left = new Bounds(Vector3.zero, new Vector3(2, 2, 2));
            Bounds right = new Bounds(new Vector3(2, 0, 0), new Vector3(2, 2, 2));
            c.True(left.Intersects(right), "boxes sharing a face intersect");
            c.True(!left.Intersects(new Bounds(new Vector3(2.01f, 0, 0), new Vector3(2, 2, 2))), "apart");
            c.True(!left.Intersects(new Bounds(new Vector3(float.NaN, 0, 0), new Vector3(2, 2, 2))), "NaN fails");
            Bounds negative = new Bounds(Vector3.zero, new Vector3(-2, -2, -2));
            c.Near(new Vector3(-1, -1, -1), negative.extents, 0, "negative size");
            c.True(!negative.Contains(Vector3.zero), "a negative box contains nothing");
            c.Near(new Vector3(1, 1, 1), negative.min, 0, "min and max swap roles");
            c.True(left == new Bounds(new Vector3(0, 0, 0.000001f), new Vector3(2, 2, 2)), "== is approximate");
            c.True(!left.Equals(new Bounds(new Vector3(0, 0, 0.000001f), new Vector3(2, 2, 2))), "Equals is exact");
            c.True(left != right, "!=");
            c.Same(StringUtility.Format("Center: {0}, Extents: {1}", left.center, left.extents), left.ToString(), "ToString");
            c.Same("Center: (0.00, 0.00, 0.00), Extents: (1.00, 1.00, 1.00)", left.ToString("F2"), "ToString with a format");
            return c.Report();
        }

        public static string BoundsQueriesGoNative()
        {
            Checks c = new Checks();
            Bounds b = new Bounds(new Vector3(0, 0, 5), new Vector3(2, 2, 2));
            c.True(b.Contains(new Vector3(1, 1, 6)), "corner");
            c.True(b.Contains(new Vector3(0, 0, 4)), "face");
            c.True(!b.Contains(new Vector3(0, 0, 3.99f)), "outside");
            c.Same(0f, b.SqrDistance(new Vector3(0.5f, 0, 5)), "inside");
            c.Same(4f + 9f, b.SqrDistance(new Vector3(3, -4, 5)), "beside");
            c.Near(new Vector3(0.5f, 0.25f, 5), b.ClosestPoint(new Vector3(0.5f, 0.25f, 5)), 0, "inside point is its own closest");
            c.Near(new Vector3(1, -1, 6), b.ClosestPoint(new Vector3(3, -4, 9)), 0, "clamped");
            float distance;
            c.True(b.IntersectRay(new Ray(Vector3.zero, Vector3.forward), out distance), "ahead");
            c.Same(4f, distance, "entry distance");
            c.True(b.IntersectRay(new Ray(new Vector3(0, 0, 5), Vector3.forward), out distance), "from inside");
            c.Same(-1f, distance, "negative from inside");
            c.True(!b.IntersectRay(new Ray(Vector3.zero, Vector3.back)), "pointing away");
            c.True(!b.IntersectRay(new Ray(new Vector3(5, 0, 0), Vector3.forward)), "passing beside");
            return c.Report();
        }

        public static string RectsRaysAndPlanes()
        {
            Checks c = new Checks();
            Rect r = new Rect(0, 0, 10, 10);
            c.True(r.Contains(new Vector2(0, 0)), "minimum corner inside");
            c.True(r.Contains(new Vector2(9.99f, 5)), "just inside");
            c.True(!r.Contains(new Vector2(10, 5)), "maximum edge outside");
            c.True(!r.Overlaps(new Rect(10, 0, 5, 5)), "sharing an edge is no overlap");
            c.True(r.Overlaps(new Rect(9.5f, 9.5f, 5, 5)), "overlap");
            Rect s = new Rect(1, 2, 3, 4);
            c.True(s.center.Equals(new Vector2(2.5f, 4)) && s.max.Equals(new Vector2(4, 6)) && s.size.Equals(new Vector2(3, 4)), "derived points");
            c.True(s.position.Equals(new Vector2(1, 2)) && s.min.Equals(new Vector2(1, 2)), "position and min");
            c.Same(4f, s.xMax, "xMax");
            c.Same(6f, s.yMax, "yMax");
            c.True(new Rect(s).Equals(s), "copy");
            Rect nan = new Rect(float.NaN, 0, 1, 1);
            Rect nanToo = new Rect(float.NaN, 0, 1, 1);
            c.True(!(nan == nanToo), "== with NaN is false");
            c.True(nan != nanToo, "!= with NaN is true");
            c.True(nan.Equals(nanToo), "Equals with NaN is true");
            c.True(s == new Rect(1, 2, 3, 4), "== exact");
            c.True(s != new Rect(1, 2, 3, 4.000001f), "== has no tolerance");

            Ray ray = new Ray(Vector3.zero, new Vector3(0, 0, 5));
            c.Near(new Vector3(0, 0, 2), ray.GetPoint(2), 0, "GetPoint with a normalised direction");
            c.Near(Vector3.zero, new Ray(Vector3.one, new Vector3(0, 0, 1e-6f)).direction, 0, "a tiny direction becomes zero");

            Plane plane = new Plane(new Vector3(0, 2, 0), new Vector3(0, 3, 0));
            c.Near(new Vector3(0, 1, 0), plane.normal, 0, "normal normalised");
            c.Same(-6f, plane.distance, "distance from the normal as given");
            Plane floor = new Plane(Vector3.up, Vector3.zero);
            float enter;
            c.True(floor.Raycast(new Ray(new Vector3(0, 5, 0), Vector3.down), out enter), "hit from above");
            c.Same(5f, enter, "enter");
            c.True(!floor.Raycast(new Ray(new Vector3(0, 5, 0), Vector3.right), out enter), "parallel");
            c.Same(0f, enter, "parallel enter");
            c.True(!floor.Raycast(new Ray(new Vector3(0, -5, 0), Vector3.down), out enter), "below pointing away");
            c.Same(-5f, enter, "negative enter");
            c.True(!floor.Raycast(new Ray(Vector3.one, Vector3.zero), out enter), "zero direction");
            c.Same(0f, enter, "zero direction enter");
            return c.Report();
        }

        public static string ColoursAndTheirBytes()
        {
            Checks c = new Checks();
            Color32 bytes = new Color(1.5f, -0.2f, 0.5f, 1);
            c.True(bytes.r == 255 && bytes.g == 0 && bytes.b == 127 && bytes.a == 255, "clamped and truncated: " + bytes);
            Color32 fine = new Color(0.999f, float.NaN, 0, 0.00392f);
            c.True(fine.r == 254 && fine.g == 0 && fine.b == 0 && fine.a == 0, "0.999 gives 254, NaN gives 0: " + fine);
            Color back = new Color32(128, 0, 255, 51);
            c.Same(128 / 255f, back.r, "byte to float");
            c.Near(0.50196f, back.r, 1e-5f, "128 is about 0.50196");
            c.Same(1f, back.b, "255 is 1");
            c.Same(0.2f, back.a, "51 is 0.2");
            c.True(new Color(0.1f, 0.2f, 0.3f).a == 1f, "three channels are opaque");
            c.True(Color.gray.Equals(new Color(0.5f, 0.5f, 0.5f, 1)) && Color.clear.Equals(new Color(0, 0, 0, 0)), "constants");
            c.True(Color.red.Equals(new Color(1, 0, 0, 1)) && Color.green.Equals(new Color(0, 1, 0, 1)) && Color.blue.Equals(new Color(0, 0, 1, 1)), "primaries");
            c.True(Color.white.Equals(new Color(1, 1, 1, 1)) && Color.black.Equals(new Color(0, 0, 0, 1)), "white and black");
            c.True(Color.Lerp(Color.black, Color.white, 2).Equals(Color.white), "Lerp clamps");
            c.True(Color.Lerp(Color.black, Color.white, 0.5f).Equals(new Color(0.5f, 0.5f, 0.5f, 1)), "Lerp");
            c.True((Color.white * 0.5f).Equals(0.5f * Color.white) && (Color.white * 0.5f).Equals(new Color(0.5f, 0.5f, 0.5f, 0.5f)), "scaled");
            Vector4 asVector = new Color(1, 2, 3, 4);
            c.True(asVector.Equals(new Vector4(1, 2, 3, 4)), "to Vector4");
            c.Same(StringUtility.Format("RGBA({0}, {1}, {2}, {3})", (byte)1, (byte)2, (byte)3, (byte)4), new Color32(1, 2, 3, 4).ToString(), "Color32 text");
            return c.Report();
        }

        public static string LayerMaskValues()
        {
            Checks c = new Checks();
            LayerMask mask = 0x30;
            c.Same(0x30, mask.value, "from int");
            mask.value = -1;
            int back = mask;
            c.Same(-1, back, "to int");
            return c.Report();
        }
    }

    public static class BoneWeightCases
    {
        static BoneWeight Make(float w0, int b0, float w1 = 0.0f, int b1 = 0)
        {
            BoneWeight weight = new BoneWeight();
            weight.weight0 = w0;
            weight.boneIndex0 = b0;
            weight.weight1 = w1;
            weight.boneIndex1 = b1;
            return weight;
        }

        public static string FieldsEqualityAndHashes()
        {
            Checks c = new Checks();
            BoneWeight a = Make(0.75f, 3, 0.25f, 7);
            a.weight2 = 0.5f;
            a.boneIndex2 = -2;
            a.weight3 = 2.0f;
            a.boneIndex3 = 9;
            c.Same(0.75f, a.weight0, "weight0");
            c.Same(7, a.boneIndex1, "boneIndex1");
            c.Same(0.5f, a.weight2, "weight2");
            c.Same(9, a.boneIndex3, "boneIndex3");
            int expected = 3 ^ (7 << 2) ^ (-2 >> 2) ^ (9 >> 1) ^ (0.75f.GetHashCode() << 5) ^ (0.25f.GetHashCode() << 4) ^
                           (0.5f.GetHashCode() >> 4) ^ (2.0f.GetHashCode() >> 3);
            c.Same(expected, a.GetHashCode(), "each field's hash shifted apart");

            BoneWeight near = Make(0.75f + 1e-6f, 3, 0.25f, 7);
            near.weight2 = 0.5f;
            near.boneIndex2 = -2;
            near.weight3 = 2.0f;
            near.boneIndex3 = 9;
            c.True(a == near && !(a != near), "weights within the tolerance are equal under ==");
            c.True(!a.Equals(near), "but not under Equals");
            c.True(a.Equals((object)a) && !a.Equals(null) && !a.Equals("a") && !a.Equals(new Vector4(0.75f, 0.25f, 0.5f, 2.0f)), "Equals of others");
            BoneWeight otherBone = Make(0.75f, 4, 0.25f, 7);
            c.True(otherBone != Make(0.75f, 3, 0.25f, 7) && !otherBone.Equals(Make(0.75f, 3, 0.25f, 7)), "other bones, whatever the weights");
            BoneWeight nan = Make(float.NaN, 1);
            c.True(nan.Equals(Make(float.NaN, 1)), "NaN equals NaN under Equals");
            return c.Report();
        }
    }

    public static class HarmonicsCases
    {
        public static string ArithmeticAndLights()
        {
            Checks c = new Checks();
            SphericalHarmonicsL2 sh = new SphericalHarmonicsL2();
            sh[0, 9] = 2.0f;
            c.Same(2.0f, sh[1, 0], "(0, 9) is the first green coefficient");
            c.Throws<IndexOutOfRangeException>(() => { float unused = sh[3, 0]; }, "(3, 0)");
            c.Throws<IndexOutOfRangeException>(() => { sh[0, -1] = 1.0f; }, "(0, -1)");
            sh.Clear();
            c.True(sh == new SphericalHarmonicsL2(), "cleared");

            sh.AddAmbientLight(new Color(1.0f, 0.5f, 0.25f, 1.0f));
            for (int i = 0; i < 27; ++i)
            {
                float expected = i == 0 ? 1.0f : i == 9 ? 0.5f : i == 18 ? 0.25f : 0.0f;
                c.Same(expected, sh[0, i], "ambient element " + i);
            }

            SphericalHarmonicsL2 light = new SphericalHarmonicsL2();
            light.AddDirectionalLight(new Vector3(0, 0, 1), new Color(1, 0, 0, 1), 0.5f);
            SphericalHarmonicsL2 direct = new SphericalHarmonicsL2();
            SphericalHarmonicsL2.AddDirectionalLightInternal(new Vector3(0, 0, 1), new Color(1, 0, 0, 1), ref direct);
            c.True(light == direct, "intensity 0.5 doubles to the unscaled colour");
            c.True(Math.Abs(light[0, 0] - 0.23529f) < 1e-4f, "constant term " + light[0, 0]);
            c.True(Math.Abs(light[0, 2] - 0.47059f) < 1e-4f, "z term " + light[0, 2]);
            c.True(Math.Abs(light[0, 6] - 0.14706f) < 1e-4f, "z squared term " + light[0, 6]);
            foreach (int k in new int[] { 1, 3, 4, 5, 7, 8 })
                c.True(Math.Abs(light[0, k]) < 1e-7f, "term " + k + " " + light[0, k]);
            for (int k = 0; k < 9; ++k)
                c.True(light[1, k] == 0.0f && light[2, k] == 0.0f, "green and blue stay");

            SphericalHarmonicsL2 sum = sh + light;
            SphericalHarmonicsL2 doubled = 2.0f * sum;
            c.Same(sh[0, 0] + light[0, 0], sum[0, 0], "sum");
            c.Same(2.0f * sum[0, 18], doubled[0, 18], "scaled");
            c.True(doubled == sum * 2.0f, "both products");
            c.True(doubled != sum && !doubled.Equals(sum) && doubled.Equals((object)(sum * 2.0f)) && !sum.Equals("sum"), "equality");

            c.Same(-196692169, new SphericalHarmonicsL2().GetHashCode(), "hash of zero");
            SphericalHarmonicsL2 unknown = new SphericalHarmonicsL2();
            unknown[2, 8] = float.NaN;
            SphericalHarmonicsL2 copy = unknown;
            c.True(!(unknown == copy) && unknown != copy && !unknown.Equals(copy), "NaN is unequal");
            return c.Report();
        }
    }

    public static class LayerCases
    {
        public static string NamesOfLayers()
        {
            Checks c = new Checks();
            c.Same("Default", LayerMask.LayerToName(0), "layer 0");
            c.Same("Water", LayerMask.LayerToName(4), "layer 4");
            c.Same("", LayerMask.LayerToName(3), "an unnamed layer");
            c.Same(4, LayerMask.NameToLayer("Water"), "Water");
            c.Same(5, LayerMask.NameToLayer("UI"), "UI");
            c.Same(-1, LayerMask.NameToLayer("water"), "names are exact");
            c.Same(-1, LayerMask.NameToLayer("Nothing Here"), "unknown");
            c.Same(33, LayerMask.GetMask("Default", "UI"), "layers 0 and 5");
            c.Same(1 << 4, LayerMask.GetMask("No Such Layer", "Water"), "an unknown name adds nothing");
            c.Same(0, LayerMask.GetMask(), "no names");
            c.Throws<NullReferenceException>(() => LayerMask.GetMask(null), "a null array");
            return c.Report();
        }

        public static string OutOfBounds() { return LayerMask.LayerToName(32); }
        public static string NameOfLayer(int layer) { return LayerMask.LayerToName(layer); }
        public static int LayerOfName(string name) { return LayerMask.NameToLayer(name); }
    }

    public static class GlyphCases
    {
        public static string IntegerMetrics()
        {
            Checks c = new Checks();
            CharacterInfo info = new CharacterInfo();
            info.vert = new Rect(1.5f, 20.25f, 8.75f, -12.5f);
            c.Same(12, info.glyphHeight, "height -12.5");
            info.glyphHeight = 10;
            c.Same(-10f, info.vert.height, "height set");
            c.Same(20.25f - 12.5f, info.vert.y + info.vert.height, "y + height stays");
            info.width = 7.9f;
            c.Same(7, info.advance, "advance 7.9");
            info.width = -7.9f;
            c.Same(-7, info.advance, "advance -7.9");
            info.advance = 3;
            c.Same(3f, info.width, "advance set");
            info.vert = new Rect(1.5f, 20.25f, 8.75f, -12.5f);
            c.Same(8, info.glyphWidth, "glyphWidth");
            c.Same(1, info.bearing, "bearing");
            c.Same(1, info.minX, "minX");
            c.Same(10, info.maxX, "maxX");
            c.Same(7, info.minY, "minY");
            c.Same(20, info.maxY, "maxY");
            info.minX = -2;
            c.Same(-2f, info.vert.x, "minX moves x");
            c.Same(10.25f, info.vert.x + info.vert.width, "keeping the right edge");
            info.maxX = 5;
            c.Same(7f, info.vert.width, "maxX sets the width");
            info.maxY = 30;
            c.Same(30f, info.vert.y, "maxY moves y");
            c.Same(7.75f, info.vert.y + info.vert.height, "keeping the bottom");
            info.minY = 2;
            c.Same(-28f, info.vert.height, "minY sets the height");
            info.glyphWidth = 4;
            info.bearing = 6;
            c.Same(4f, info.vert.width, "glyphWidth set");
            c.Same(6f, info.vert.x, "bearing set");
            return c.Report();
        }

        public static string TextureCorners()
        {
            Checks c = new Checks();
            CharacterInfo info = new CharacterInfo();
            info.uv = new Rect(0.25f, 0.5f, 0.125f, 0.25f);
            c.True(info.uvBottomLeft.Equals(new Vector2(0.25f, 0.5f)), "bottom left");
            c.True(info.uvBottomRight.Equals(new Vector2(0.375f, 0.5f)), "bottom right");
            c.True(info.uvTopRight.Equals(new Vector2(0.375f, 0.75f)), "top right");
            c.True(info.uvTopLeft.Equals(new Vector2(0.25f, 0.75f)), "top left");
            info.flipped = true;
            c.True(info.uvBottomLeft.Equals(new Vector2(0.25f, 0.5f)), "flipped bottom left");
            c.True(info.uvBottomRight.Equals(new Vector2(0.25f, 0.75f)), "flipped bottom right is (x, y + height)");
            c.True(info.uvTopRight.Equals(new Vector2(0.375f, 0.75f)), "flipped top right");
            c.True(info.uvTopLeft.Equals(new Vector2(0.375f, 0.5f)), "flipped top left is (x + width, y)");
            Vector2[] targets = { new Vector2(0, 0), new Vector2(1, 0.125f), new Vector2(0.5f, 1), new Vector2(0.0625f, 0.875f) };
            for (int flip = 0; flip < 2; flip++)
            {
                for (int corner = 0; corner < 4; corner++)
                {
                    CharacterInfo moved = new CharacterInfo();
                    moved.flipped = flip == 1;
                    moved.uv = new Rect(0.25f, 0.5f, 0.125f, 0.25f);
                    Vector2[] before = { moved.uvBottomLeft, moved.uvBottomRight, moved.uvTopRight, moved.uvTopLeft };
                    Vector2 target = targets[corner];
                    switch (corner)
                    {
                        case 0: moved.uvBottomLeft = target; break;
                        case 1: moved.uvBottomRight = target; break;
                        case 2: moved.uvTopRight = target; break;
                        default: moved.uvTopLeft = target; break;
                    }
                    Vector2[] after = { moved.uvBottomLeft, moved.uvBottomRight, moved.uvTopRight, moved.uvTopLeft };
                    string what = (flip == 1 ? "flipped " : "") + "corner " + corner;
                    c.True(after[corner].Equals(target), what + " moves to the target");
                    c.True(after[(corner + 2) % 4].Equals(before[(corner + 2) % 4]), what + " keeps the opposite corner");
                }
            }
            return c.Report();
        }
    }

    public static class GizmoCases
    {
        public static string DrawingDoesNothing()
        {
            Gizmos.color = Color.red;
            Gizmos.matrix = Matrix4x4.TRS(Vector3.one, Quaternion.identity, Vector3.one);
            Gizmos.DrawLine(Vector3.zero, Vector3.one);
            Gizmos.DrawWireCube(Vector3.zero, Vector3.one);
            Gizmos.DrawCube(Vector3.zero, Vector3.one);
            return "";
        }
    }
}
