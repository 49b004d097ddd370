using OrlenEngine;

// The image's grey through a colour ramp, shifted along it.
[RunInEditor]
[ComponentMenu("Image Effects/Color Adjustments/Grayscale")]
public class Grayscale : SimpleImageEffectBase
{
    public Texture rampTexture;
    [FieldRange(-1.0f, 1.0f)]
    public float rampShift;

    public Grayscale()
    {
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWithoutShader(source, destination))
            return;
        Material material = GetMaterial;
        material.SetTexture("_RampTexture", rampTexture);
        material.SetFloat("_RampShift", rampShift);
        Graphics.Blit(source, destination, material);
    }
}

// The image in sepia tones.
[RunInEditor]
[ComponentMenu("Image Effects/Color Adjustments/Sepia Tone")]
public class SepiaTone : SimpleImageEffectBase
{
    public SepiaTone()
    {
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWithoutShader(source, destination))
            return;
        Graphics.Blit(source, destination, GetMaterial);
    }
}

// A texture blended over the image with one of the overlay material's blend passes.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Other/Screen Overlay")]
public class ScreenOverlay : ImageEffectBase
{
    public int overlayBlend;
    public float overlayIntensity;
    public Texture2D overlayTexture;
    public Shader overlayShader;
    Material overlayMaterial;

    public ScreenOverlay()
    {
        overlayBlend = 3;
        overlayIntensity = 1.0f;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        overlayMaterial = AcquireMaterial(overlayShader, overlayMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(overlayMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        overlayMaterial.SetVector("_OverlayUVTransform", new Vector4(1.0f, 0.0f, 0.0f, 1.0f));
        overlayMaterial.SetFloat("_BlendIntensity", overlayIntensity);
        overlayMaterial.SetTexture("_OverlayImage", overlayTexture);
        Graphics.Blit(source, destination, overlayMaterial, overlayBlend);
    }
}
