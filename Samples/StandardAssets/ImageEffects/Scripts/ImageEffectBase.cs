using OrlenEngine;

// What every camera image effect shares: the device checks, the materials made from the effect's
// shaders, and switching the effect off when it cannot run. An effect overrides ValidateResources
// with its own check; OnRenderImage copies the image through unchanged when that check fails.
[NeedsComponents(typeof(Camera))]
[RunInEditor]
public class ImageEffectBase : MonoBehaviour
{
    protected bool hdrTexturesSupported;
    protected bool computeShadersSupported;
    protected bool effectSupported;

    public ImageEffectBase()
    {
        hdrTexturesSupported = true;
        computeShadersSupported = false;
        effectSupported = true;
    }

    // A material of the shader: the current one while it still uses the shader, else a new one.
    // A missing shader switches the component off; an unsupported one marks the effect unsupported.
    protected Material AcquireMaterial(Shader shader, Material current)
    {
        if (!shader)
        {
            Debug.Log("Missing shader in " + ToString());
            enabled = false;
            return null;
        }
        if (shader.isSupported && current && current.shader == shader)
            return current;
        if (shader.isSupported)
            return NewEffectMaterial(shader);
        enabled = false;
        effectSupported = false;
        Debug.Log("The shader " + shader.ToString() + " on effect " + ToString() + " is not supported on this platform!");
        return null;
    }

    // As AcquireMaterial, for a shader the effect can do without: nothing is switched off.
    protected Material AcquireOptionalMaterial(Shader shader, Material current)
    {
        if (!shader)
        {
            Debug.Log("Missing shader in " + ToString());
            return null;
        }
        if (shader.isSupported && current && current.shader == shader)
            return current;
        if (!shader.isSupported)
            return null;
        return NewEffectMaterial(shader);
    }

    static Material NewEffectMaterial(Shader shader)
    {
        Material made = new Material(shader);
        made.hideFlags = HideFlags.DontSave;
        return made ? made : null;
    }

    void OnEnable()
    {
        effectSupported = true;
    }

    // The pass-through rule: when the resource check fails the image is copied unchanged.
    protected bool CopiedWhenUnsupported(RenderTexture source, RenderTexture destination)
    {
        if (ValidateResources())
            return false;
        Graphics.Blit(source, destination);
        return true;
    }

    protected bool CheckPlatform()
    {
        return CheckPlatform(false);
    }

    public virtual bool ValidateResources()
    {
        Debug.LogWarning("ValidateResources of " + ToString() + " should be overridden by the effect.");
        return effectSupported;
    }

    protected void Start()
    {
        ValidateResources();
    }

    protected bool CheckPlatform(bool needsDepth)
    {
        effectSupported = true;
        hdrTexturesSupported = SystemInfo.SupportsRenderTextureFormat((int)RenderTextureFormat.ARGBHalf);
        computeShadersSupported = SystemInfo.graphicsShaderLevel >= 50 && SystemInfo.supportsComputeShaders;
        if (SystemInfo.supportsImageEffects && SystemInfo.supportsRenderTextures)
        {
            if (!needsDepth)
                return true;
            if (SystemInfo.SupportsRenderTextureFormat((int)RenderTextureFormat.Depth))
            {
                Camera camera = GetComponent<Camera>();
                camera.depthTextureMode |= DepthTextureMode.Depth;
                return true;
            }
        }
        enabled = false;
        effectSupported = false;
        return false;
    }

    protected bool CheckPlatform(bool needsDepth, bool needsHdr)
    {
        bool supported = CheckPlatform(needsDepth);
        if (!supported || !needsHdr)
            return supported;
        if (hdrTexturesSupported)
            return true;
        enabled = false;
        effectSupported = false;
        return false;
    }

    // A frame whose shader was missing has no material: the effect then copies the image through
    // instead of drawing with nothing.
    protected static bool MaterialsPresent(params Material[] materials)
    {
        foreach (Material material in materials)
            if (material == null)
                return false;
        return true;
    }

    protected static Vector4 ToVector(Color color)
    {
        return new Vector4(color.r, color.g, color.b, color.a);
    }

    public bool SupportsComputeShaders()
    {
        return computeShadersSupported;
    }

    protected void ReportDisabled()
    {
        Debug.LogWarning("The image effect " + ToString() + " has been disabled as it's not supported on the current platform.");
    }

    // Always false: it reports the shader; an unsupported one also switches the effect off.
    protected bool VerifyShader(Shader shader)
    {
        Debug.Log("The shader " + shader.ToString() + " on effect " + ToString() + " is checked.");
        if (!shader.isSupported)
        {
            enabled = false;
            effectSupported = false;
        }
        return false;
    }

    protected void MarkUnsupported()
    {
        enabled = false;
        effectSupported = false;
    }

    // Every pass draws a one-pixel strip along each of the target's four edges.
    public static void DrawRenderTargetEdges(RenderTexture target, Material material)
    {
        RenderTexture.active = target;
        GL.PushMatrix();
        GL.LoadOrtho();
        float pixelX = 1.0f / target.width;
        float pixelY = 1.0f / target.height;
        for (int pass = 0; pass < material.passCount; ++pass)
        {
            material.SetPass(pass);
            GL.Begin(GL.QUADS);
            EffectQuads.Quad(0.0f, pixelX, 0.0f, 1.0f, 0.1f);
            EffectQuads.Quad(1.0f - pixelX, 1.0f, 0.0f, 1.0f, 0.1f);
            EffectQuads.Quad(0.0f, 1.0f, 0.0f, pixelY, 0.1f);
            EffectQuads.Quad(0.0f, 1.0f, 1.0f - pixelY, 1.0f, 0.1f);
            GL.End();
        }
        GL.PopMatrix();
    }
}

// The immediate-mode quads of the effect helpers: texture v runs down from the quad's first edge.
static class EffectQuads
{
    public static void Quad(float x0, float x1, float y0, float y1, float z)
    {
        GL.TexCoord2(0.0f, 1.0f); GL.Vertex3(x0, y0, z);
        GL.TexCoord2(1.0f, 1.0f); GL.Vertex3(x1, y0, z);
        GL.TexCoord2(1.0f, 0.0f); GL.Vertex3(x1, y1, z);
        GL.TexCoord2(0.0f, 0.0f); GL.Vertex3(x0, y1, z);
    }
}
