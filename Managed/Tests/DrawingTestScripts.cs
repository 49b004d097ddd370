// Drawing calls of scripts, run by the script bindings' tests; the device records what they do.
using OrlenEngine;

namespace OrlenTests.Drawing
{
    public static class DrawCases
    {
        public static void ClearDepthAndColor()
        {
            GL.Clear(true, true, new Color(1, 0, 0, 1), 0.5f);
            GL.Clear(false, true, new Color(0, 0, 1, 1));
        }

        // Draws a one-triangle mesh with the given submesh index; answers whether a null mesh threw.
        public static bool DrawTriangle(int index)
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0) };
            mesh.triangles = new[] { 0, 1, 2 };
            Graphics.DrawMeshNow(mesh, Matrix4x4.identity, index);
            Object.DestroyImmediate(mesh);
            try { Graphics.DrawMeshNow(null, Matrix4x4.identity); }
            catch (System.ArgumentNullException) { return true; }
            return false;
        }
    }
}
