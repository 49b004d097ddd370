using OrlenEngine;

// The image scaled outwards by a strength per axis.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Displacement/Fisheye")]
public class Fisheye : ImageEffectBase
{
    [FieldRange(0.0f, 1.5f)]
    public float strengthX;
    [FieldRange(0.0f, 1.5f)]
    public float strengthY;
    public Shader fisheyeShader;
    Material fisheyeMaterial;

    public Fisheye()
    {
        strengthX = 0.05f;
        strengthY = 0.05f;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(false);
        fisheyeMaterial = AcquireMaterial(fisheyeShader, fisheyeMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(fisheyeMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        const float k = 0.15625f;
        float aspect = (float)source.width / (float)source.height;
        fisheyeMaterial.SetVector("_EffectIntensity", new Vector4(strengthX * aspect * k, strengthY * k, strengthX * aspect * k, strengthY * k));
        Graphics.Blit(source, destination, fisheyeMaterial);
    }
}

// The image turned around a centre within an elliptic radius.
[RunInEditor]
[ComponentMenu("Image Effects/Displacement/Twirl")]
public class Twirl : SimpleImageEffectBase
{
    public Vector2 radius;
    [FieldRange(0.0f, 360.0f)]
    public float angle;
    public Vector2 center;

    public Twirl()
    {
        radius = new Vector2(0.3f, 0.3f);
        angle = 50.0f;
        center = new Vector2(0.5f, 0.5f);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWithoutShader(source, destination))
            return;
        ImageEffectHelpers.DistortBlit(GetMaterial, source, destination, angle, center, radius);
    }
}

// As the twirl, with a wider default radius.
[RunInEditor]
[ComponentMenu("Image Effects/Displacement/Vortex")]
public class Vortex : SimpleImageEffectBase
{
    public Vector2 radius;
    public float angle;
    public Vector2 center;

    public Vortex()
    {
        radius = new Vector2(0.4f, 0.4f);
        angle = 50.0f;
        center = new Vector2(0.5f, 0.5f);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWithoutShader(source, destination))
            return;
        ImageEffectHelpers.DistortBlit(GetMaterial, source, destination, angle, center, radius);
    }
}
