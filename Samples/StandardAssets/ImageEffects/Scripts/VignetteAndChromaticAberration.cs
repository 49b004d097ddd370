using OrlenEngine;

// The image darkened and optionally blurred towards its edges, then its colour channels shifted
// apart towards the edges.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Camera/Vignette and Chromatic Aberration")]
public class VignetteAndChromaticAberration : ImageEffectBase
{
    const float kTexelUnit = 1.0f / 512.0f;

    public int aberrationMode;
    public float vignetteStrength;
    public float chromaticStrength;
    public float axialStrength;
    public float blurStrength;
    public float blurSpread;
    public float luminanceDependency;
    public float blurDistance;
    public Shader vignetteShader;
    public Shader separableBlurShader;
    public Shader aberrationShader;
    Material vignetteMaterial;
    Material separableBlurMaterial;
    Material aberrationMaterial;

    public VignetteAndChromaticAberration()
    {
        aberrationMode = 0;
        vignetteStrength = 0.036f;
        chromaticStrength = 0.2f;
        axialStrength = 0.5f;
        blurStrength = 0.0f;
        blurSpread = 0.75f;
        luminanceDependency = 0.25f;
        blurDistance = 2.5f;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        vignetteMaterial = AcquireMaterial(vignetteShader, vignetteMaterial);
        separableBlurMaterial = AcquireMaterial(separableBlurShader, separableBlurMaterial);
        aberrationMaterial = AcquireMaterial(aberrationShader, aberrationMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(vignetteMaterial, separableBlurMaterial, aberrationMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        int width = source.width;
        int height = source.height;
        float aspect = (float)width / (float)height;
        RenderTexture vignetted = null;
        RenderTexture blurred = null;
        if (blurStrength != 0.0f || vignetteStrength != 0.0f)
        {
            vignetted = RenderTexture.GetTemporary(width, height, 0, source.format);
            if (blurStrength != 0.0f)
            {
                blurred = RenderTexture.GetTemporary(width / 2, height / 2, 0, source.format);
                Graphics.Blit(source, blurred, aberrationMaterial, 0);
                for (int i = 0; i < 2; ++i)
                {
                    separableBlurMaterial.SetVector("_BlurStep", new Vector4(0.0f, blurSpread * kTexelUnit, 0.0f, 0.0f));
                    RenderTexture across = RenderTexture.GetTemporary(width / 2, height / 2, 0, source.format);
                    Graphics.Blit(blurred, across, separableBlurMaterial);
                    RenderTexture.ReleaseTemporary(blurred);
                    separableBlurMaterial.SetVector("_BlurStep", new Vector4(blurSpread * kTexelUnit / aspect, 0.0f, 0.0f, 0.0f));
                    blurred = RenderTexture.GetTemporary(width / 2, height / 2, 0, source.format);
                    Graphics.Blit(across, blurred, separableBlurMaterial);
                    RenderTexture.ReleaseTemporary(across);
                }
            }
            vignetteMaterial.SetFloat("_BlendIntensity", 1.0f / (1.0f - vignetteStrength) - 1.0f);
            vignetteMaterial.SetFloat("_BlurAmount", 1.0f / (1.0f - blurStrength) - 1.0f);
            vignetteMaterial.SetTexture("_BlurredFrame", blurred);
            Graphics.Blit(source, vignetted, vignetteMaterial, 0);
        }
        aberrationMaterial.SetFloat("_ChromaticAmount", chromaticStrength);
        aberrationMaterial.SetFloat("_AxialAmount", axialStrength);
        aberrationMaterial.SetVector("_BlurDistanceRange", new Vector4(-blurDistance, blurDistance, 0.0f, 0.0f));
        aberrationMaterial.SetFloat("_LuminanceFalloff", 1.0f / Mathf.Max(Mathf.Epsilon, luminanceDependency));
        RenderTexture input = vignetted != null ? vignetted : source;
        input.wrapMode = TextureWrapMode.Clamp;
        Graphics.Blit(input, destination, aberrationMaterial, aberrationMode == 1 ? 2 : 1);
        if (vignetted != null)
            RenderTexture.ReleaseTemporary(vignetted);
        if (blurred != null)
            RenderTexture.ReleaseTemporary(blurred);
    }
}
