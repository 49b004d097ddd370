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

        // One batch of each mode GL.Begin takes, then the modes it refuses; answers the refusals
        // that did not raise "Invalid mode for GL.Begin".
        public static string ImmediateModes()
        {
            string failures = "";
            foreach (int mode in new[] { GL.LINES, GL.TRIANGLES, GL.TRIANGLE_STRIP, GL.QUADS })
            {
                GL.Begin(mode);
                GL.TexCoord2(0.5f, 0.25f);
                GL.MultiTexCoord2(1, 0.75f, 1);
                GL.Vertex3(0, 0, 0);
                GL.Vertex(new Vector3(1, 0, 0));
                GL.Vertex3(0, 1, 0);
                GL.Vertex3(1, 1, 0);
                GL.End();
            }
            foreach (int mode in new[] { 0, 2, 3, 6, 8, -1 })
            {
                try
                {
                    GL.Begin(mode);
                    failures += "mode " + mode + " began\n";
                }
                catch (OrlenException e)
                {
                    if (e.Message != "Invalid mode for GL.Begin")
                        failures += "mode " + mode + ": " + e.Message + "\n";
                }
            }
            return failures;
        }

        // The world matrix becomes the given one, the view the identity, and the projection what the
        // device makes of a perspective one for a texture.
        public static void LoadMatrices(bool renderIntoTexture)
        {
            GL.MultMatrix(Matrix4x4.TRS(new Vector3(1, 2, 3), Quaternion.identity, Vector3.one));
            GL.LoadIdentity();
            GL.LoadProjectionMatrix(GL.GetGPUProjectionMatrix(Matrix4x4.Perspective(60, 1, 1, 10), renderIntoTexture));
        }

        // The blits' refusals, then the material's only pass asked for by -1, by 0 and by 5.
        public static void Blits(Material material)
        {
            Graphics.Blit(null, null, null);
            Graphics.Blit(null, null, null, 0);
            Graphics.BlitMultiTap(null, null, null, new Vector2(1, 1));
            Graphics.BlitMultiTap(null, null, material, null);
            Graphics.Blit(null, null, material);
            Graphics.Blit(null, null, material, 0);
            Graphics.Blit(null, null, material, 5);
            Graphics.Blit(null, null);
        }

        // Two taps over a 4 x 4 source: each corner's coordinates move by the offsets in texels.
        public static void MultiTap(Material material)
        {
            Texture2D source = new Texture2D(4, 4);
            Graphics.BlitMultiTap(source, null, material, new Vector2(1, 0), new Vector2(0, -2));
            Object.DestroyImmediate(source);
        }
    }
}
