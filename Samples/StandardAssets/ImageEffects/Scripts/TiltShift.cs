using OrlenEngine;

// The image blurred outside a sharp band, growing towards the edges, as through a tilted lens.
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Camera/Tilt Shift (Lens Blur)")]
public class TiltShift : ImageEffectBase
{
    public int tiltMode;
    public int tiltQuality;
    [FieldRange(0.0f, 15.0f)]
    public float focusBand;
    [FieldRange(0.0f, 25.0f)]
    public float maxBlur;
    [FieldRange(0, 1)]
    public int downsampleShift;
    public Shader tiltShader;
    Material tiltMaterial;

    public TiltShift()
    {
        tiltMode = 0;
        tiltQuality = 1;
        focusBand = 1.0f;
        maxBlur = 5.0f;
        downsampleShift = 0;
    }

    public override bool ValidateResources()
    {
        CheckPlatform(true);
        tiltMaterial = AcquireMaterial(tiltShader, tiltMaterial);
        if (!effectSupported)
            ReportDisabled();
        return effectSupported && MaterialsPresent(tiltMaterial);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWhenUnsupported(source, destination))
            return;
        tiltMaterial.SetFloat("_TiltBlurSize", maxBlur > 0.0f ? maxBlur : 0.0f);
        tiltMaterial.SetFloat("_FocusBand", focusBand);
        source.filterMode = FilterMode.Bilinear;
        RenderTexture target = destination;
        if (downsampleShift > 0)
        {
            target = RenderTexture.GetTemporary(source.width >> downsampleShift, source.height >> downsampleShift, 0, source.format);
            target.filterMode = FilterMode.Bilinear;
        }
        Graphics.Blit(source, target, tiltMaterial, 2 * tiltQuality + (tiltMode != 0 ? 1 : 0));
        if (downsampleShift > 0)
        {
            tiltMaterial.SetTexture("_TiltBlurImage", target);
            Graphics.Blit(source, destination, tiltMaterial, 6);
        }
        if (target != destination)
            RenderTexture.ReleaseTemporary(target);
    }
}
