using OrlenEngine;

// A fast bloom: the bright pass at half or quarter size, pairs of separable blur passes, and the
// composite of the blurred brightness over the image.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Bloom and Glow/Bloom (Optimized)")]
public class BloomOptimized : ImageEffectBase
{
    [FieldRange(0.0f, 1.5f)]
    public float cutoff;
    [FieldRange(0.0f, 2.5f)]
    public float strength;
    [FieldRange(0.25f, 5.5f)]
    public float stepSize;
    public int resolutionLevel;
    [FieldRange(1, 4)]
    public int passPairs;
    public int passVariant;
    public Shader glowShader;
    Material glowMaterial;

    public BloomOptimized()
    {
        cutoff = 0.25f;
        strength = 0.75f;
        stepSize = 1.0f;
        resolutionLevel = 0;
        passPairs = 1;
        passVariant = 0;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        glowMaterial = AcquireMaterial(glowShader, glowMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(glowMaterial);
    }

    void OnDisable()
    {
        if (glowMaterial)
            DestroyImmediate(glowMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        float f = resolutionLevel != 0 ? 1.0f : 0.5f;
        int divisor = resolutionLevel != 0 ? 2 : 4;
        glowMaterial.SetVector("_PassParams", new Vector4(stepSize * f, 0.0f, cutoff, strength));
        source.filterMode = FilterMode.Bilinear;
        int width = source.width / divisor;
        int height = source.height / divisor;
        RenderTexture bloom = SeparableBlur.Temporary(width, height, source.format);
        Graphics.Blit(source, bloom, glowMaterial, 1);
        int vertical = passVariant != 0 ? 4 : 2;
        int horizontal = passVariant != 0 ? 5 : 3;
        for (int i = 0; i < passPairs; ++i)
        {
            glowMaterial.SetVector("_PassParams", new Vector4(f * stepSize + i, 0.0f, cutoff, strength));
            bloom = SeparableBlur.PassPair(bloom, glowMaterial, vertical, horizontal, source.format);
        }
        glowMaterial.SetTexture("_BloomImage", bloom);
        Graphics.Blit(source, destination, glowMaterial, 0);
        RenderTexture.ReleaseTemporary(bloom);
    }
}
