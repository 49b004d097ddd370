using OrlenEngine;

// Immediate-mode quads of a texture: one in front of a camera, one on the screen, and the edges of
// a render target.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
public class GLQuadHelper : MonoBehaviour
{
    public static void ReportNotice()
    {
        Debug.Log("GLQuadHelper draws its quads in immediate mode through every pass of the material.");
    }

    // A quad that fills the camera's view at the given distance.
    public static void DrawViewQuad(Texture texture, RenderTexture target, Material material, Camera camera, float distance)
    {
        RenderTexture.active = target;
        material.SetTexture("_EffectSource", texture);
        GL.PushMatrix();
        GL.LoadIdentity();
        GL.LoadProjectionMatrix(camera.projectionMatrix);
        float halfAngle = camera.fieldOfView * 0.017453292f * 0.5f;
        float t = Mathf.Cos(halfAngle) / Mathf.Sin(halfAngle);
        float aspect = camera.aspect;
        float x = aspect * distance / t;
        float y = distance / t;
        for (int pass = 0; pass < material.passCount; ++pass)
        {
            material.SetPass(pass);
            GL.Begin(GL.QUADS);
            GL.TexCoord2(0.0f, 1.0f); GL.Vertex3(-x, -y, -distance);
            GL.TexCoord2(1.0f, 1.0f); GL.Vertex3(x, -y, -distance);
            GL.TexCoord2(1.0f, 0.0f); GL.Vertex3(x, y, -distance);
            GL.TexCoord2(0.0f, 0.0f); GL.Vertex3(-x, y, -distance);
            GL.End();
        }
        GL.PopMatrix();
    }

    public static void DrawRenderTargetEdges(RenderTexture target, Material material)
    {
        ImageEffectBase.DrawRenderTargetEdges(target, material);
    }

    // A quad over the screen rectangle x1..x2, y1..y2 of the orthographic 0..1 set-up.
    public static void DrawScreenQuad(Texture texture, RenderTexture target, Material material, float x1, float x2, float y1, float y2)
    {
        RenderTexture.active = target;
        material.SetTexture("_EffectSource", texture);
        GL.PushMatrix();
        GL.LoadOrtho();
        for (int pass = 0; pass < material.passCount; ++pass)
        {
            material.SetPass(pass);
            GL.Begin(GL.QUADS);
            EffectQuads.Quad(x1, x2, y1, y2, 0.1f);
            GL.End();
        }
        GL.PopMatrix();
    }
}
