using OrlenEngine;
using OrlenEngine.UI;

namespace OrlenBenchmarks
{
    // A UI vertex builder filled with 10,000 quads and written to a mesh, as a graphic's rebuild
    // does; the peer copies the same 60-byte records with memcpy.
    public static class UIVertexLoops
    {
        public const int kQuads = 10000;
        private static VertexHelper s_Builder;
        private static Mesh s_Mesh;
        private static UIVertex[] s_Quad;

        // Answers the vertices the mesh holds after one warm run (4 a quad), 0 when the set-up failed.
        public static int SetUp()
        {
            s_Builder = new VertexHelper();
            s_Mesh = new Mesh();
            s_Quad = new UIVertex[4];
            for (int i = 0; i < 4; i++)
            {
                s_Quad[i] = UIVertex.simpleVert;
                s_Quad[i].position = new Vector3(i & 1, i >> 1, 0);
                s_Quad[i].uv0 = new Vector2(i & 1, i >> 1);
            }
            WriteQuads(1);
            return s_Mesh.vertices.Length;
        }

        public static void WriteQuads(int steps)
        {
            for (int step = 0; step < steps; step++)
            {
                s_Builder.Clear();
                for (int i = 0; i < kQuads; i++)
                    s_Builder.AddQuad(s_Quad);
                s_Builder.WriteToMesh(s_Mesh);
            }
        }
    }
}
