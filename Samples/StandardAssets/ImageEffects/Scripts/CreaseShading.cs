using OrlenEngine;

// Creases darkened where the full-size depth differs from a blurred half-size copy of it.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Edge Detection/Crease Shading")]
public class CreaseShading : ImageEffectBase
{
    const float kTexelUnit = 1.0f / 512.0f;

    public float creaseIntensity;
    public int softnessPasses;
    public float blurSpreadAmount;
    public Shader creaseBlurShader;
    Material creaseBlurMaterial;
    public Shader depthFetchShader;
    Material depthFetchMaterial;
    public Shader creaseApplyShader;
    Material creaseApplyMaterial;

    public CreaseShading()
    {
        creaseIntensity = 0.5f;
        softnessPasses = 1;
        blurSpreadAmount = 1.0f;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(true);
        creaseBlurMaterial = AcquireMaterial(creaseBlurShader, creaseBlurMaterial);
        depthFetchMaterial = AcquireMaterial(depthFetchShader, depthFetchMaterial);
        creaseApplyMaterial = AcquireMaterial(creaseApplyShader, creaseApplyMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(creaseBlurMaterial, depthFetchMaterial, creaseApplyMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        int width = source.width;
        int height = source.height;
        float aspect = (float)width / (float)height;
        RenderTexture depth = RenderTexture.GetTemporary(width, height, 0);
        RenderTexture blurred = RenderTexture.GetTemporary(width / 2, height / 2, 0);
        Graphics.Blit(source, depth, depthFetchMaterial);
        Graphics.Blit(depth, blurred);
        for (int i = 0; i < softnessPasses; ++i)
        {
            RenderTexture vertical = RenderTexture.GetTemporary(width / 2, height / 2, 0);
            creaseBlurMaterial.SetVector("_BlurStep", new Vector4(0.0f, blurSpreadAmount * kTexelUnit, 0.0f, 0.0f));
            Graphics.Blit(blurred, vertical, creaseBlurMaterial);
            RenderTexture.ReleaseTemporary(blurred);
            blurred = RenderTexture.GetTemporary(width / 2, height / 2, 0);
            creaseBlurMaterial.SetVector("_BlurStep", new Vector4(blurSpreadAmount * kTexelUnit / aspect, 0.0f, 0.0f, 0.0f));
            Graphics.Blit(vertical, blurred, creaseBlurMaterial);
            RenderTexture.ReleaseTemporary(vertical);
        }
        creaseApplyMaterial.SetTexture("_DepthImage", depth);
        creaseApplyMaterial.SetTexture("_BlurredDepthImage", blurred);
        creaseApplyMaterial.SetFloat("_EffectIntensity", creaseIntensity);
        Graphics.Blit(source, destination, creaseApplyMaterial);
        RenderTexture.ReleaseTemporary(depth);
        RenderTexture.ReleaseTemporary(blurred);
    }
}
