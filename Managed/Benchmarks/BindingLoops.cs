// The script side of ScriptingBindingBenchmark: reading a mesh's vertices and a texture's pixels,
// each of kElementCount elements, once per loop step.
using OrlenEngine;

namespace OrlenBenchmarks
{
    public static class BindingLoops
    {
        public const int kElementCount = 65000;
        // 260 x 250 pixels.
        const int kTextureWidth = 260;

        static Mesh s_Mesh;
        static Texture2D s_Texture;
        // The last array read, so no read can be optimised away.
        static object s_Kept;
        public static object Kept { get { return s_Kept; } }

        public static void SetUp()
        {
            Vector3[] positions = new Vector3[kElementCount];
            for (int i = 0; i < kElementCount; i++)
                positions[i] = new Vector3(i, i * 0.5f, -i);
            s_Mesh = new Mesh();
            s_Mesh.vertices = positions;
            s_Texture = new Texture2D(kTextureWidth, kElementCount / kTextureWidth, TextureFormat.RGBA32, false);
        }

        // The element counts the reads give, for the benchmark's check.
        public static int MeshVertexCount() { return s_Mesh.vertices.Length; }
        public static int TexturePixelCount() { return s_Texture.GetPixels32().Length; }

        public static void MeshVertices(int steps)
        {
            for (int i = 0; i < steps; i++)
                s_Kept = s_Mesh.vertices;
        }

        public static void TexturePixels32(int steps)
        {
            for (int i = 0; i < steps; i++)
                s_Kept = s_Texture.GetPixels32();
        }
    }
}
