using OrlenEngine;

// Unsharp masking against a quarter-size blur of the image.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Color Adjustments/Contrast Enhance (Unsharp Mask)")]
public class ContrastEnhance : ImageEffectBase
{
    [FieldRange(0.0f, 1.0f)]
    public float enhanceAmount;
    [FieldRange(0.0f, 0.999f)]
    public float brightLimit;
    Material blurPassMaterial;
    Material sharpenMaterial;
    [FieldRange(0.0f, 1.0f)]
    public float blurRadius;
    public Shader blurPassShader;
    public Shader sharpenShader;

    public ContrastEnhance()
    {
        enhanceAmount = 0.5f;
        brightLimit = 0.0f;
        blurRadius = 1.0f;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        sharpenMaterial = AcquireMaterial(sharpenShader, sharpenMaterial);
        blurPassMaterial = AcquireMaterial(blurPassShader, blurPassMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(sharpenMaterial, blurPassMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        int width = source.width;
        int height = source.height;
        RenderTexture half = RenderTexture.GetTemporary(width / 2, height / 2, 0);
        Graphics.Blit(source, half);
        RenderTexture quarter = RenderTexture.GetTemporary(width / 4, height / 4, 0);
        Graphics.Blit(half, quarter);
        RenderTexture.ReleaseTemporary(half);

        blurPassMaterial.SetVector("_BlurStep", new Vector4(0.0f, blurRadius / quarter.height, 0.0f, 0.0f));
        RenderTexture vertical = RenderTexture.GetTemporary(width / 4, height / 4, 0);
        Graphics.Blit(quarter, vertical, blurPassMaterial);
        RenderTexture.ReleaseTemporary(quarter);
        // The pool keeps the released texture's size: read here as it was.
        blurPassMaterial.SetVector("_BlurStep", new Vector4(blurRadius / quarter.width, 0.0f, 0.0f, 0.0f));
        RenderTexture blurred = RenderTexture.GetTemporary(width / 4, height / 4, 0);
        Graphics.Blit(vertical, blurred, blurPassMaterial);
        RenderTexture.ReleaseTemporary(vertical);

        sharpenMaterial.SetTexture("_BlurredImage", blurred);
        sharpenMaterial.SetFloat("_EffectIntensity", enhanceAmount);
        sharpenMaterial.SetFloat("_BrightCutoff", brightLimit);
        Graphics.Blit(source, destination, sharpenMaterial);
        RenderTexture.ReleaseTemporary(blurred);
    }
}
