// Case tables of the managed Mesh, run by the script bindings' tests: each table returns its failed
// cases, one a line, so an empty text means every case held. What the engine logs is checked on
// the native side.
using OrlenEngine;
using OrlenTests.MathTypes;
using Object = OrlenEngine.Object;

namespace OrlenTests.Api
{
    public static class MeshCases
    {
        static string Text(Vector3[] values)
        {
            string text = "";
            foreach (Vector3 v in values)
                text += "(" + v.x + " " + v.y + " " + v.z + ")";
            return text;
        }

        static string Text(Vector2[] values)
        {
            string text = "";
            foreach (Vector2 v in values)
                text += "(" + v.x + " " + v.y + ")";
            return text;
        }

        static string Text(int[] values) { return string.Join(" ", System.Array.ConvertAll(values, v => v.ToString())); }

        static Mesh Quad()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 2, 0), new Vector3(1, 2, 0) };
            mesh.triangles = new[] { 0, 2, 1, 1, 2, 3 };
            return mesh;
        }

        // Logs nothing.
        public static string RoundTrips()
        {
            Checks c = new Checks();
            Mesh mesh = Quad();
            c.Same("(0 0 0)(1 0 0)(0 2 0)(1 2 0)", Text(mesh.vertices), "vertices");
            c.Same("0 2 1 1 2 3", Text(mesh.triangles), "triangles");
            c.Same("0 2 1 1 2 3", Text(mesh.GetIndices(0)), "indices of submesh 0");
            c.Same(0, mesh.normals.Length, "no normals: an empty array, not zeros");
            c.Same(0, mesh.tangents.Length + mesh.uv.Length + mesh.uv2.Length + mesh.colors32.Length, "no other channel");

            mesh.RecalculateBounds();
            Bounds bounds = mesh.bounds;
            c.True(bounds.center.x == 0.5f && bounds.center.y == 1 && bounds.extents.x == 0.5f && bounds.extents.y == 1 && bounds.extents.z == 0,
                   "bounds: centre then extents");
            mesh.RecalculateNormals();
            foreach (Vector3 n in mesh.normals)
                c.True(n.x == 0 && n.y == 0 && System.Math.Abs(n.z) == 1, "recalculated normals face the quad's plane: " + Text(mesh.normals));
            c.Same(4, mesh.normals.Length, "a normal a vertex");

            mesh.normals = new[] { new Vector3(0, 1, 0), new Vector3(1, 0, 0), new Vector3(0, 0, 1), new Vector3(0, -1, 0) };
            c.Same("(0 1 0)(1 0 0)(0 0 1)(0 -1 0)", Text(mesh.normals), "normals");
            mesh.uv = new[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 1), new Vector2(1, 1) };
            mesh.uv2 = new[] { new Vector2(0.5f, 0.25f), new Vector2(1, 0), new Vector2(0, 1), new Vector2(2, 3) };
            c.Same("(0 0)(1 0)(0 1)(1 1)", Text(mesh.uv), "uv");
            c.Same("(0.5 0.25)(1 0)(0 1)(2 3)", Text(mesh.uv2), "uv2");

            // Lists: only their first Count elements, whatever their backing array holds.
            System.Collections.Generic.List<Vector4> tangents = new System.Collections.Generic.List<Vector4>(16);
            for (int i = 0; i < 4; ++i)
                tangents.Add(new Vector4(i, 0, 0, -1));
            mesh.SetTangents(tangents);
            Vector4[] readTangents = mesh.tangents;
            c.True(readTangents.Length == 4 && readTangents[3].x == 3 && readTangents[2].w == -1, "tangents from a list");
            System.Collections.Generic.List<Color32> colors = new System.Collections.Generic.List<Color32>(8);
            for (int i = 0; i < 4; ++i)
                colors.Add(new Color32((byte)(10 * i), 20, 30, 255));
            mesh.SetColors32(colors);
            Color32[] readColors = mesh.colors32;
            c.True(readColors.Length == 4 && readColors[3].r == 30 && readColors[0].a == 255, "colours from a list");
            System.Collections.Generic.List<Vector2> uvs = new System.Collections.Generic.List<Vector2>(32) { new Vector2(9, 8), new Vector2(7, 6), new Vector2(5, 4), new Vector2(3, 2) };
            mesh.SetUVs(1, uvs);
            c.Same("(9 8)(7 6)(5 4)(3 2)", Text(mesh.uv2), "uv2 from a list");
            System.Collections.Generic.List<Vector3> moved = new System.Collections.Generic.List<Vector3>(100);
            foreach (Vector3 v in mesh.vertices)
                moved.Add(v + new Vector3(0, 0, 5));
            mesh.SetVertices(moved);
            c.Same("(0 0 5)(1 0 5)(0 2 5)(1 2 5)", Text(mesh.vertices), "vertices from a list");
            System.Collections.Generic.List<Vector3> flipped = new System.Collections.Generic.List<Vector3>(7);
            foreach (Vector3 n in mesh.normals)
                flipped.Add(n + new Vector3(1, 1, 1));
            mesh.SetNormals(flipped);
            c.Same("(1 2 1)(2 1 1)(1 1 2)(1 0 1)", Text(mesh.normals), "normals from a list");
            mesh.SetTriangles(new System.Collections.Generic.List<int>(64) { 3, 2, 1 }, 0);
            c.Same("3 2 1", Text(mesh.triangles), "triangles from a list");

            // Null and empty arrays remove their channel.
            mesh.normals = null;
            mesh.uv = new Vector2[0];
            c.Same(0, mesh.normals.Length + mesh.uv.Length, "removed channels");
            c.Same(4, mesh.uv2.Length, "other channels stay");

            mesh.Clear();
            c.Same(0, mesh.vertices.Length + mesh.triangles.Length, "cleared");
            Object.DestroyImmediate(mesh);
            c.Same("NullReferenceException: ", Catch.Of(() => { Vector3[] gone = mesh.vertices; }), "a destroyed mesh");
            c.Same("NullReferenceException: ", Catch.Of(() => mesh.Clear()), "Clear of a destroyed mesh");
            return c.Report();
        }

        // Logs, in order, the mesh's refusals; each leaves the mesh as it was.
        public static string Refusals()
        {
            Checks c = new Checks();
            Mesh mesh = Quad();
            mesh.normals = new Vector3[3];
            mesh.uv = new Vector2[5];
            mesh.SetColors32(new System.Collections.Generic.List<Color32> { new Color32(1, 2, 3, 4) });
            c.Same(0, mesh.normals.Length + mesh.uv.Length + mesh.colors32.Length, "wrong lengths change nothing");
            mesh.vertices = new Vector3[65536];
            c.Same(4, mesh.vertices.Length, "too many vertices");
            mesh.vertices = new Vector3[2];
            c.Same(4, mesh.vertices.Length, "fewer vertices than the triangles use");
            mesh.SetTriangles(new System.Collections.Generic.List<int> { 0, 1, 2 }, 1);
            c.Same("0 2 1 1 2 3", Text(mesh.triangles), "a submesh past the count");
            mesh.GetIndices(3);
            mesh.triangles = new[] { 0, 1, 9 };
            c.Same("0 2 1 1 2 3", Text(mesh.triangles), "an index past the vertices");
            mesh.SetTriangles(null, 0);
            c.Same("", Text(mesh.triangles), "a null list empties the submesh");
            Mesh big = new Mesh();
            big.vertices = new Vector3[65535];
            c.Same(65535, big.vertices.Length, "the most vertices a mesh holds");
            return c.Report();
        }

        // The mesh arrives unreadable and named "Locked": every gated member logs its refusal.
        public static string Unreadable(Mesh mesh)
        {
            Checks c = new Checks();
            c.Same(0, mesh.vertices.Length, "vertices");
            mesh.vertices = new Vector3[1];
            mesh.SetVertices(new System.Collections.Generic.List<Vector3>());
            c.Same(0, mesh.normals.Length, "normals");
            mesh.normals = new Vector3[1];
            mesh.SetNormals(null);
            c.Same(0, mesh.tangents.Length, "tangents");
            mesh.SetTangents(null);
            c.Same(0, mesh.uv.Length, "uv");
            mesh.uv = null;
            c.Same(0, mesh.uv2.Length, "uv2");
            mesh.uv2 = null;
            mesh.SetUVs(2, null);
            c.Same(0, mesh.colors32.Length, "colours");
            mesh.SetColors32(null);
            mesh.RecalculateBounds();
            mesh.RecalculateNormals();
            c.Same(0, mesh.triangles.Length, "triangles");
            mesh.triangles = null;
            mesh.SetTriangles(null, 0);
            c.Same(0, mesh.GetIndices(0).Length, "indices");
            Bounds bounds = mesh.bounds;
            c.True(bounds.center.x == 1 && bounds.extents.y == 2, "the bounds need no readability");
            mesh.Clear(false);
            return c.Report();
        }
    }
}
