using OrlenEngine;

// A separable blur at a reduced size: one reduction pass, then pairs of vertical and horizontal
// passes whose steps widen by a texel each pair.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Blur/Blur (Optimized)")]
public class BlurOptimized : ImageEffectBase
{
    [FieldRange(0, 2)]
    public int sizeShift;
    [FieldRange(0.0f, 10.0f)]
    public float stepSize;
    [FieldRange(1, 4)]
    public int passPairs;
    public int passVariant;
    public Shader separableShader;
    Material separableMaterial;

    public BlurOptimized()
    {
        sizeShift = 1;
        stepSize = 3.0f;
        passPairs = 2;
        passVariant = 0;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        separableMaterial = AcquireMaterial(separableShader, separableMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(separableMaterial);
    }

    void OnDisable()
    {
        if (separableMaterial)
            DestroyImmediate(separableMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        float f = 1.0f / (float)(1 << sizeShift);
        separableMaterial.SetVector("_PassParams", new Vector4(stepSize * f, -stepSize * f, 0.0f, 0.0f));
        source.filterMode = FilterMode.Bilinear;
        int width = source.width >> sizeShift;
        int height = source.height >> sizeShift;
        RenderTexture blurred = SeparableBlur.Temporary(width, height, source.format);
        Graphics.Blit(source, blurred, separableMaterial, 0);
        int vertical = passVariant != 0 ? 3 : 1;
        int horizontal = passVariant != 0 ? 4 : 2;
        for (int i = 0; i < passPairs; ++i)
        {
            separableMaterial.SetVector("_PassParams", new Vector4(f * stepSize + i, -f * stepSize - i, 0.0f, 0.0f));
            blurred = SeparableBlur.PassPair(blurred, separableMaterial, vertical, horizontal, source.format);
        }
        Graphics.Blit(blurred, destination);
        RenderTexture.ReleaseTemporary(blurred);
    }
}
