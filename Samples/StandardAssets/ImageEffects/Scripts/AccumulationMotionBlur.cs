using OrlenEngine;

// Each frame blended into an accumulation of the previous ones, which is what the camera shows.
[RunInEditor]
[NeedsComponents(typeof(Camera))]
[ComponentMenu("Image Effects/Blur/Motion Blur (Color Accumulation)")]
public class AccumulationMotionBlur : SimpleImageEffectBase
{
    [FieldRange(0.0f, 0.92f)]
    public float blurAmount;
    public bool extraBlur;
    RenderTexture accumTexture;

    public AccumulationMotionBlur()
    {
        blurAmount = 0.8f;
        extraBlur = false;
    }

    public RenderTexture AccumTexture { get { return accumTexture; } }

    protected override void Start()
    {
        if (!SystemInfo.supportsRenderTextures)
        {
            enabled = false;
            return;
        }
        base.Start();
    }

    protected override void OnDisable()
    {
        base.OnDisable();
        DestroyImmediate(accumTexture);
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        if (CopiedWithoutShader(source, destination))
            return;
        if (accumTexture == null || accumTexture.width != source.width || accumTexture.height != source.height)
        {
            DestroyImmediate(accumTexture);
            accumTexture = new RenderTexture(source.width, source.height, 0);
            accumTexture.hideFlags = HideFlags.HideAndDontSave;
            Graphics.Blit(source, accumTexture);
        }
        if (extraBlur)
        {
            RenderTexture reduced = RenderTexture.GetTemporary(source.width / 4, source.height / 4, 0);
            accumTexture.MarkRestoreExpected();
            Graphics.Blit(accumTexture, reduced);
            Graphics.Blit(reduced, accumTexture);
            RenderTexture.ReleaseTemporary(reduced);
        }
        blurAmount = Mathf.Clamp(blurAmount, 0.0f, 0.92f);
        Material material = GetMaterial;
        material.SetTexture("_EffectSource", accumTexture);
        material.SetFloat("_AccumOpacity", 1.0f - blurAmount);
        accumTexture.MarkRestoreExpected();
        Graphics.Blit(source, accumTexture, material);
        Graphics.Blit(accumTexture, destination);
    }
}
