using OrlenEngine;

// A four-tap cone blur of the quarter-size image; every Blur shares one material.
[RunInEditor]
[ComponentMenu("Image Effects/Blur/Blur")]
public class Blur : MonoBehaviour
{
    [FieldRange(0, 10)]
    public int passCount;
    [FieldRange(0.0f, 1.0f)]
    public float spreadStep;
    public Shader coneShader;
    static Material sharedConeMaterial;

    public Blur()
    {
        passCount = 3;
        spreadStep = 0.6f;
    }

    protected Material GetSharedMaterial
    {
        get
        {
            if (sharedConeMaterial == null)
            {
                sharedConeMaterial = new Material(coneShader);
                sharedConeMaterial.hideFlags = HideFlags.DontSave;
            }
            return sharedConeMaterial;
        }
    }

    protected void OnDisable()
    {
        if (sharedConeMaterial)
            DestroyImmediate(sharedConeMaterial);
    }

    protected void Start()
    {
        if (!SystemInfo.supportsImageEffects || !coneShader)
        {
            enabled = false;
            return;
        }
        if (!GetSharedMaterial.shader.isSupported)
            enabled = false;
    }

    public void ConeTapBlit(RenderTexture source, RenderTexture destination, int iteration)
    {
        float offset = 0.5f + iteration * spreadStep;
        Graphics.BlitMultiTap(source, destination, GetSharedMaterial, new Vector2(-offset, -offset), new Vector2(-offset, offset),
                              new Vector2(offset, offset), new Vector2(offset, -offset));
    }

    void QuarterDownsample(RenderTexture source, RenderTexture destination)
    {
        Graphics.BlitMultiTap(source, destination, GetSharedMaterial, new Vector2(-1.0f, -1.0f), new Vector2(-1.0f, 1.0f),
                              new Vector2(1.0f, 1.0f), new Vector2(1.0f, -1.0f));
    }

    // Without a shader there is no material to blur with: the image is copied unchanged.
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (!coneShader)
        {
            Graphics.Blit(source, destination);
            return;
        }
        int width = source.width / 4;
        int height = source.height / 4;
        RenderTexture blurred = RenderTexture.GetTemporary(width, height, 0);
        QuarterDownsample(source, blurred);
        for (int i = 0; i < passCount; ++i)
        {
            RenderTexture next = RenderTexture.GetTemporary(width, height, 0);
            ConeTapBlit(blurred, next, i);
            RenderTexture.ReleaseTemporary(blurred);
            blurred = next;
        }
        Graphics.Blit(blurred, destination);
        RenderTexture.ReleaseTemporary(blurred);
    }
}
