// The script side of ScriptingMathBenchmark: the same loops as its C++ side, over the same inputs.
using OrlenEngine;

namespace OrlenBenchmarks
{
    public static class MathLoops
    {
        public const int kInputCount = 256;

        static Quaternion[] s_Rotations;
        static Vector3[] s_Points;
        static Matrix4x4[] s_Matrices;

        // The inputs arrive as floats in the native layouts: four per rotation, three per point,
        // sixteen per matrix.
        public static void SetInputs(float[] rotations, float[] points, float[] matrices)
        {
            s_Rotations = new Quaternion[kInputCount];
            s_Points = new Vector3[kInputCount];
            s_Matrices = new Matrix4x4[kInputCount];
            for (int i = 0; i < kInputCount; i++)
            {
                s_Rotations[i] = new Quaternion(rotations[i * 4], rotations[i * 4 + 1], rotations[i * 4 + 2], rotations[i * 4 + 3]);
                s_Points[i] = new Vector3(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
                Matrix4x4 m = new Matrix4x4();
                for (int e = 0; e < 16; e++)
                    m[e] = matrices[i * 16 + e];
                s_Matrices[i] = m;
            }
        }

        // Each loop returns a sum of its results, so none of the work can be dropped.
        public static float RotatePoints(int count)
        {
            float sum = 0f;
            int i = 0;
            for (int n = 0; n < count; n++)
            {
                Vector3 rotated = s_Rotations[i] * s_Points[i];
                sum += rotated.x + rotated.y + rotated.z;
                i = (i + 1) % kInputCount;
            }
            return sum;
        }

        public static float MultiplyPoints(int count)
        {
            float sum = 0f;
            int i = 0;
            for (int n = 0; n < count; n++)
            {
                Vector3 moved = s_Matrices[i].MultiplyPoint(s_Points[i]);
                sum += moved.x + moved.y + moved.z;
                i = (i + 1) % kInputCount;
            }
            return sum;
        }

        public static float InvertMatrices(int count)
        {
            float sum = 0f;
            int i = 0;
            for (int n = 0; n < count; n++)
            {
                Matrix4x4 inverse = Matrix4x4.Inverse(s_Matrices[i]);
                sum += inverse.m00 + inverse.m13 + inverse.m32;
                i = (i + 1) % kInputCount;
            }
            return sum;
        }
    }
}
