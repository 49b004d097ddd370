using OrlenEngine;

// The image mapped through one ramp texture.
[RunInEditor]
[ComponentMenu("Image Effects/Color Adjustments/Color Correction (Ramp)")]
public class ColorCorrectionRamp : SimpleImageEffectBase
{
    public Texture rampImage;

    public ColorCorrectionRamp()
    {
    }

    // Without a ramp or a shader there is nothing to map through: the image passes unchanged.
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWithoutShader(source, destination))
            return;
        if (!rampImage)
        {
            Graphics.Blit(source, destination);
            return;
        }
        Material material = GetMaterial;
        material.SetTexture("_RampTexture", rampImage);
        Graphics.Blit(source, destination, material);
    }
}
